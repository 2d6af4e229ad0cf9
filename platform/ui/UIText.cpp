/*
 * Names the control type, answers interface lookups and turns on word wrapping, leaving the rest
 * to the label base.
 */
#include "platform/ui/UIText.h"

#include <cwchar>

CTextUI::CTextUI() {
    m_uTextStyle = DT_WORDBREAK;
}

LPCTSTR CTextUI::GetClass() const {
    return L"TextUI";
}

LPVOID CTextUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Text") == 0)
        return static_cast<CTextUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}
