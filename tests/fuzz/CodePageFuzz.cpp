// Narrow text in a code page chosen by the first byte converted to wide and back, with an
// explicit length and up to the NUL; the rest as wide units converted to narrow; and the
// foundation conversions with that code page as the ANSI code page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/TextConvert.h"
#include "platform/win32/CodePage.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
// UTF-8, the Chinese ANSI code page, and a few single-byte, double-byte and stateful ones
// that iconv also knows.
const UINT kCodePages[] = {CP_UTF8, CP_GBK, 1252, 1255, 1258, 932, 949, 950, 930};

void NarrowToWide(UINT codePage, const std::string& narrow, int length) {
    int needed = MultiByteToWideChar(codePage, 0, narrow.data(), length, nullptr, 0);
    if (needed <= 0)
        return;
    std::vector<wchar_t> wide(static_cast<size_t>(needed));
    int written = MultiByteToWideChar(codePage, 0, narrow.data(), length, wide.data(), needed);
    if (written > needed)
        __builtin_trap();
    if (needed > 1)
        MultiByteToWideChar(codePage, 0, narrow.data(), length, wide.data(), needed - 1);
}

void WideToNarrow(UINT codePage, const std::wstring& wide, int length) {
    const bool utf8 = codePage == CP_UTF8;
    BOOL usedDefault = FALSE;
    int needed =
        WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, utf8 ? nullptr : &usedDefault);
    if (needed <= 0)
        return;
    std::vector<char> narrow(static_cast<size_t>(needed));
    int written = WideCharToMultiByte(codePage, 0, wide.data(), length, narrow.data(), needed, utf8 ? nullptr : "*",
                                      utf8 ? nullptr : &usedDefault);
    if (written > needed)
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const UINT codePage = kCodePages[input.Byte() % std::size(kCodePages)];
    const std::string narrow = input.Rest();

    NarrowToWide(codePage, narrow, static_cast<int>(narrow.size()));
    NarrowToWide(codePage, narrow, -1);  // up to the NUL std::string keeps after its text

    // The same bytes as 16-bit units, surrogates included.
    std::wstring wide;
    for (size_t k = 0; k + 1 < narrow.size(); k += 2)
        wide += static_cast<wchar_t>(static_cast<uint8_t>(narrow[k]) | static_cast<uint8_t>(narrow[k + 1]) << 8);
    WideToNarrow(codePage, wide, static_cast<int>(wide.size()));
    WideToNarrow(codePage, wide, -1);

    if (ardenix::SetAnsiCodePage(codePage)) {
        AnsiToUnicode(narrow);
        AnsiToUtf8(narrow);
        Utf8ToAnsi(narrow);
        UnicodeToAnsi(wide);
    }
    ardenix::SetAnsiCodePage(CP_UTF8);
    Utf8ToUnicode(narrow);
    UnicodeToUtf8(wide);
    return 0;
}
