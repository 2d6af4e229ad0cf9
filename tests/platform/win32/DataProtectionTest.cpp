/*
 * Exercises CryptProtectData and CryptUnprotectData against a key file kept in the folder that
 * ARDENIX_REGISTRY_DIR names. The fixture points that variable at a test folder, so a test can act
 * as another user by switching folders with Use. Protect turns text into sealed bytes, and
 * Unprotect gives back either the text or a marker string with the error number, so outcomes
 * compare as plain strings. Sealing makes the key file and opening does not, so tests seal
 * something before they inspect or damage it.
 */
#include "platform/win32/DataProtection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TestFolder.h"

namespace {

using Bytes = std::vector<BYTE>;

class DataProtectionTest : public ::testing::Test {
protected:
    void SetUp() override { Use(folder.path().string()); }
    void TearDown() override { unsetenv("ARDENIX_REGISTRY_DIR"); }

    // The last argument makes setenv overwrite, which lets a test switch stores midway and back
    // again.
    static void Use(const std::string& store) { setenv("ARDENIX_REGISTRY_DIR", store.c_str(), 1); }

    static bool Protect(const std::string& text, Bytes& sealed, const std::string& entropy = "") {
        DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
        DATA_BLOB extra{static_cast<DWORD>(entropy.size()), reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
        DATA_BLOB out;
        // Without entropy the call gets a null pointer, not an empty blob, so the tests cover the
        // plain form of the API as well.
        if (!CryptProtectData(&in, L"login", entropy.empty() ? nullptr : &extra, nullptr, nullptr,
                              CRYPTPROTECT_UI_FORBIDDEN, &out))
            return false;
        // The bytes are copied out first because the output buffer belongs to the caller, who must
        // release it with LocalFree.
        sealed.assign(out.pbData, out.pbData + out.cbData);
        LocalFree(out.pbData);
        return true;
    }

    // The opened text, or "<refused>" with the error.
    static std::string Unprotect(Bytes sealed, const std::string& entropy = "") {
        DATA_BLOB in{static_cast<DWORD>(sealed.size()), sealed.data()};
        DATA_BLOB extra{static_cast<DWORD>(entropy.size()), reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
        DATA_BLOB out;
        // Starts as a non-null junk value, so the null checked below must have been written by the
        // call. The description passed in Protect does not come back.
        LPWSTR description = reinterpret_cast<LPWSTR>(1);
        if (!CryptUnprotectData(&in, &description, entropy.empty() ? nullptr : &extra, nullptr, nullptr, 0, &out))
            return "<refused " + std::to_string(GetLastError()) + ">";
        EXPECT_EQ(description, nullptr);
        std::string text(reinterpret_cast<char*>(out.pbData), out.cbData);
        LocalFree(out.pbData);
        return text;
    }

    static std::string FileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TestFolder folder;
};

const std::string kRefused = "<refused 13>";  // ERROR_INVALID_DATA

TEST_F(DataProtectionTest, SealsUnderAPrivateKeyAndOpensOnlyTheUnchangedBlob) {
    const std::string secret = R"({"Zelpassword" : "p@ss-密码"})";
    Bytes first;
    Bytes second;
    ASSERT_TRUE(Protect(secret, first));
    ASSERT_TRUE(Protect(secret, second));
    EXPECT_NE(first, second);  // a fresh nonce each time
    EXPECT_EQ(Unprotect(first), secret);
    // The blob must not carry a readable piece of the secret.
    EXPECT_EQ(std::string(first.begin(), first.end()).find("p@ss"), std::string::npos);

    const std::string keyPath = ardenix::DataProtectionKeyPath();
    EXPECT_EQ(std::filesystem::path(keyPath).parent_path(), std::filesystem::path(folder.path()));
    struct stat status {};
    ASSERT_EQ(::stat(keyPath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // The key file is exactly 32 bytes long; a later test spoils it by appending a single byte.
    EXPECT_EQ(status.st_size, 32);

    // Every single changed byte, a cut blob and an appended byte are refused.
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Flipping the lowest bit is certain to change the byte, whatever its value. The offset is
        // printed on failure to show which part of the blob went unchecked.
        Bytes changed = first;
        changed[i] ^= 0x01;
        EXPECT_EQ(Unprotect(changed), kRefused) << i;
    }
    EXPECT_EQ(Unprotect(Bytes(first.begin(), first.end() - 1)), kRefused);
    Bytes longer = first;
    longer.push_back(0);
    EXPECT_EQ(Unprotect(longer), kRefused);
    EXPECT_EQ(Unprotect({}), kRefused);
    EXPECT_EQ(Unprotect(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'b', 'l', 'o', 'b'}), kRefused);

    Bytes empty;
    // Empty text is valid input: it still seals to a blob, and opening that gives an empty string,
    // distinct from the refusal marker.
    ASSERT_TRUE(Protect("", empty));
    EXPECT_EQ(Unprotect(empty), "");
}

TEST_F(DataProtectionTest, AnotherUsersKeyOrEntropyDoesNotOpenIt) {
    Bytes sealed;
    ASSERT_TRUE(Protect("remembered", sealed, "salt"));
    EXPECT_EQ(Unprotect(sealed, "salt"), "remembered");
    // Leaving the entropy out fails with the same error as giving the wrong one, and the next line
    // shows that letter case counts.
    EXPECT_EQ(Unprotect(sealed), kRefused);
    EXPECT_EQ(Unprotect(sealed, "SALT"), kRefused);

    const std::filesystem::path other = folder.path() / "other-user";
    Use(other.string());
    EXPECT_EQ(Unprotect(sealed, "salt"), kRefused);  // no key there yet: not made by opening
    EXPECT_FALSE(std::filesystem::exists(ardenix::DataProtectionKeyPath()));
    Bytes mine;
    ASSERT_TRUE(Protect("x", mine));
    EXPECT_EQ(Unprotect(sealed, "salt"), kRefused);  // a key of its own now
    // Back in the first folder the old blob opens again, so the key is looked up in the current
    // folder and not remembered from an earlier call.
    Use(folder.path().string());
    EXPECT_EQ(Unprotect(sealed, "salt"), "remembered");
}

TEST_F(DataProtectionTest, AnUnsoundKeyFileIsNeitherUsedNorReplaced) {
    Bytes sealed;
    ASSERT_TRUE(Protect("kept", sealed));
    const std::string keyPath = ardenix::DataProtectionKeyPath();
    // Kept to prove byte for byte that the refused calls below leave the file alone. A replaced
    // key would make blobs sealed earlier impossible to open.
    const std::string key = FileText(keyPath);

    ASSERT_EQ(::chmod(keyPath.c_str(), 0644), 0);  // readable by others
    EXPECT_EQ(Unprotect(sealed), kRefused);
    Bytes refused;
    EXPECT_FALSE(Protect("new", refused));
    // Sealing reports the bad permissions as access denied, while opening under the same
    // conditions gives the invalid data error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(FileText(keyPath), key);

    ASSERT_EQ(::chmod(keyPath.c_str(), 0600), 0);
    std::ofstream(keyPath, std::ios::binary | std::ios::app) << 'x';  // not one key any more
    EXPECT_FALSE(Protect("new", refused));
    EXPECT_EQ(FileText(keyPath), key + "x");
}

TEST_F(DataProtectionTest, TwoProcessesMakingTheKeyAtOnceShareOne) {
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            Bytes sealed;
            // _exit ends the child without running destructors or the test framework's own
            // shutdown, which belong to the parent. The exit status carries the result back.
            _exit(Protect("race", sealed) ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Sealing and opening once more in the parent shows that the key left by the race is usable.
    Bytes sealed;
    ASSERT_TRUE(Protect("after", sealed));
    EXPECT_EQ(Unprotect(sealed), "after");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files.push_back(entry.path().filename().string());
    // One expected entry also means that the unspecified order of the directory listing does not
    // matter.
    EXPECT_EQ(files, std::vector<std::string>{"HKEY_CURRENT_USER.protect-key"});  // no temporary left behind
}

TEST_F(DataProtectionTest, RefusesTheMachineScopeAndMissingArguments) {
    std::string text = "x";
    DATA_BLOB in{1, reinterpret_cast<BYTE*>(text.data())};
    DATA_BLOB out;
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_LOCAL_MACHINE, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Claims four bytes but has no pointer, so it must be refused before anything is read from it.
    DATA_BLOB dangling{4, nullptr};
    EXPECT_FALSE(CryptUnprotectData(&dangling, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
