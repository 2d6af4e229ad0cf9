// Conversions between wide text, UTF-8 and the active ANSI code page: the only places where
// one form of text becomes another. Every conversion stops at the first NUL of its input.
#pragma once

#include <string>

std::string UnicodeToUtf8(const std::wstring& text);
std::wstring Utf8ToUnicode(const std::string& text);
std::string UnicodeToAnsi(const std::wstring& text);
std::wstring AnsiToUnicode(const std::string& text);
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);

// The names under which the import, list and dialog code calls the ANSI conversions.
std::wstring StringToWString(const std::string& text);
std::string WStringToString(const std::wstring& text);
