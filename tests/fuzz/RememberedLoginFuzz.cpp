// The remembered login's reader: any stored registry text (hexadecimal or not, sealed or of the
// older form) decodes without harm, and a record sealed from the fuzz bytes (account, NUL,
// password) decodes back to the same two texts. The user's key lives in a folder of the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/account/RememberedLogin.h"

namespace {

void UseOwnStore() {
    static const bool ready = [] {
        const char* base = std::getenv("ARDENIX_TEST_TMP");
        const std::filesystem::path folder =
            std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
            "RememberedLoginFuzz";
        std::filesystem::create_directories(folder);
        setenv("ARDENIX_REGISTRY_DIR", folder.c_str(), 1);
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseOwnStore();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string account;
    std::string password;
    DecodeRememberedLogin(text, account, password);

    const std::size_t split = text.find('\0');
    const std::string wantedAccount = text.substr(0, split);
    const std::string wantedPassword = split == std::string::npos ? std::string() : text.substr(split + 1);
    std::string stored;
    if (EncodeRememberedLogin(wantedAccount, wantedPassword, stored) != 1)
        __builtin_trap();
    account = "unset";
    password = "unset";
    if (!DecodeRememberedLogin(stored, account, password))
        __builtin_trap();
    if (account != wantedAccount || password != wantedPassword)
        __builtin_trap();
    return 0;
}
