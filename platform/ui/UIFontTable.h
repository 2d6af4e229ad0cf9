// The fonts of one window's layout by index, and its default font. A font's pixel height is
// its size scaled for the window's DPI. UI thread only.
#pragma once

#include <map>

#include "platform/ui/UIString.h"

struct TFontInfo {
    HFONT hFont = nullptr;
    CDuiString sFontName;
    int iSize = 0;
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
    int iHeight = 0;  // the text height in pixels, scaled for the DPI
};

// A size given for 96 DPI, at the given DPI.
int ScaleForDpi(int value, UINT dpi);

class CFontTable {
public:
    CFontTable();

    // Enters (or replaces) the font of an index; its handle stands for the index.
    HFONT Add(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic, UINT dpi);
    // The font of an index, or the default font when the index has none.
    TFontInfo* Find(int id, UINT dpi);
    TFontInfo* Default(UINT dpi);
    void SetDefault(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic, UINT dpi);

private:
    std::map<int, TFontInfo> m_fonts;
    TFontInfo m_default;
};
