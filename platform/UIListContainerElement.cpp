/*
 * Implements a list row that keeps its own selected flag and hot bit but leaves the choice of the
 * selected row to its owner. A mouse press notifies an item click and asks the owner to select the
 * row's index; the flag itself changes in Select, or is cleared when the row is hidden. Events the
 * row does not consume go to the owner, or to the base layout when there is none. Painting picks
 * the background from the flag and the hot bit.
 */
#include "platform/UIListContainerElement.h"

#include <cwchar>

#include "platform/UIPaintManager.h"

LPCTSTR CListContainerElementUI::GetClass() const { return L"ListContainerElementUI"; }

LPVOID CListContainerElementUI::GetInterface(LPCTSTR pstrName) {
  // The cast matters: the IListItemUI base lies at its own address within the row, and a void
  // pointer cannot be adjusted afterwards.
  if (std::wcscmp(pstrName, L"ListItem") == 0) return static_cast<IListItemUI*>(this);
  if (std::wcscmp(pstrName, L"ListContainerElement") == 0) return static_cast<CListContainerElementUI*>(this);
  return CHorizontalLayoutUI::GetInterface(pstrName);
}

UINT CListContainerElementUI::GetControlFlags() const { return 1u; }
int CListContainerElementUI::GetIndex() const { return m_iIndex; }
void CListContainerElementUI::SetIndex(int iIndex) { m_iIndex = iIndex; }
IListOwnerUI* CListContainerElementUI::GetOwner() { return m_pOwner; }
void CListContainerElementUI::SetOwner(CControlUI* pOwner) {
  m_pOwner = pOwner ? static_cast<IListOwnerUI*>(pOwner->GetInterface(L"IListOwner")) : nullptr;
}
bool CListContainerElementUI::IsSelected() const { return m_bSelected; }

bool CListContainerElementUI::Select(bool bSelect) {
  // A disabled row refuses deselection too. Asking for the state the row already has succeeds
  // without a repaint.
  if (!IsEnabled()) return false;
  if (bSelect == m_bSelected) return true;
  m_bSelected = bSelect;
  Invalidate();
  return true;
}

bool CListContainerElementUI::IsExpanded() const { return false; }
bool CListContainerElementUI::Expand(bool) { return false; }

bool CListContainerElementUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
  return true;
}

void CListContainerElementUI::SetVisible(bool bVisible) {
  CHorizontalLayoutUI::SetVisible(bVisible);
  // A hidden row gives up its selection. The flag is cleared first, so a Select(false) that comes
  // back during SelectItem finds nothing to change.
  if (!IsVisible() && m_bSelected) {
    m_bSelected = false;
    if (m_pOwner != nullptr) m_pOwner->SelectItem(-1);
  }
}

void CListContainerElementUI::SetEnabled(bool bEnable) {
  CHorizontalLayoutUI::SetEnabled(bEnable);
  // Without this, a row disabled under the mouse would go on painting as hot until the mouse left
  // it.
  if (!IsEnabled()) m_uButtonState = 0;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
    else CHorizontalLayoutUI::DoEvent(event);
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
      // Other keys, and Return on a disabled row, go on to the owner below.
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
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
      if (m_uButtonState & UISTATE_HOT) {
        m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
        Invalidate();
      }
      return;
    default: break;
  }
  if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
  else CHorizontalLayoutUI::DoEvent(event);
}

void CListContainerElementUI::PaintBkColor(HDC hDC) {
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  DWORD color = m_dwBackColor;
  if (info != nullptr) {
    // Selected comes before hot, and a colour of 0 counts as not set: a selected row under the
    // mouse takes the hot colour if the list has no selected one, and failing both its own back
    // colour.
    if (m_bSelected && info->dwSelectedBkColor != 0) color = info->dwSelectedBkColor;
    else if ((m_uButtonState & UISTATE_HOT) && info->dwHotBkColor != 0) color = info->dwHotBkColor;
  }
  if (color != 0) CRenderEngine::DrawColor(hDC, m_rcItem, color);
}
