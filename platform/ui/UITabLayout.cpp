/*
 * Keeps one page of a container visible and tracks its index in m_iCurSel, where -1 means no
 * selection. Adding and removing pages shift that index so that it stays with the same page, and
 * SelectItem switches visibility before it asks for a new layout and notifies. SetPos then gives
 * the visible page the whole inner area.
 */
#include "platform/ui/UITabLayout.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"

LPCTSTR CTabLayoutUI::GetClass() const {
    return L"TabLayoutUI";
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"TabLayout") == 0)
        return static_cast<CTabLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

bool CTabLayoutUI::Add(CControlUI* pControl) {
    return AddAt(pControl, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
    if (!CContainerUI::AddAt(pControl, iIndex))
        return false;
    // The first visible page becomes the selection. Later pages are hidden, and one inserted at or
    // before the selected page moves the index up: selection 1, insert at 0, selection 2.
    if (m_iCurSel == -1 && pControl->IsVisible()) {
        m_iCurSel = iIndex;
    } else {
        if (m_iCurSel != -1 && iIndex <= m_iCurSel)
            ++m_iCurSel;
        pControl->SetVisible(false);
    }
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    int index = GetItemIndex(pControl);
    if (index < 0)
        return false;
    bool wasSelected = index == m_iCurSel;
    if (!CContainerUI::RemoveAt(index, bDoNotDestroy))
        return false;
    if (GetCount() == 0)
        m_iCurSel = -1;
    else if (wasSelected) {
        // Cleared first, because SelectItem returns early when the index equals the current one.
        // Removing page 1 of three selects the page that slid into index 1; removing the last page
        // selects the new last one. No notification is sent.
        m_iCurSel = -1;
        SelectItem(index < GetCount() ? index : GetCount() - 1, false);
    } else if (index < m_iCurSel)
        --m_iCurSel;
    return true;
}

void CTabLayoutUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

int CTabLayoutUI::GetCurSel() const {
    return m_iCurSel;
}

bool CTabLayoutUI::SelectItem(int iIndex, bool bTriggerEvent) {
    if (iIndex < 0 || iIndex >= GetCount())
        return false;
    // Selecting the current page again succeeds without a layout request or a notification.
    if (iIndex == m_iCurSel)
        return true;
    int old = m_iCurSel;
    m_iCurSel = iIndex;
    for (int i = 0; i < GetCount(); ++i)
        GetItemAt(i)->SetVisible(i == iIndex);
    NeedParentUpdate();
    if (bTriggerEvent && m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(old));
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* pControl, bool bTriggerEvent) {
    int index = GetItemIndex(pControl);
    return index >= 0 && SelectItem(index, bTriggerEvent);
}

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // The base control's SetPos is called, not the container's, so pages are placed by the loop
    // below alone. Hidden pages keep their old rectangle until a layout after they are shown.
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT area = InsetRect(m_rcItem);
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* control = GetItemAt(i);
        if (!control->IsVisible())
            continue;
        if (control->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        RECT pad = control->GetPadding();
        control->SetPos(
            RECT{area.left + pad.left, area.top + pad.top, area.right - pad.right, area.bottom - pad.bottom}, false);
    }
}

void CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // The index must belong to a page that was already added; otherwise SelectItem refuses it and
    // the selection stays.
    if (std::wcscmp(pstrName, L"selectedid") == 0)
        SelectItem(UIAttr::ParseInt(pstrValue), false);
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}
