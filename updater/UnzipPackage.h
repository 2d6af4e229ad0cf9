// Installs a checked package over the installation folder without leaving it half-replaced:
// every entry is first written into a staging folder beside the installation; then the files
// are swapped in one by one, each replaced file kept in a backup folder beside it, and on any
// failure everything swapped so far is put back. The staging and backup folders are removed at
// the end either way.
#pragma once

#include <string>

// True only when every entry of the package is in place. False, with a reason and the
// installation as it was, when the package fails its check (PackageEntries.h), an entry cannot
// be written or does not match its size and checksum, or a file cannot be swapped in (for
// example a folder or a symbolic link is in its way).
bool UnzipPackage(const std::string& zipPath, const std::string& folder, std::string& reason);
