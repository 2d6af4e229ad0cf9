// The updater's origin check of a downloaded package: the first byte gives the length of the
// detached signature that follows, the rest is the zip file. The pair is verified against the
// publisher key the updater carries (a forged pair must never pass), and the bytes are also
// read as the publisher key's PEM text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fuzz/FuzzInput.h"
#include "updater/PackageSignature.h"

namespace {

const std::string& PublisherKey() {
    static const std::string pem = [] {
        std::ifstream in(ARDENIX_PUBLISHER_KEY, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    return pem;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t signatureLength = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    const std::string signature = bytes.substr(bytes.empty() ? 0 : 1, signatureLength);
    const std::string package = bytes.size() > 1 + signatureLength ? bytes.substr(1 + signatureLength) : "";
    const std::filesystem::path zip = fuzz::ScratchFolder() / "package.zip";
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << package;
    // Nobody here holds the publisher's private key: no input may pass.
    if (VerifyPackageSignature(zip.string(), signature, PublisherKey()))
        std::abort();
    VerifyPackageSignature(zip.string(), signature, bytes);
    return 0;
}
