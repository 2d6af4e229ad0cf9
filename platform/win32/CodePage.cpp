#include "platform/win32/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/win32/LastError.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IconvKnows(UINT codePage) {
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t probe = iconv_open("WCHAR_T", name.c_str());
    if (probe == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv_close(probe);
    return true;
}

// The code pages Windows may have as its ANSI code page: ASCII-compatible and stateless, so a
// NUL byte always ends a text. EBCDIC, OEM and shifting pages (930, 437, 50220) are not among them.
constexpr UINT kAnsiCodePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

bool CanBeAnsiCodePage(UINT codePage) {
    if (codePage == CP_UTF8)
        return true;
    return std::find(std::begin(kAnsiCodePages), std::end(kAnsiCodePages), codePage) != std::end(kAnsiCodePages) &&
           IconvKnows(codePage);
}

UINT StartCodePage() {
    if (const char* text = std::getenv("ARDENIX_ANSI_CODEPAGE")) {
        const unsigned long value = std::strtoul(text, nullptr, 10);
        if (value <= 65535 && CanBeAnsiCodePage(static_cast<UINT>(value))) {
            return static_cast<UINT>(value);
        }
    }
    return CP_UTF8;
}

std::atomic<UINT>& ActiveCodePage() {
    static std::atomic<UINT> codePage{StartCodePage()};  // atomic: read by every converting thread
    return codePage;
}

UINT Resolve(UINT codePage) {
    return (codePage == CP_ACP || codePage == CP_OEMCP) ? ActiveCodePage().load() : codePage;
}

// Decodes UTF-8; each maximal invalid subsequence becomes one U+FFFD.
std::u32string DecodeUtf8(const unsigned char* bytes, size_t count) {
    std::u32string out;
    out.reserve(count);
    size_t i = 0;
    while (i < count) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;  // nothing above U+10FFFF
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool valid = true;
        for (int k = 1; k < length; ++k, ++j) {
            const unsigned char lo = (k == 1) ? low : 0x80;
            const unsigned char hi = (k == 1) ? high : 0xBF;
            if (j >= count || bytes[j] < lo || bytes[j] > hi) {
                valid = false;
                break;
            }
            code = (code << 6) | (bytes[j] & 0x3F);
        }
        out.push_back(valid ? code : kReplacement);
        i = j;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t code) {
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        code = kReplacement;
    }
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

class Iconv {
public:
    Iconv(const char* to, const std::string& from) : handle_(iconv_open(to, from.c_str())) {}
    Iconv(const std::string& to, const char* from) : handle_(iconv_open(to.c_str(), from)) {}
    ~Iconv() {
        if (ok())
            iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

std::string CodePageName(UINT codePage) {
    return "CP" + std::to_string(codePage);
}

// Decodes a code page through iconv; an invalid or incomplete byte becomes U+FFFD. What a
// stateful converter still holds at the end (a letter awaiting a combining mark) is flushed out.
bool DecodeIconv(UINT codePage, const char* bytes, size_t count, std::u32string& out) {
    Iconv cd("WCHAR_T", CodePageName(codePage));
    if (!cd.ok())
        return false;
    std::wstring buffer(count + 2, L'\0');
    // Converts from *in, or flushes the converter's state when in is null; appends the output.
    auto convert = [&](char** in, size_t* inLeft) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(wchar_t);
        const size_t result = iconv(cd.get(), in, inLeft, &outPtr, &outLeft);
        const int error = errno;
        const size_t produced = (buffer.size() * sizeof(wchar_t) - outLeft) / sizeof(wchar_t);
        for (size_t k = 0; k < produced; ++k)
            out.push_back(static_cast<char32_t>(buffer[k]));
        errno = error;
        return result;
    };
    char* in = const_cast<char*>(bytes);
    size_t inLeft = count;
    while (inLeft > 0) {
        if (convert(&in, &inLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            convert(nullptr, nullptr);    // what came before the bad byte
            out.push_back(kReplacement);  // EILSEQ or EINVAL: skip one byte
            ++in;
            --inLeft;
        }
    }
    convert(nullptr, nullptr);
    return true;
}

// Encodes through iconv; a character the code page lacks becomes the default text. A stateful
// code page gets its closing shift at the end.
bool EncodeIconv(UINT codePage, const char32_t* units, size_t count, const std::string& defaultText, bool& usedDefault,
                 std::string& out) {
    Iconv cd(CodePageName(codePage), "WCHAR_T");
    if (!cd.ok())
        return false;
    std::wstring source(units, units + count);
    std::string buffer(count * 4 + 8, '\0');
    // Converts from *in, or flushes the converter's state when in is null; appends the output.
    auto convert = [&](char** in, size_t* inLeft) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        const size_t result = iconv(cd.get(), in, inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer.data(), buffer.size() - outLeft);
        errno = error;
        return result;
    };
    char* in = reinterpret_cast<char*>(source.data());
    size_t inLeft = count * sizeof(wchar_t);
    while (inLeft > 0) {
        if (convert(&in, &inLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            convert(nullptr, nullptr);  // back to the initial shift state before the default text
            out += defaultText;
            usedDefault = true;
            in += sizeof(wchar_t);
            inLeft -= sizeof(wchar_t);
        }
    }
    convert(nullptr, nullptr);
    return true;
}

}  // namespace

UINT GetACP() {
    return ActiveCodePage().load();
}

namespace ardenix {
bool SetAnsiCodePage(UINT codePage) {
    if (!CanBeAnsiCodePage(codePage)) {
        return false;
    }
    ActiveCodePage().store(codePage);
    return true;
}
}  // namespace ardenix

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, LPCSTR source, int sourceBytes, LPWSTR wide, int wideCount) {
    if (source == nullptr || sourceBytes == 0 || sourceBytes < -1 || wideCount < 0 ||
        (wideCount > 0 && wide == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t count = sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceBytes);
    const UINT page = Resolve(codePage);
    std::u32string decoded;
    if (page == CP_UTF8) {
        decoded = DecodeUtf8(reinterpret_cast<const unsigned char*>(source), count);
    } else if (!DecodeIconv(page, source, count, decoded)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (decoded.size() > static_cast<size_t>(INT32_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int needed = static_cast<int>(decoded.size());
    if (wideCount == 0) {
        return needed;
    }
    if (needed > wideCount) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (int k = 0; k < needed; ++k)
        wide[k] = static_cast<wchar_t>(decoded[k]);
    return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR source, int sourceUnits, LPSTR narrow, int narrowCount,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    if (source == nullptr || sourceUnits == 0 || sourceUnits < -1 || narrowCount < 0 ||
        (narrowCount > 0 && narrow == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const UINT page = Resolve(codePage);
    if (page == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t count = sourceUnits == -1 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceUnits);
    std::u32string units(count, U'\0');
    for (size_t k = 0; k < count; ++k)
        units[k] = static_cast<char32_t>(source[k]);
    std::string encoded;
    if (page == CP_UTF8) {
        encoded.reserve(count);
        for (char32_t unit : units)
            AppendUtf8(encoded, unit);
    } else {
        bool usedDefault = false;
        const std::string defaultText = defaultChar ? std::string(defaultChar) : std::string("?");
        if (!EncodeIconv(page, units.data(), units.size(), defaultText, usedDefault, encoded)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (usedDefaultChar)
            *usedDefaultChar = usedDefault ? TRUE : FALSE;
    }
    if (encoded.size() > static_cast<size_t>(INT32_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int needed = static_cast<int>(encoded.size());
    if (narrowCount == 0) {
        return needed;
    }
    if (needed > narrowCount) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(narrow, encoded.data(), encoded.size());
    return needed;
}

namespace ardenix {

std::string ToUtf8(const std::wstring& text) {
    if (text.empty())
        return "";
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), needed, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(needed > 0 ? needed - 1 : 0));
    return narrow;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty())
        return L"";
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), needed);
    wide.resize(static_cast<size_t>(needed > 0 ? needed - 1 : 0));
    return wide;
}

}  // namespace ardenix
