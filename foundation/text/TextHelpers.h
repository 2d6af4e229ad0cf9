// Small text helpers: ASCII-only case mapping, removal of a sub-string, a UTF-8 test.
#pragma once

#include <string>

// Only 'A'..'Z' change; every other byte (double-byte ANSI characters included) stays.
std::string ToLowerA(const std::string& text);
// Only the ASCII letters change case.
std::wstring ToLowerW(const std::wstring& text);
std::wstring ToUpperW(const std::wstring& text);
// Every occurrence of pattern removed, searching again at the place of each removal.
std::wstring EraseAllW(const std::wstring& text, const std::wstring& pattern);
// True when the bytes up to the first NUL form complete multi-byte sequences by their lead bytes
// (up to six-byte forms; overlong forms are not refused).
bool IsUtf8(const std::string& text);
