/*
 * Keeps a combo's rows, its current index and its open state. Keys, the wheel and the popup's rows
 * all choose through SelectItem, which closes the list, moves the selected mark and sends the
 * notification. m_bDropped is the open state and m_pDropWindow the popup that may go with it;
 * combo and popup point at each other, so whichever goes first must tell the other, through
 * CloseDropWindow or DropWindowGone. Inserting or removing rows shifts m_iCurSel so that it stays
 * on the same row, and then renumbers them.
 */
#include "platform/ui/UICombo.h"

#include <cwchar>

#include "platform/ui/UIComboDrop.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/WindowHost.h"

CComboUI::CComboUI() {}

// The popup lives on until its posted close message is handled, so it must be made to forget this
// combo before the combo goes.
CComboUI::~CComboUI() {
    CloseDropWindow();
}

void CComboUI::CloseDropWindow() {
    if (m_pDropWindow == nullptr)
        return;
    CComboDropWnd* window = m_pDropWindow;
    // Cleared before Dismiss, so that a call coming back here while the window hides finds nothing
    // left to close.
    m_pDropWindow = nullptr;
    window->Dismiss();
}

CComboDropWnd* CComboUI::GetDropWindow() const {
    return m_pDropWindow;
}

void CComboUI::IgnoreNextPress() {
    m_bIgnoreNextPress = true;
}

void CComboUI::DropWindowGone(CComboDropWnd* window) {
    // The comparison keeps a late report from an earlier window from closing the state of a newer
    // one.
    if (m_pDropWindow == window) {
        m_pDropWindow = nullptr;
        m_bDropped = false;
    }
}

LPCTSTR CComboUI::GetClass() const {
    return L"ComboUI";
}

LPVOID CComboUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Combo") == 0)
        return static_cast<CComboUI*>(this);
    // IListOwnerUI is a second base class, so its address can differ from that of the combo. The
    // cast must happen here, since a caller holding a void pointer cannot adjust it.
    if (std::wcscmp(pstrName, L"IListOwner") == 0)
        return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CComboUI::GetControlFlags() const {
    return 1u;
}

CDuiString CComboUI::GetText() const {
    if (m_iCurSel < 0)
        return m_sText;
    CControlUI* item = GetItemAt(m_iCurSel);
    return item ? item->GetText() : m_sText;
}

bool CComboUI::Add(CControlUI* pControl) {
    return AddAt(pControl, GetCount());
}

bool CComboUI::AddAt(CControlUI* pControl, int iIndex) {
    if (!CContainerUI::AddAt(pControl, iIndex))
        return false;
    // A child that is not a list item is still added, but it gets no owner or index, and
    // SelectItem refuses it.
    if (auto item = static_cast<IListItemUI*>(pControl->GetInterface(L"ListItem")))
        item->SetOwner(this);
    // A row inserted at or before the current one pushes it down: with 2 current, inserting at 1
    // makes it 3, while appending at 3 leaves it at 2.
    if (m_iCurSel >= iIndex)
        ++m_iCurSel;
    Reindex();
    return true;
}

bool CComboUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    int index = GetItemIndex(pControl);
    return index >= 0 && RemoveAt(index, bDoNotDestroy);
}

bool CComboUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    if (!CContainerUI::RemoveAt(iIndex, bDoNotDestroy))
        return false;
    // Removing the current row clears the selection without a notification; removing an earlier
    // one moves the index up, so 3 becomes 2 when row 1 goes.
    if (iIndex == m_iCurSel)
        m_iCurSel = -1;
    else if (iIndex < m_iCurSel)
        --m_iCurSel;
    Reindex();
    return true;
}

void CComboUI::RemoveAll() {
    // The popup's rows are copies that choose by index, so it is closed before the rows those
    // indexes refer to are removed.
    CloseDropWindow();
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

// A row carries its own index and is chosen by it, so the numbers must match the positions again
// after each insertion or removal.
void CComboUI::Reindex() {
    for (int i = 0; i < GetCount(); ++i)
        if (auto item = static_cast<IListItemUI*>(GetItemAt(i)->GetInterface(L"ListItem")))
            item->SetIndex(i);
}

TListInfoUI* CComboUI::GetListInfo() {
    return &m_ListInfo;
}
int CComboUI::GetCurSel() const {
    return m_iCurSel;
}

bool CComboUI::SelectItem(int iIndex, bool bTakeFocus) {
    return SelectItem(iIndex, bTakeFocus, true);
}

// Closes the list whatever the outcome. Choosing the current index again returns true and sends
// nothing; a refused row returns false and changes no selection; an index outside the rows clears
// the selection, returns false and sends nothing. The focus argument is ignored.
bool CComboUI::SelectItem(int iIndex, bool, bool bTriggerEvent) {
    m_bDropped = false;
    CloseDropWindow();
    if (iIndex == m_iCurSel)
        return true;
    IListItemUI* item = nullptr;
    if (iIndex >= 0 && iIndex < GetCount()) {
        item = static_cast<IListItemUI*>(GetItemAt(iIndex)->GetInterface(L"ListItem"));
        // A row that cannot be chosen leaves the selection as it was.
        if (item == nullptr || !GetItemAt(iIndex)->IsEnabled())
            return false;
    }
    // Kept for the notification: going from row 1 to row 3 sends 3 and 1, and a first choice sends
    // -1 as the previous index.
    int old = m_iCurSel;
    if (m_iCurSel >= 0)
        if (auto current = static_cast<IListItemUI*>(GetItemAt(m_iCurSel)->GetInterface(L"ListItem")))
            current->Select(false);
    if (item == nullptr) {  // an index outside the rows clears the selection
        m_iCurSel = -1;
        Invalidate();
        return false;
    }
    item->Select(true);
    m_iCurSel = iIndex;
    Invalidate();
    if (bTriggerEvent && m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(old));
    return true;
}

// With nothing selected, a step down gives -1 + 1 = 0, the first row, while a step up gives -2 and
// is dropped. A disabled neighbour is refused by SelectItem, so the choice stays where it is.
void CComboUI::SelectNeighbour(int step) {
    int target = m_iCurSel + step;
    if (target < 0 || target >= GetCount())
        return;  // the ends keep the selection
    // An open list stays open and follows.
    CComboDropWnd* window = m_pDropWindow;
    const bool dropped = m_bDropped;
    // SelectItem would dismiss the window if it saw it, so the pointer is taken away for the call;
    // it and the dropped state are put back afterwards.
    m_pDropWindow = nullptr;
    SelectItem(target, false);
    m_pDropWindow = window;
    m_bDropped = dropped;
    if (m_pDropWindow != nullptr)
        m_pDropWindow->FollowSelection();
}

// Using an open combo again repeats both notifications but opens no second window. If the owner
// refills the rows through RemoveAll on the first one, the old popup is closed there and a new one
// is opened below.
bool CComboUI::Activate() {
    if (!CControlUI::Activate())
        return false;
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_PREDROPDOWN);
    // Set before the second notification, so that a CloseDrop made in answer to it is seen below
    // and keeps the window from opening.
    m_bDropped = true;
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
    // On a desktop the list is a window of its own; the owner may have closed it meanwhile.
    if (m_bDropped && m_pDropWindow == nullptr && m_pManager != nullptr && ardenix::WindowHost() != nullptr)
        m_pDropWindow = CComboDropWnd::Open(this);
    Invalidate();
    return true;
}

bool CComboUI::IsDropped() const {
    return m_bDropped;
}
void CComboUI::CloseDrop() {
    m_bDropped = false;
    CloseDropWindow();
}

SIZE CComboUI::GetDropBoxSize() const {
    return m_szDropBox;
}
void CComboUI::SetDropBoxSize(SIZE szDropBox) {
    m_szDropBox = szDropBox;
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // The items live in the drop list, not over the combo.
    CControlUI::SetPos(rc, bNeedInvalidate);
    for (int i = 0; i < GetCount(); ++i)
        GetItemAt(i)->SetPos(RECT{}, false);
}

void CComboUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CContainerUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        // Losing the focus closes the list, which is why the popup must be shown without
        // activating it.
        if (event.Type == UIEVENT_KILLFOCUS)
            CloseDrop();
        CControlUI::DoEvent(event);
        return;
    case UIEVENT_BUTTONDOWN:
        // The popup hears of an outside press first, closes, and sets this flag if the press was
        // on the combo. Without it the same press would open the list again. It is used up by one
        // press.
        if (m_bIgnoreNextPress) {
            m_bIgnoreNextPress = false;  // the press closed the open list
            return;
        }
        if (IsEnabled()) {
            Activate();
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        }
        return;
    case UIEVENT_BUTTONUP:
        m_uButtonState &= ~static_cast<UINT>(UISTATE_PUSHED | UISTATE_CAPTURED);
        Invalidate();
        return;
    case UIEVENT_KEYDOWN:
        // Return and Escape are taken only while the list is open; otherwise they go on to the
        // base class.
        if (m_bDropped && (event.chKey == VK_RETURN || event.chKey == VK_ESCAPE)) {
            CloseDrop();
            Invalidate();
            return;
        }
        if (event.chKey == VK_UP) {
            SelectNeighbour(-1);
            return;
        }
        if (event.chKey == VK_DOWN) {
            SelectNeighbour(1);
            return;
        }
        break;
    case UIEVENT_SCROLLWHEEL:
        // Any low word other than SB_LINEUP counts as a step down.
        SelectNeighbour(LOWORD(event.wParam) == SB_LINEUP ? -1 : 1);
        return;
    case UIEVENT_MOUSEENTER:
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
        return;
    case UIEVENT_MOUSELEAVE:
        m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
        Invalidate();
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    CControlUI::DoPaint(hDC, rcPaint);
    CDuiString text = GetText();
    if (text.IsEmpty())
        return;
    CPaintLog* log = CPaintLog::FromDC(hDC);
    // The log's current control is saved and put back after the text, so that painting around this
    // combo carries on under the control it had before.
    CControlUI* outer = log ? log->current : nullptr;
    if (log)
        log->current = this;
    RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
            m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    // The combo's own colour wins, then the manager's default; 0 is left only when there is no
    // manager.
    DWORD color = m_dwTextColor != 0 ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0);
    CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, m_ListInfo.nFont, DT_SINGLELINE | DT_VCENTER);
    if (log)
        log->current = outer;
}

// The item attributes go into m_ListInfo, which the popup's rows read through GetListInfo. The
// item font also draws the combo's own text.
void CComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"textpadding")
        m_rcTextPadding = UIAttr::ParseRect(pstrValue);
    else if (name == L"textcolor")
        m_dwTextColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"dropboxsize")
        SetDropBoxSize(UIAttr::ParseSize(pstrValue));
    else if (name == L"itemfont")
        m_ListInfo.nFont = UIAttr::ParseInt(pstrValue);
    else if (name == L"itemtextcolor")
        m_ListInfo.dwTextColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemselectedbkcolor")
        m_ListInfo.dwSelectedBkColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemhotbkcolor")
        m_ListInfo.dwHotBkColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemselectedtextcolor")
        m_ListInfo.dwSelectedTextColor = UIAttr::ParseColor(pstrValue);
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}
