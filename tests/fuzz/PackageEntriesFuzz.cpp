// An update package from the web: its entries read and checked, then installed into a scratch
// installation. Every accepted entry lies inside the installation, and nothing is left beside
// it (no staging or backup folder, no escaped file). The package's version entry is read as the
// updater reads it. The bytes are also checked as one entry name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "updater/PackageEntries.h"
#include "updater/UnzipPackage.h"

namespace fs = std::filesystem;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool Inside(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos ||
        relative.find(':') != std::string::npos)
        return false;
    for (const fs::path& part : fs::path(relative)) {
        if (part == ".." || part == "." || part.empty())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string relative;
    bool folder = false;
    if (PackageEntryPath(bytes, relative, folder))
        Require(Inside(relative));

    const fs::path scratch = fuzz::ScratchFolder();
    const fs::path zip = scratch / "package.zip";
    const fs::path install = scratch / "Film";
    std::error_code ignored;
    fs::remove_all(install, ignored);
    fs::create_directories(install);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;

    std::vector<PackageEntry> entries;
    std::string reason;
    if (ReadPackageEntries(zip.string(), entries, reason)) {
        for (const PackageEntry& entry : entries)
            Require(Inside(entry.relativePath));
        PackageSparesProtectedFiles(entries, reason);
    }
    std::string version;
    if (ReadPackageVersion(zip.string(), version, reason))
        Require(version.size() <= kMaxPackageVersionBytes);
    UnzipPackage(zip.string(), install.string(), reason);
    for (const auto& item : fs::directory_iterator(scratch))
        Require(item.path() == zip || item.path() == install);
    for (const auto& item : fs::recursive_directory_iterator(install))
        Require(!item.is_symlink());
    return 0;
}
