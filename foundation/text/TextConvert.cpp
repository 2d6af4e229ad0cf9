/*
 * Converts text between code pages with wide text as the middle form. ToWide and ToNarrow do the
 * work, each calling the system function twice, once for the size and once for the text, and
 * UpToNul turns the filled buffer into a string. The public functions only choose the code page or
 * chain two conversions. A failed conversion gives the empty text, the same as an empty input.
 */
#include "foundation/text/TextConvert.h"

#include <algorithm>
#include <vector>

#include "platform/win32/CodePage.h"

namespace {

// The converted text ends at its first NUL. Built from the count written, not from a NUL in the
// buffer: a stateful code page can take the terminator into a shift sequence.
template <typename Char> std::basic_string<Char> UpToNul(const std::vector<Char>& buffer, int written) {
    if (written <= 0)
        return {};
    std::basic_string<Char> text(buffer.data(), static_cast<size_t>(written));
    // Without a NUL find returns npos, the largest size, so min keeps the whole text.
    text.resize(std::min(text.size(), text.find(Char{})));
    return text;
}

std::wstring ToWide(UINT codePage, const std::string& text) {
    // A length of -1 means up to and including the NUL, so "abc" needs 4 and the empty text 1; 0
    // is a failure.
    const int needed = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    if (needed <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(needed));
    return UpToNul(buffer, MultiByteToWideChar(codePage, 0, text.c_str(), -1, buffer.data(), needed));
}

std::string ToNarrow(UINT codePage, const std::wstring& text) {
    // The last two arguments must be null for CP_UTF8, which shares this call with CP_ACP.
    const int needed = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(needed));
    return UpToNul(buffer, WideCharToMultiByte(codePage, 0, text.c_str(), -1, buffer.data(), needed, nullptr, nullptr));
}

}  // namespace

std::string UnicodeToUtf8(const std::wstring& text) {
    return ToNarrow(CP_UTF8, text);
}
std::wstring Utf8ToUnicode(const std::string& text) {
    return ToWide(CP_UTF8, text);
}
std::string UnicodeToAnsi(const std::wstring& text) {
    return ToNarrow(CP_ACP, text);
}
std::wstring AnsiToUnicode(const std::string& text) {
    return ToWide(CP_ACP, text);
}
std::string AnsiToUtf8(const std::string& text) {
    return UnicodeToUtf8(AnsiToUnicode(text));
}
std::string Utf8ToAnsi(const std::string& text) {
    return UnicodeToAnsi(Utf8ToUnicode(text));
}
std::wstring StringToWString(const std::string& text) {
    return AnsiToUnicode(text);
}
std::string WStringToString(const std::wstring& text) {
    return UnicodeToAnsi(text);
}
