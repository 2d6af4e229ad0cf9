/*
 * Formats an unsigned 64-bit value, whose 20 digits at most fit the 24-character buffer with the
 * terminator.
 */
#include "cutting/transport/FormatULongLong.h"

#include <cwchar>

std::wstring FormatULongLong(std::uint64_t value) {
    wchar_t text[24] = {};
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%llu", static_cast<unsigned long long>(value));
    return text;
}
