/*
 * Reads the directory of an update package and refuses it at the first entry that does not fit.
 * ReadPackageEntries walks the archive, has PackageEntryPath turn each stored name into a relative
 * path with '/', and records names, sizes, times and modes without unpacking.
 * PackageSparesProtectedFiles works on that list and relies on its normalised paths. The version
 * readers apply one size limit and one trimming to the package's version entry and to a version
 * file, so the two texts can be compared. Functions with a `reason` set it when they return false.
 */
#include "updater/PackageEntries.h"

#include "app/shared/ProgramFiles.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr unsigned kHostUnix = 3;  // "version made by" high byte of Unix archivers
constexpr unsigned kUnixTypeMask = 0170000;
constexpr unsigned kUnixSymlink = 0120000;
constexpr unsigned kUnixRegular = 0100000;
constexpr unsigned kUnixFolder = 0040000;
constexpr unsigned long kFlagEncrypted = 1;
constexpr unsigned long kDosFolder = 0x10;  // FILE_ATTRIBUTE_DIRECTORY in the low byte
constexpr std::size_t kMaxEntryNameBytes = 4096;

struct ZipDeleter {
    void operator()(void* zip) const { unzClose(zip); }
};

std::string Lower(std::string text) {
    // Changes ASCII letters alone, whatever the locale; other bytes stay as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The text without blanks, tabs and line ends around it.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

// Collects the name part by part and joins the parts with '/': "bin\.\tools//a.dll" becomes
// "bin/tools/a.dll". A ".." fails even where it would stay inside, as in "bin/../a.dll". On false
// `relativePath` may hold the parts read so far.
bool PackageEntryPath(const std::string& storedName, std::string& relativePath, bool& folder) {
    relativePath.clear();
    folder = false;
    if (storedName.empty() || storedName.front() == '/' || storedName.front() == '\\') {
        return false;
    }
    folder = storedName.back() == '/' || storedName.back() == '\\';
    std::string part;
    auto takePart = [&]() {
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            relativePath += (relativePath.empty() ? "" : "/") + part;
        }
        part.clear();
        return true;
    };
    for (const char c : storedName) {
        // The cast keeps bytes from 0x80 up from counting as negative and so as control
        // characters. Refusing ':' keeps out drive letters such as "C:".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':') {
            return false;
        }
        if (c == '/' || c == '\\') {
            if (!takePart()) {
                return false;
            }
        } else {
            part += c;
        }
    }
    if (!takePart()) {
        return false;
    }
    return !relativePath.empty();
}

bool ReadPackageEntries(const std::string& zipPath, std::vector<PackageEntry>& entries, std::string& reason) {
    entries.clear();
    std::unique_ptr<void, ZipDeleter> zip(unzOpen64(zipPath.c_str()));
    if (!zip) {
        reason = "the archive cannot be opened";
        return false;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK || global.number_entry > kMaxPackageEntries) {
        reason = "the archive's directory is unreadable or too long";
        return false;
    }
    std::map<std::string, bool> places;  // lower-case path -> is a folder
    std::uint64_t totalBytes = 0;
    for (int status = unzGoToFirstFile(zip.get()); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip.get())) {
        if (status != UNZ_OK || entries.size() >= kMaxPackageEntries) {
            reason = "the archive's directory is broken";
            return false;
        }
        unz_file_info64 info{};
        // One byte more than the limit leaves room for the terminating zero; `size_filename` gives
        // the true length, so a longer name is refused, not cut.
        std::string name(kMaxEntryNameBytes + 1, '\0');
        if (unzGetCurrentFileInfo64(zip.get(), &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK ||
            info.size_filename > kMaxEntryNameBytes) {
            reason = "an entry cannot be read";
            return false;
        }
        name.resize(info.size_filename);
        PackageEntry entry;
        entry.storedName = name;
        // A zero byte inside the name would make C functions see a shorter name than the one
        // checked here.
        if (name.find('\0') != std::string::npos || !PackageEntryPath(name, entry.relativePath, entry.folder)) {
            reason = "the entry \"" + name + "\" leads out of the installation";
            return false;
        }
        entry.folder = entry.folder || ((info.version >> 8) != kHostUnix && (info.external_fa & kDosFolder) != 0);
        // Unix archivers store the mode in the upper 16 bits: 0x81A40000 gives 0100644, a regular
        // file with permissions 0644. A type of 0 carries permissions alone and is accepted.
        const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
        if ((info.version >> 8) == kHostUnix && mode != 0) {
            const unsigned type = mode & kUnixTypeMask;
            if (type == kUnixSymlink || (type != kUnixRegular && type != kUnixFolder && type != 0)) {
                reason = "the entry \"" + name + "\" is no plain file or folder";
                return false;
            }
            entry.folder = entry.folder || type == kUnixFolder;
            entry.unixMode = mode & 0777;
        }
        if ((info.flag & kFlagEncrypted) != 0) {
            reason = "the entry \"" + name + "\" is encrypted";
            return false;
        }
        entry.size = entry.folder ? 0 : info.uncompressed_size;
        totalBytes += entry.size;
        // The entry's own size is tested too, because a huge one could wrap the 64-bit sum round
        // to a small total.
        if (entry.size > kMaxPackageContentBytes || totalBytes > kMaxPackageContentBytes) {
            reason = "the package is too large";
            return false;
        }
        entry.modified.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
        entry.modified.tm_min = static_cast<int>(info.tmu_date.tm_min);
        entry.modified.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
        entry.modified.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
        entry.modified.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
        // minizip gives the full year, struct tm counts from 1900: 2024 becomes 124. Months start
        // at 0 in both.
        entry.modified.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
        entry.modified.tm_isdst = -1;

        // Every folder above the entry is a place of a folder; the entry's own place must be free.
        const std::string place = Lower(entry.relativePath);
        for (std::size_t slash = place.find('/'); slash != std::string::npos; slash = place.find('/', slash + 1)) {
            // emplace leaves an existing place unchanged, so `found` tells what was there first:
            // for "bin/lib/a.dll" the places "bin" and "bin/lib" must be new or folders.
            auto [found, added] = places.emplace(place.substr(0, slash), true);
            if (!found->second) {
                reason = "the entry \"" + name + "\" lies below a file of the package";
                return false;
            }
            (void)added;
        }
        auto [found, added] = places.emplace(place, entry.folder);
        // A folder may be listed again or after its contents; a file on a taken place fails, also
        // when the names differ just in case, as "A.dll" and "a.dll".
        if (!added && !(found->second && entry.folder)) {
            reason = "the entry \"" + name + "\" is in the package twice";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool PackageSparesProtectedFiles(const std::vector<PackageEntry>& entries, std::string& reason) {
    const std::string updater = Lower(kUpdaterFileName);
    const std::string settings = Lower(std::string(kProgramFileName) + ".Ini");
    for (const PackageEntry& entry : entries) {
        const std::string place = Lower(entry.relativePath);
        // The whole relative path is compared, so a file of the same name below another folder
        // passes.
        if (place == updater || place == settings) {
            reason = "the entry \"" + entry.storedName + "\" would replace " +
                     (place == updater ? "the updater" : "the user's settings");
            return false;
        }
    }
    return true;
}

bool ReadPackageVersion(const std::string& zipPath, std::string& version, std::string& reason) {
    version.clear();
    std::unique_ptr<void, ZipDeleter> zip(unzOpen64(zipPath.c_str()));
    constexpr int kAnyCase = 2;
    if (!zip || unzLocateFile(zip.get(), kPackageVersionFileName, kAnyCase) != UNZ_OK) {
        reason = "the package names no version";
        return false;
    }
    unz_file_info64 info{};
    // Opening comes last in the chain, so a failed check leaves no entry open.
    if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kMaxPackageVersionBytes || unzOpenCurrentFile(zip.get()) != UNZ_OK) {
        reason = "the package's version cannot be read";
        return false;
    }
    // One byte over the limit, so an entry that unpacks to more than its directory states shows up
    // as too long.
    std::string text(kMaxPackageVersionBytes + 1, '\0');
    const int count = unzReadCurrentFile(zip.get(), text.data(), static_cast<unsigned>(text.size()));
    const bool whole = unzCloseCurrentFile(zip.get()) == UNZ_OK;  // checks the entry's CRC
    if (count < 0 || static_cast<std::size_t>(count) > kMaxPackageVersionBytes || !whole) {
        reason = "the package's version cannot be read";
        return false;
    }
    text.resize(static_cast<std::size_t>(count));
    version = Trimmed(text);
    return true;
}

std::string ReadVersionFile(const std::string& path) {
    // A file that cannot be opened gives a count of 0 and so an empty text, the same result as a
    // file over the limit.
    std::ifstream in(path, std::ios::binary);
    std::string text(kMaxPackageVersionBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    return count > kMaxPackageVersionBytes ? std::string() : Trimmed(text.substr(0, count));
}
