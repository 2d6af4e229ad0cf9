/*
 * Identifies the container row to interface lookups and fills its background from the owner's list
 * colours. Selection beats hover, and hover beats the row's own colour; a list colour of zero
 * counts as unset, so the next choice applies, and nothing is drawn when the result is zero.
 */
#include "platform/ui/UIListContainerElement.h"

#include <cwchar>

#include "platform/ui/UIRender.h"

LPCTSTR CListContainerElementUI::GetClass() const {
    return L"ListContainerElementUI";
}

LPVOID CListContainerElementUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"ListContainerElement") == 0)
        return static_cast<CListContainerElementUI*>(this);
    return CListItemImpl<CHorizontalLayoutUI>::GetInterface(pstrName);
}

void CListContainerElementUI::PaintBkColor(HDC hDC) {
    TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
    DWORD color = m_dwBackColor;
    if (info != nullptr) {
        if (m_bSelected && info->dwSelectedBkColor != 0)
            color = info->dwSelectedBkColor;
        else if ((m_uButtonState & UISTATE_HOT) && info->dwHotBkColor != 0)
            color = info->dwHotBkColor;
    }
    if (color != 0)
        CRenderEngine::DrawColor(hDC, m_rcItem, color);
}
