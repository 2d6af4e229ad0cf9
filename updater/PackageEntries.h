// The entries of an update package, checked before anything is written: every entry must land
// inside the installation folder as a plain file or folder, and no two entries may land on the
// same place. One bad entry fails the whole package.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Most entries and most bytes (all entries' sizes) a package may declare.
inline constexpr std::size_t kMaxPackageEntries = 100000;
inline constexpr std::uint64_t kMaxPackageContentBytes = std::uint64_t{8} << 30;

struct PackageEntry {
    std::string storedName;    // as the archive holds it
    std::string relativePath;  // '/' separators, no empty, "." or ".." parts
    bool folder = false;
    std::uint64_t size = 0;  // declared uncompressed size
    // Unix permission bits when the archive was made on Unix, else 0.
    unsigned unixMode = 0;
    std::tm modified{};  // the entry's date and time (local)
};

// The entry's place below the base folder: '\' and '/' separate; a trailing separator marks a
// folder. False for an empty name, an absolute or UNC name, a drive or stream name (any ':'),
// a ".." part, or a control character.
bool PackageEntryPath(const std::string& storedName, std::string& relativePath, bool& folder);

// The entry of a package that names its version ("V1.2.0"), installed with it: the installed
// version is the text of that file in the installation folder.
inline constexpr const char* kPackageVersionFileName = "ArdenixDudOD.version";
inline constexpr std::size_t kMaxPackageVersionBytes = 64;

// Reads the central directory of the zip file. False, with a reason, when the archive cannot be
// opened, an entry has a bad name, is a symbolic link or is encrypted, two entries land on
// the same place (names compared without regard to ASCII case, as Windows does; a file may not
// be the folder of another entry either), or the limits above are passed.
bool ReadPackageEntries(const std::string& zipPath, std::vector<PackageEntry>& entries, std::string& reason);

// False, with a reason, when an entry would replace the updater itself or the user's settings
// file beside the program (names compared without regard to ASCII case).
bool PackageSparesProtectedFiles(const std::vector<PackageEntry>& entries, std::string& reason);
// The text of the package's version entry, without surrounding blanks and line ends. False,
// with a reason, when the entry is missing, unreadable or longer than kMaxPackageVersionBytes.
bool ReadPackageVersion(const std::string& zipPath, std::string& version, std::string& reason);
// The version text of a file, trimmed as above; empty when it cannot be read or is too long.
std::string ReadVersionFile(const std::string& path);
