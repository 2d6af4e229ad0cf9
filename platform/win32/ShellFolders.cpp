/*
 * Measures the configured folder name as wide text, checks that it fits, then converts it from
 * UTF-8 into the caller's buffer.
 */
#include "platform/win32/ShellFolders.h"

#include "platform/win32/CodePage.h"

#include <cstdlib>
#include <cwchar>
#include <string>

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int folder, BOOL) {
    if (path == nullptr || folder != CSIDL_PROGRAM_FILES) {
        return FALSE;
    }
    const char* configured = std::getenv("ARDENIX_PROGRAM_FILES_DIR");
    const std::string utf8 = (configured != nullptr && *configured != 0) ? configured : "/opt";
    // An explicit size leaves the NUL out of the count, so length must stay below MAX_PATH to
    // leave room for it.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0 || length >= MAX_PATH) {
        return FALSE;
    }
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), path, length);
    path[length] = 0;
    return TRUE;
}
