/*
 * Keeps font descriptions by index and recomputes their pixel height on each lookup, so one table
 * serves whatever DPI the caller passes.
 */
#include "platform/ui/UIFontTable.h"

int ScaleForDpi(int value, UINT dpi) {
    // Multiplied in 64 bits before dividing, which keeps large sizes from overflowing. The
    // fraction is dropped: 12 at 144 DPI gives 18, and 13 at 120 gives 16.
    return static_cast<int>(static_cast<long long>(value) * static_cast<long long>(dpi) / 96);
}

namespace {
TFontInfo Describe(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic, UINT dpi) {
    TFontInfo info;
    info.sFontName = pStrFontName;
    info.iSize = nSize;
    info.bBold = bBold;
    info.bUnderline = bUnderline;
    info.bItalic = bItalic;
    info.iHeight = ScaleForDpi(nSize, dpi);
    return info;
}
}  // namespace

CFontTable::CFontTable() {
    m_default.sFontName = L"Microsoft YaHei";
    m_default.iSize = 12;
    m_default.iHeight = 12;
}

HFONT CFontTable::Add(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic, UINT dpi) {
    TFontInfo info = Describe(pStrFontName, nSize, bBold, bUnderline, bItalic, dpi);
    // The handle is a number, not a GDI object, and must not be passed to GDI. Adding one keeps
    // index 0 from giving a null handle.
    info.hFont = reinterpret_cast<HFONT>(static_cast<UINT_PTR>(id + 1));
    m_fonts[id] = info;
    return info.hFont;
}

TFontInfo* CFontTable::Find(int id, UINT dpi) {
    auto found = m_fonts.find(id);
    if (found == m_fonts.end())
        return Default(dpi);
    found->second.iHeight = ScaleForDpi(found->second.iSize, dpi);
    // Points into the map: it survives adding other indexes, but its height follows the latest
    // lookup.
    return &found->second;
}

TFontInfo* CFontTable::Default(UINT dpi) {
    m_default.iHeight = ScaleForDpi(m_default.iSize, dpi);
    return &m_default;
}

void CFontTable::SetDefault(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic, UINT dpi) {
    // The default font keeps its handle (none: text takes the default font).
    HFONT handle = m_default.hFont;
    m_default = Describe(pStrFontName, nSize, bBold, bUnderline, bItalic, dpi);
    m_default.hFont = handle;
}
