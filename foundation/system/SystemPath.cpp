/*
 * Converts ANSI or wide paths to UTF-8 first and only then turns backslashes into '/'.
 */
#include "foundation/system/SystemPath.h"

#include <algorithm>

#include "foundation/text/TextConvert.h"
#include "platform/win32/CodePage.h"

std::string SystemPathOfAnsi(const std::string& path) {
    std::string utf8 = GetACP() == CP_UTF8 ? path.substr(0, path.find('\0')) : AnsiToUtf8(path);
    // In a double-byte code page 0x5C can be the second half of a character; in UTF-8 it is always
    // a backslash.
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return utf8;
}

std::string SystemPathOfWide(const std::wstring& path) {
    std::string utf8 = UnicodeToUtf8(path);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return utf8;
}
