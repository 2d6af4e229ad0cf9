/*
 * Draws a row of one text with the colours, font and padding of its owner's list info. The info is
 * read afresh on each paint, so rows keep no copy that could go stale. Without an owner, the row
 * uses its own background, the manager's default text colour and a plain single-line style.
 */
#include "platform/ui/UIListLabelElement.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"

LPCTSTR CListLabelElementUI::GetClass() const {
    return L"ListLabelElementUI";
}

LPVOID CListLabelElementUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"ListLabelElement") == 0)
        return static_cast<CListLabelElementUI*>(this);
    return CListElementUI::GetInterface(pstrName);
}

SIZE CListLabelElementUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CListElementUI::EstimateSize(szAvailable);
    // A row without a height of its own is one text line high.
    if (size.cy == 0)
        size.cy = Scale(24);
    return size;
}

void CListLabelElementUI::PaintBkColor(HDC hDC) {
    TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
    DWORD color = m_dwBackColor;
    if (info != nullptr) {
        // The order decides: selected, then hot, then the list's background, which steps in only
        // when the row has no colour of its own. With a selected colour of 0, a selected row under
        // the mouse can still show the hot one.
        if (m_bSelected && info->dwSelectedBkColor != 0)
            color = info->dwSelectedBkColor;
        else if ((m_uButtonState & UISTATE_HOT) && info->dwHotBkColor != 0)
            color = info->dwHotBkColor;
        else if (info->dwBkColor != 0 && color == 0)
            color = info->dwBkColor;
    }
    if (color != 0)
        CRenderEngine::DrawColor(hDC, m_rcItem, color);
}

void CListLabelElementUI::PaintText(HDC hDC) {
    if (m_sText.IsEmpty())
        return;
    TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
    DWORD color = info ? info->dwTextColor : 0;
    if (info != nullptr && m_bSelected && info->dwSelectedTextColor != 0)
        color = info->dwSelectedTextColor;
    // Reached with 0 when there is no list info or the list left its text colours unset.
    if (color == 0 && m_pManager != nullptr)
        color = m_pManager->GetDefaultFontColor();
    RECT rc = m_rcItem;
    if (info != nullptr) {
        // Padding is scaled before use; scaled values of 6 left and 4 right turn an item from 0 to
        // 100 into text from 6 to 96.
        const RECT pad = ScaleRect(info->rcTextPadding);
        rc = RECT{rc.left + pad.left, rc.top + pad.top, rc.right - pad.right, rc.bottom - pad.bottom};
    }
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, info ? info->nFont : -1,
                            info ? info->uTextStyle : DT_SINGLELINE | DT_VCENTER);
}
