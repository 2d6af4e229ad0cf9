/*
 * Gives a row its selection, hover and activation behaviour over either base control. A press does
 * not mark the row itself: it asks the owner to select the row's index, and the row's own flag is
 * changed by Select or by hiding the row. Events the row has no use for go to the owner, or to the
 * base control when there is no owner.
 */
#include "platform/ui/UIListItemImpl.h"

#include <cwchar>

#include "platform/ui/UIHorizontalLayout.h"
#include "platform/ui/UIPaintManager.h"

template <class Base> LPVOID CListItemImpl<Base>::GetInterface(LPCTSTR pstrName) {
    // The cast to IListItemUI has to come before the pointer turns into a void pointer, because
    // that base lies at another offset than the control.
    if (std::wcscmp(pstrName, L"ListItem") == 0)
        return static_cast<IListItemUI*>(this);
    return Base::GetInterface(pstrName);
}

template <class Base> UINT CListItemImpl<Base>::GetControlFlags() const {
    return 1u;
}
template <class Base> int CListItemImpl<Base>::GetIndex() const {
    return m_iIndex;
}
template <class Base> void CListItemImpl<Base>::SetIndex(int iIndex) {
    m_iIndex = iIndex;
}
template <class Base> IListOwnerUI* CListItemImpl<Base>::GetOwner() {
    return m_pOwner;
}
template <class Base> void CListItemImpl<Base>::SetOwner(CControlUI* pOwner) {
    // The cast back is right only if the control's GetInterface returns an IListOwnerUI pointer
    // for this name. A null control detaches the row.
    m_pOwner = pOwner ? static_cast<IListOwnerUI*>(pOwner->GetInterface(L"IListOwner")) : nullptr;
}
template <class Base> bool CListItemImpl<Base>::IsSelected() const {
    return m_bSelected;
}

template <class Base> bool CListItemImpl<Base>::Select(bool bSelect) {
    // A disabled row refuses every change, deselection too. Asking for the state it already has
    // succeeds without a repaint.
    if (!this->IsEnabled())
        return false;
    if (bSelect == m_bSelected)
        return true;
    m_bSelected = bSelect;
    this->Invalidate();
    return true;
}

template <class Base> bool CListItemImpl<Base>::IsExpanded() const {
    return false;
}
template <class Base> bool CListItemImpl<Base>::Expand(bool) {
    return false;
}

template <class Base> bool CListItemImpl<Base>::Activate() {
    if (!Base::Activate())
        return false;
    if (this->m_pManager != nullptr)
        this->m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    return true;
}

template <class Base> void CListItemImpl<Base>::SetVisible(bool bVisible) {
    Base::SetVisible(bVisible);
    if (!this->IsVisible() && m_bSelected) {
        // The flag is cleared before the owner is told, so an owner that answers with
        // Select(false) on this row finds nothing left to change.
        m_bSelected = false;
        if (m_pOwner != nullptr)
            m_pOwner->SelectItem(-1);
    }
}

template <class Base> void CListItemImpl<Base>::SetEnabled(bool bEnable) {
    Base::SetEnabled(bEnable);
    // Drops the hover bit, or the disabled row would keep its hot colour until the mouse left it.
    if (!this->IsEnabled())
        m_uButtonState = 0;
}

template <class Base> void CListItemImpl<Base>::DoEvent(TEventUI& event) {
    // A row that takes no mouse input passes mouse events on whole, so it neither selects nor
    // activates.
    if (!this->IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pOwner != nullptr)
            m_pOwner->DoEvent(event);
        else
            Base::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_DBLCLICK:
        if (this->IsEnabled()) {
            Activate();
            this->Invalidate();
        }
        return;
    case UIEVENT_KEYDOWN:
        if (this->IsEnabled() && event.chKey == VK_RETURN) {
            Activate();
            this->Invalidate();
            return;
        }
        // Keys other than Return leave the switch here and reach the owner.
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
        if (this->IsEnabled()) {
            // The click is announced before the owner selects the row, so its handler still finds
            // the former selection.
            if (this->m_pManager != nullptr)
                this->m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
            if (m_pOwner != nullptr)
                m_pOwner->SelectItem(m_iIndex, true);
            this->Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        return;
    case UIEVENT_MOUSEENTER:
        if (this->IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            this->Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        if (m_uButtonState & UISTATE_HOT) {
            m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
            this->Invalidate();
        }
        return;
    default:
        break;
    }
    if (m_pOwner != nullptr)
        m_pOwner->DoEvent(event);
    else
        Base::DoEvent(event);
}

// The member bodies live in this source file, so a row over another Base needs a line of its own
// here or it will not link.
template class CListItemImpl<CControlUI>;
template class CListItemImpl<CHorizontalLayoutUI>;
