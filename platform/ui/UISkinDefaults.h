// What a window's layout sets for all its controls: default colours, the default attribute
// list of each control class (<Default>) and named attribute lists (<Style>). UI thread only.
#pragma once

#include <map>

#include "platform/ui/UIString.h"

class CSkinDefaults {
public:
    DWORD GetDisabledColor() const { return m_dwDisabledColor; }
    void SetDisabledColor(DWORD dwColor) { m_dwDisabledColor = dwColor; }
    DWORD GetFontColor() const { return m_dwFontColor; }
    void SetFontColor(DWORD dwColor) { m_dwFontColor = dwColor; }
    DWORD GetSelectedBkColor() const { return m_dwSelectedBkColor; }

    void AddAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList);
    // Null when the class has none.
    LPCTSTR GetAttributeList(LPCTSTR pStrControlName) const;
    void AddStyle(LPCTSTR pName, LPCTSTR pStyle);
    // Null when there is no style of that name.
    LPCTSTR GetStyle(LPCTSTR pName) const;

private:
    DWORD m_dwDisabledColor = 0xFFA7A6AA;
    DWORD m_dwFontColor = 0xFF000000;
    DWORD m_dwSelectedBkColor = 0xFFBAE4FF;
    std::map<CDuiString, CDuiString> m_attributeLists;
    std::map<CDuiString, CDuiString> m_styles;
};
