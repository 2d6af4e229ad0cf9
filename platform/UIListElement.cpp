/*
 * Gives a plain control the behaviour of a list row. Input handling changes the state bits and
 * asks for a repaint, while selection takes a round trip: a press calls the owner's SelectItem
 * with the row's index, and the row's flag is set through Select. Without an owner a press still
 * sends its notification but selects nothing, and unconsumed events fall back to the base control.
 */
#include "platform/UIListElement.h"

#include <cwchar>

#include "platform/UIPaintManager.h"

LPCTSTR CListElementUI::GetClass() const { return L"ListElementUI"; }

LPVOID CListElementUI::GetInterface(LPCTSTR pstrName) {
  // Callers get an untyped pointer, so it has to point at the base they asked for, not at the
  // start of the row.
  if (std::wcscmp(pstrName, L"ListItem") == 0) return static_cast<IListItemUI*>(this);
  if (std::wcscmp(pstrName, L"ListElement") == 0) return static_cast<CListElementUI*>(this);
  return CControlUI::GetInterface(pstrName);
}

UINT CListElementUI::GetControlFlags() const { return 1u; }
int CListElementUI::GetIndex() const { return m_iIndex; }
void CListElementUI::SetIndex(int iIndex) { m_iIndex = iIndex; }
IListOwnerUI* CListElementUI::GetOwner() { return m_pOwner; }
void CListElementUI::SetOwner(CControlUI* pOwner) {
  // The cast relies on the control answering this name with a pointer to its IListOwnerUI base.
  m_pOwner = pOwner ? static_cast<IListOwnerUI*>(pOwner->GetInterface(L"IListOwner")) : nullptr;
}
bool CListElementUI::IsSelected() const { return m_bSelected; }

bool CListElementUI::Select(bool bSelect) {
  if (!IsEnabled()) return false;
  if (bSelect == m_bSelected) return true;
  m_bSelected = bSelect;
  Invalidate();
  return true;
}

bool CListElementUI::IsExpanded() const { return false; }
bool CListElementUI::Expand(bool) { return false; }

bool CListElementUI::Activate() {
  // The base control can refuse the activation, and then no notification is sent.
  if (!CControlUI::Activate()) return false;
  if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
  return true;
}

void CListElementUI::SetVisible(bool bVisible) {
  CControlUI::SetVisible(bVisible);
  // IsVisible is asked again rather than bVisible trusted, so the row's resulting state decides
  // whether the selection is dropped.
  if (!IsVisible() && m_bSelected) {
    m_bSelected = false;
    if (m_pOwner != nullptr) m_pOwner->SelectItem(-1);
  }
}

void CListElementUI::SetEnabled(bool bEnable) {
  CControlUI::SetEnabled(bEnable);
  if (!IsEnabled()) m_uButtonState = 0;
}

void CListElementUI::DoEvent(TEventUI& event) {
  // With mouse input off, mouse events skip the row's own handling; both bounds are exclusive.
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
    else CControlUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_DBLCLICK:
      if (IsEnabled()) {
        Activate();
        Invalidate();
      }
      return;
    case UIEVENT_KEYDOWN:
      if (IsEnabled() && event.chKey == VK_RETURN) {
        Activate();
        Invalidate();
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
      // The return below is taken either way, so a press on a disabled row is swallowed and does
      // not reach the owner.
      if (IsEnabled()) {
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
        if (m_pOwner != nullptr) m_pOwner->SelectItem(m_iIndex, true);
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP: return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      // Not tied to IsEnabled, unlike the entry case, so a hot bit can be cleared in either state.
      if (m_uButtonState & UISTATE_HOT) {
        m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
        Invalidate();
      }
      return;
    default: break;
  }
  if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
  else CControlUI::DoEvent(event);
}
