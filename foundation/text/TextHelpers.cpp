/*
 * Changes and checks text unit by unit with fixed ranges, so the results do not depend on the
 * locale. The mapping and erasing functions work on a copy and leave their argument alone.
 */
#include "foundation/text/TextHelpers.h"

std::string ToLowerA(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::wstring ToLowerW(const std::wstring& text) {
    std::wstring result = text;
    for (wchar_t& c : result) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return result;
}

std::wstring ToUpperW(const std::wstring& text) {
    std::wstring result = text;
    for (wchar_t& c : result) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return result;
}

std::wstring EraseAllW(const std::wstring& text, const std::wstring& pattern) {
    std::wstring result = text;
    // An empty pattern is found at every position and erasing it removes nothing, so the loop
    // below would never end.
    if (pattern.empty())
        return result;
    size_t position = result.find(pattern, 0);
    while (position != std::wstring::npos) {
        result.erase(position, pattern.size());
        // The search does not step back: "ab" erased from "aabb" leaves "ab", as the new match
        // begins before the place of removal.
        position = result.find(pattern, position);
    }
    return result;
}

// Counts down the continuation bytes each lead byte announces: E4 sets 2, then B8 and AD bring it
// to 0. Plain ASCII and the empty text are accepted.
bool IsUtf8(const std::string& text) {
    int expected = 0;  // continuation bytes still to come
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == 0)
            break;
        if (expected == 0) {
            if (byte < 0x80)
                continue;
            if (byte >= 0xFC && byte <= 0xFD) {
                expected = 5;
            } else if (byte >= 0xF8) {  // 0xF8..0xFB and also 0xFE, 0xFF
                expected = 4;
            } else if (byte >= 0xF0) {
                expected = 3;
            } else if (byte >= 0xE0) {
                expected = 2;
            } else if (byte >= 0xC0) {
                expected = 1;
            } else {
                return false;  // a continuation byte cannot lead
            }
        } else {
            // An ASCII or lead byte inside an unfinished sequence refuses the text.
            if ((byte & 0xC0) != 0x80)
                return false;
            --expected;
        }
    }
    // A sequence cut off by the end or by a NUL is refused: E4 B8 leaves 1.
    return expected == 0;
}
