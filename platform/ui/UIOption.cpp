/*
 * Keeps an option's selected flag, its button state bit and its group membership in step. The
 * group lists live in the paint manager, so the option joins and leaves them as its manager, its
 * group name or its lifetime changes. Clicks and attributes both change the selection through
 * Selected, which clears the other members first and then reports the change.
 */
#include "platform/ui/UIOption.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"

COptionUI::COptionUI() {}

COptionUI::~COptionUI() {
    // Leaves the group before the object goes, or the manager's list would keep a dangling pointer
    // that Selected walks over.
    if (!m_sGroupName.IsEmpty() && m_pManager != nullptr)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetClass() const {
    return L"OptionUI";
}

LPVOID COptionUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Option") == 0)
        return static_cast<COptionUI*>(this);
    return CButtonUI::GetInterface(pstrName);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    // Has to come before the base call, while m_pManager still names the old manager.
    if (m_pManager != nullptr && m_pManager != pManager && !m_sGroupName.IsEmpty())
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    CButtonUI::SetManager(pManager, pParent, bInit);
    // Joins on an init pass only; AddOptionGroup ignores an option that is already in the list.
    if (bInit && !m_sGroupName.IsEmpty() && m_pManager != nullptr)
        m_pManager->AddOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetGroup() const {
    return m_sGroupName;
}

void COptionUI::SetGroup(LPCTSTR pStrGroupName) {
    CDuiString group = pStrGroupName ? pStrGroupName : L"";
    if (group == m_sGroupName)
        return;
    if (!m_sGroupName.IsEmpty() && m_pManager != nullptr)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = group;
    if (!m_sGroupName.IsEmpty() && m_pManager != nullptr)
        m_pManager->AddOptionGroup(m_sGroupName, this);
    // Applies the present state to the new group: a selected option that joins clears the member
    // selected there, and its own state sends nothing.
    Selected(m_bSelected, false);
}

bool COptionUI::IsSelected() const {
    return m_bSelected;
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
    // Taken before the flag is overwritten, since it decides further down whether to repaint and
    // notify.
    bool changed = m_bSelected != bSelected;
    m_bSelected = bSelected;
    if (m_bSelected)
        m_uButtonState |= UISTATE_SELECTED;
    else
        m_uButtonState &= ~static_cast<UINT>(UISTATE_SELECTED);

    // Runs even when this option was already selected, which SetGroup relies on. The calls on
    // other members pass false, so they do not reach this block again and the recursion ends after
    // one level.
    if (m_pManager != nullptr && !m_sGroupName.IsEmpty() && m_bSelected) {
        if (auto group = m_pManager->GetOptionGroup(m_sGroupName)) {
            for (CControlUI* member : *group) {
                // The cast holds only while groups contain nothing but options; AddOptionGroup
                // itself accepts any control.
                auto option = static_cast<COptionUI*>(member);
                if (option != this && option->IsSelected())
                    option->Selected(false, false);
            }
        }
    }
    if (!changed)
        return;
    Invalidate();
    if (m_bSelected)
        BindTriggerTabSel();
    // An option of a group reports only becoming selected; one without a group every change.
    if (bTriggerEvent && m_pManager != nullptr && (m_bSelected || m_sGroupName.IsEmpty()))
        m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
}

bool COptionUI::Activate() {
    if (!CControlUI::Activate())
        return false;
    // The click goes out before the selection changes, so a click handler that reads IsSelected
    // gets the former state.
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    // Using a selected option of a group again leaves it selected and sends no selectchanged;
    // without a group the state flips each time.
    if (!m_sGroupName.IsEmpty())
        Selected(true);
    else
        Selected(!m_bSelected);
    return true;
}

void COptionUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    // Disabling drops hover and other passing bits but keeps the selected bit, which must agree
    // with m_bSelected.
    if (!IsEnabled())
        m_uButtonState = m_bSelected ? UISTATE_SELECTED : 0;
}

LPCTSTR COptionUI::GetSelectedImage() {
    return m_sSelectedImage;
}
void COptionUI::SetSelectedImage(LPCTSTR pStrImage) {
    m_sSelectedImage = pStrImage;
    Invalidate();
}
LPCTSTR COptionUI::GetSelectedHotImage() {
    return m_sSelectedHotImage;
}
void COptionUI::SetSelectedHotImage(LPCTSTR pStrImage) {
    m_sSelectedHotImage = pStrImage;
    Invalidate();
}
void COptionUI::SetSelectedTextColor(DWORD dwTextColor) {
    m_dwSelectedTextColor = dwTextColor;
}
DWORD COptionUI::GetSelectedTextColor() const {
    return m_dwSelectedTextColor;
}
void COptionUI::SetSelectedBkColor(DWORD dwBkColor) {
    m_dwSelectedBkColor = dwBkColor;
}
DWORD COptionUI::GetSelectBkColor() const {
    return m_dwSelectedBkColor;
}

void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    // With a manager set, "group" and "selected" may come in either order, because SetGroup
    // applies the selected state again. Neither sends a notification.
    if (name == L"group")
        SetGroup(pstrValue);
    else if (name == L"selected")
        Selected(UIAttr::ParseBool(pstrValue), false);
    else if (name == L"selectedimage")
        SetSelectedImage(pstrValue);
    else if (name == L"selectedhotimage")
        SetSelectedHotImage(pstrValue);
    else if (name == L"selectedtextcolor")
        SetSelectedTextColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"selectedbkcolor")
        SetSelectedBkColor(UIAttr::ParseColor(pstrValue));
    else
        CButtonUI::SetAttribute(pstrName, pstrValue);
}

void COptionUI::PaintStatusImage(HDC hDC) {
    if (m_bSelected) {
        // The colour is filled first and images go over it. The hot image is tried before the
        // selected one, and the first that draws ends the step; if neither does, the button's own
        // status image follows on top of the colour.
        if (m_dwSelectedBkColor != 0)
            CRenderEngine::DrawColor(hDC, m_rcItem, m_dwSelectedBkColor);
        if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty() && DrawImage(hDC, m_sSelectedHotImage))
            return;
        if (!m_sSelectedImage.IsEmpty() && DrawImage(hDC, m_sSelectedImage))
            return;
    }
    CButtonUI::PaintStatusImage(hDC);
}

void COptionUI::PaintText(HDC hDC) {
    if (!m_bSelected || m_dwSelectedTextColor == 0) {
        CButtonUI::PaintText(hDC);
        return;
    }
    // Lends the selected colour to the label's painter through m_dwTextColor and puts the stored
    // colour back afterwards.
    DWORD saved = m_dwTextColor;
    m_dwTextColor = m_dwSelectedTextColor;
    CLabelUI::PaintText(hDC);
    m_dwTextColor = saved;
}
