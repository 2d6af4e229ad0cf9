// Entries of a skin zip archive held in memory, read with minizip.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/WinDef.h"

// The largest skin file taken from an archive; a layout or an image of the skin is far smaller.
constexpr std::size_t kMaxSkinEntryBytes = 32u * 1024 * 1024;

// The bytes of an entry (names compare without regard to case, as skin file names do on
// Windows). The declared size is not trusted: the entry is inflated in steps and refused when
// it grows past kMaxSkinEntryBytes, when its size differs from the declared one or when its
// checksum fails. False, with bytes unchanged, for a missing or broken entry.
bool ReadZipEntry(const std::vector<BYTE>& zip, const std::string& entry, std::vector<BYTE>& bytes);
