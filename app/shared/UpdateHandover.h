// The update job that the program hands to the updater: one registry value,
// "QuorlaCutDataVersion" under HKEY_CURRENT_USER "SOFTWARE\QuorlaCutData", holding the
// update-key cipher (hex) of a styled JSON object with three paths, zero-filled to 1000 bytes.
// The updater verifies the package's signature against its publisher key itself; nothing in
// the hand-over vouches for the package.
#pragma once

#include "platform/win32/Registry.h"

#include <cstddef>
#include <string>

inline constexpr const char* kUpdateHandoverValueName = "QuorlaCutDataVersion";
// The value holds 1000 bytes and the reader stops at the first zero.
inline constexpr std::size_t kMaxUpdateHandoverLength = 999;

// Builds {"ZelFileName": packageUrl, "ZelModulePath": modulePath, "ZelVersion": zipPath}
// with the styled writer and enciphers it into `out`. False, with `out` empty, when the text
// would not fit the value.
bool EncodeUpdateHandover(const std::string& packageUrl, const std::string& zipPath, const std::string& modulePath,
                          std::string& out);
// Writes into the open key the hand-over for the package of `packageUrl` and the program in
// `programFolder` (paths get forward slashes). False when it cannot be stored (too long, or
// the write refused); then nothing is stored and no updater may start.
bool StoreUpdateHandover(HKEY key, const std::string& packageUrl, const std::string& programFolder);
