/*
 * Turns mouse events on a row into a notification to the manager and a call to the owning list
 * with the row's index. The list decides which rows are selected and calls back into Select, which
 * brings the check box into line. The owning list has to be set before the check box, because the
 * box is hooked to the list only at the moment it is taken.
 */
#include "foundation/controls/CFileListItemUI.h"

#include <cwchar>

#include "foundation/controls/CFileListUI.h"
#include "platform/ui/UIPaintManager.h"

namespace {
constexpr UINT kDoubleClickState = 0x50;
}

CFileListItemUI::CFileListItemUI() {}

LPCTSTR CFileListItemUI::GetClass() const {
    return L"FileListItem";
}

LPVOID CFileListItemUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"FileListItem") == 0)
        return static_cast<CFileListItemUI*>(this);
    return CListContainerElementUI::GetInterface(pstrName);
}

bool CFileListItemUI::Add(CControlUI* pControl) {
    if (pControl == nullptr)
        return false;
    return CListContainerElementUI::Add(pControl);
}

bool CFileListItemUI::AddAt(CControlUI* pControl, int iIndex) {
    if (pControl == nullptr)
        return false;
    return CListContainerElementUI::AddAt(pControl, iIndex);
}

void CFileListItemUI::SetOwnerList(CFileListUI* list) {
    m_pOwnerList = list;
}
CFileListUI* CFileListItemUI::GetOwnerList() const {
    return m_pOwnerList;
}
COptionUI* CFileListItemUI::GetCheckBox() const {
    return m_pCheckBox;
}

void CFileListItemUI::SetCheckBox(CControlUI* control) {
    // The class name is the only check before the cast below; Find gives a negative result when
    // the text is absent.
    if (control == nullptr || CDuiString(control->GetClass()).Find(L"CheckBoxUI") < 0)
        return;
    m_pCheckBox = static_cast<COptionUI*>(control);
    m_pCheckBox->SetName(L"FileListItemCheckBox");
    if (m_pOwnerList != nullptr)
        m_pCheckBox->OnNotify += MakeDelegate(m_pOwnerList, &CFileListUI::OnCheckBoxNotify);
}

// The result does not tell whether the row is selected: callers read IsSelected for that, as
// SelectMultiItem does.
bool CFileListItemUI::Select(bool bSelect) {
    if (!IsEnabled())
        return false;
    if (bSelect == m_bSelected)
        return true;
    // Set before the check box is touched, so a notification from the box finds row and box equal
    // and OnCheckBoxNotify has nothing to do.
    m_bSelected = bSelect;
    if (m_pCheckBox != nullptr) {
        // The usual path when the user clicked the box itself: it already shows the new state, so
        // it is not set again.
        if (m_pCheckBox->IsSelected() == bSelect)
            return false;
        m_pCheckBox->Selected(bSelect, false);
    }
    Invalidate();
    return true;
}

void CFileListItemUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        // A disabled row leaves the event to the base class.
        if (!IsEnabled())
            break;
        if (m_pManager != nullptr)
            m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
        // The click notification goes out first, so its listeners run before the list changes its
        // selection.
        if (m_pOwnerList != nullptr)
            m_pOwnerList->SelectItem(m_iIndex, false);
        Invalidate();
        return;
    case UIEVENT_RBUTTONDOWN:
        if (!IsEnabled())
            break;
        if (m_pManager != nullptr)
            m_pManager->SendNotify(this, L"itemrclick");
        // RightClickItem keeps a multiple selection that already holds this row, unlike the left
        // click above.
        if (m_pOwnerList != nullptr)
            m_pOwnerList->RightClickItem(m_iIndex, false);
        Invalidate();
        return;
    case UIEVENT_MOUSEENTER:
        if (!IsEnabled())
            break;
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
        return;
    case UIEVENT_MOUSELEAVE:
        // Enabled or not is not asked here, so a row disabled under the mouse still loses its hot
        // look.
        if (m_uButtonState & UISTATE_HOT) {
            m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
            Invalidate();
        }
        return;
    case UIEVENT_DBLCLICK: {
        const RECT& rc = m_rcItem;
        POINT pt = event.ptMouse;
        // The right and bottom edges lie outside: a row from y 24 to 48 takes 24 to 47.
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom && IsEnabled()) {
            m_uButtonState |= kDoubleClickState;
            Invalidate();
        }
        if (m_pManager != nullptr)
            m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMDBCLICK);
        if (m_pOwnerList != nullptr)
            m_pOwnerList->DbClickItem(m_iIndex, false);
        Invalidate();
        break;  // the toolkit row handles the double click as well
    }
    default:
        break;
    }
    CListContainerElementUI::DoEvent(event);
}
