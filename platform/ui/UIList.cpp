/*
 * Joins a header and a scrolling body into one list whose public item calls mean rows. Those calls
 * go to the body, while the header and body themselves are reached only through calls qualified
 * with CVerticalLayoutUI. Each change of rows renumbers the items behind it, and adding or
 * removing also adjusts m_iCurSel. SetPos places the body first and then the header, which follows
 * the body's sideways scroll and leaves the column edges in m_ListInfo, where rows also find their
 * colours, font and text style.
 */
#include "platform/ui/UIList.h"

#include <algorithm>
#include <cwchar>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIScrollBar.h"

CListUI::CListUI() {
    m_pList = new CListBodyUI(this);
    m_pHeader = new CListHeaderUI;
    // The qualified calls are needed: the list's own AddAt would find this header already in
    // m_pHeader and add nothing, and would try to put the body into itself.
    CVerticalLayoutUI::AddAt(m_pHeader, 0);
    CVerticalLayoutUI::AddAt(m_pList, 1);
    m_ListInfo.rcTextPadding = RECT{};
}

LPCTSTR CListUI::GetClass() const {
    return L"ListUI";
}

// Each name casts to its own type before the pointer turns into LPVOID, because with several base
// classes the addresses can differ. A caller must cast back to exactly the type that belongs to
// the name.
LPVOID CListUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"List") == 0)
        return static_cast<CListUI*>(this);
    if (std::wcscmp(pstrName, L"IList") == 0)
        return static_cast<IListUI*>(this);
    if (std::wcscmp(pstrName, L"IListOwner") == 0)
        return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

UINT CListUI::GetControlFlags() const {
    return 1u;
}

// Indexes count rows, not the list's direct children; the same holds for the other item methods
// below.
CControlUI* CListUI::GetItemAt(int iIndex) const {
    return m_pList->GetItemAt(iIndex);
}
int CListUI::GetItemIndex(CControlUI* pControl) const {
    return m_pList->GetItemIndex(pControl);
}

bool CListUI::SetItemIndex(CControlUI* pControl, int iIndex) {
    // Read before the move, since afterwards the body reports the new place. Moving row 5 to 2
    // changes the indexes 2 to 5, so renumbering starts at the smaller of the two.
    int old = m_pList->GetItemIndex(pControl);
    if (!m_pList->SetItemIndex(pControl, iIndex))
        return false;
    ReindexFrom(std::min(old, iIndex));
    return true;
}

int CListUI::GetCount() const {
    return m_pList->GetCount();
}

bool CListUI::Add(CControlUI* pControl) {
    return AddAt(pControl, GetCount());
}

bool CListUI::AddAt(CControlUI* pControl, int iIndex) {
    if (pControl == nullptr)
        return false;
    if (pControl->GetInterface(L"ListHeader") != nullptr) {
        if (m_pHeader != pControl) {
            // The old header is looked up through m_pHeader, so it has to go before the member is
            // overwritten. The new one goes in at 0, the place the constructor gave the first
            // header.
            CVerticalLayoutUI::RemoveAt(CVerticalLayoutUI::GetItemIndex(m_pHeader));
            m_pHeader = static_cast<CListHeaderUI*>(pControl);
            CVerticalLayoutUI::AddAt(m_pHeader, 0);
        }
        return true;
    }
    if (!m_pList->AddAt(pControl, iIndex))
        return false;
    // A control without the ListItem interface may still be a row; it just gets no owner or index,
    // and SelectItem refuses it.
    if (auto item = static_cast<IListItemUI*>(pControl->GetInterface(L"ListItem"))) {
        item->SetOwner(this);
        item->SetIndex(iIndex);
    }
    ReindexFrom(iIndex + 1);
    // Keeps the selection on the same row: with row 3 selected, an insert at 1 makes it 4. No
    // itemselect is sent, as the selected row has not changed.
    if (m_iCurSel >= iIndex && m_iCurSel != -1)
        ++m_iCurSel;
    return true;
}

bool CListUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    int index = GetItemIndex(pControl);
    // A control that is not a row gives index -1 and is refused before RemoveAt.
    return index >= 0 && RemoveAt(index, bDoNotDestroy);
}

bool CListUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    if (!m_pList->RemoveAt(iIndex, bDoNotDestroy))
        return false;
    ReindexFrom(iIndex);
    // Removing the selected row clears the selection without sending itemselect; removing one
    // above it moves the index down, so 3 becomes 2.
    if (iIndex == m_iCurSel)
        m_iCurSel = -1;
    else if (iIndex < m_iCurSel)
        --m_iCurSel;
    return true;
}

// Empties only the body; the header and its columns stay.
void CListUI::RemoveAll() {
    m_iCurSel = -1;
    m_pList->RemoveAll();
}

void CListUI::ReindexFrom(int iIndex) {
    // A negative start counts as 0. Rows without the ListItem interface are passed over but still
    // use up an index, so an item's index equals its place in the body.
    for (int i = std::max(iIndex, 0); i < m_pList->GetCount(); ++i)
        if (auto item = static_cast<IListItemUI*>(m_pList->GetItemAt(i)->GetInterface(L"ListItem")))
            item->SetIndex(i);
}

CListHeaderUI* CListUI::GetHeader() const {
    return m_pHeader;
}
CContainerUI* CListUI::GetList() const {
    return m_pList;
}
TListInfoUI* CListUI::GetListInfo() {
    return &m_ListInfo;
}
int CListUI::GetCurSel() const {
    return m_iCurSel;
}

// Returns true when the row is selected at the end, also when it already was; in that case nothing
// is scrolled, focused or sent.
bool CListUI::SelectItem(int iIndex, bool bTakeFocus) {
    if (iIndex == m_iCurSel)
        return true;
    int old = m_iCurSel;
    // The old row is released before the new one is checked, so a hidden, disabled, missing or
    // refusing row leaves the list with no selection. A negative index is thus a way to clear it,
    // though the result is then false.
    if (m_iCurSel >= 0) {
        if (auto item = static_cast<IListItemUI*>(GetItemAt(m_iCurSel) ? GetItemAt(m_iCurSel)->GetInterface(L"ListItem")
                                                                       : nullptr))
            item->Select(false);
        m_iCurSel = -1;
    }
    if (iIndex < 0)
        return false;
    CControlUI* control = GetItemAt(iIndex);
    if (control == nullptr || !control->IsVisible() || !control->IsEnabled())
        return false;
    auto item = static_cast<IListItemUI*>(control->GetInterface(L"ListItem"));
    if (item == nullptr || !item->Select(true))
        return false;
    // Set before scrolling, focusing and notifying, so that code called from these steps already
    // sees the new selection.
    m_iCurSel = iIndex;
    EnsureVisible(m_iCurSel);
    if (bTakeFocus)
        control->SetFocus();
    // Sent last, with the new index and the one before it: going from row 2 to 5 sends 5 and 2,
    // and a first selection of row 5 sends 5 and -1.
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(old));
    return true;
}

bool CListUI::EnsureVisible(int iIndex) {
    CControlUI* control = GetItemAt(iIndex);
    if (control == nullptr)
        return false;
    // Rows added or resized since the last layout would have old positions, so a pending layout is
    // brought up to date before any are read.
    if (m_pManager != nullptr)
        m_pManager->UpdateLayout();
    // What the rows show in: the body less a shown sideways bar.
    RECT body = m_pList->GetPos();
    if (CScrollBarUI* bar = m_pList->GetHorizontalScrollBar(); bar != nullptr && bar->IsVisible())
        body.bottom = bar->GetPos().top;
    RECT item = control->GetPos();
    SIZE pos = m_pList->GetScrollPos();
    // Scrolls by just the missing part. With the body at 100 to 300, a row at 290 to 320 adds 20
    // and a row at 80 to 110 takes off 20. The top is tested first, so a row that sticks out at
    // both ends is aligned by its top.
    if (item.top < body.top)
        pos.cy -= body.top - item.top;
    else if (item.bottom > body.bottom)
        pos.cy += item.bottom - body.bottom;
    else
        return true;
    m_pList->SetScrollPos(pos);
    return true;
}

void CListUI::DoEvent(TEventUI& event) {
    // With the mouse disabled, mouse events go to the parent as if the list were not there; other
    // events go on to the switch.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CVerticalLayoutUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    // Goes straight to the control base and skips the handling of the container classes in
    // between.
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        CControlUI::DoEvent(event);
        return;
    case UIEVENT_KEYDOWN:
        if (event.chKey == VK_UP) {
            SelectItem(m_iCurSel - 1, true);
            return;
        }
        // With nothing selected m_iCurSel is -1, so Down picks row 0.
        if (event.chKey == VK_DOWN) {
            SelectItem(m_iCurSel + 1, true);
            return;
        }
        break;
    case UIEVENT_SCROLLWHEEL: {
        // The wheel moves the body, since the list has no scroll offset of its own. Returning here
        // keeps the base class from handling the same turn again.
        const int step = m_pList->GetWheelStepSize();
        SIZE pos = m_pList->GetScrollPos();
        pos.cy += LOWORD(event.wParam) == SB_LINEUP ? -step : step;
        m_pList->SetScrollPos(pos);
        return;
    }
    default:
        break;
    }
    CVerticalLayoutUI::DoEvent(event);
}

// This and the scroll calls below pass to the body, so code that treats the list as a container
// scrolls its rows.
SIZE CListUI::GetScrollPos() const {
    return m_pList->GetScrollPos();
}
SIZE CListUI::GetScrollRange() const {
    return m_pList->GetScrollRange();
}
void CListUI::SetScrollPos(SIZE szPos, bool bMsg) {
    m_pList->SetScrollPos(szPos, bMsg);
}
void CListUI::LineUp() {
    m_pList->LineUp();
}
void CListUI::LineDown() {
    m_pList->LineDown();
}
void CListUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
    m_pList->EnableScrollBar(bEnableVertical, bEnableHorizontal);
}
CScrollBarUI* CListUI::GetVerticalScrollBar() const {
    return m_pList->GetVerticalScrollBar();
}
void CListUI::SetScrollStepSize(int nSize) {
    m_pList->SetScrollStepSize(nSize);
}

void CListUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT area = InsetRect(m_rcItem);
    int headerHeight = 0;
    // A hidden header or one without columns gets height 0 and the body takes the whole area. With
    // the area at 10 to 210 and a header 24 high, the body runs from 34 to 210.
    if (m_pHeader->IsVisible() && m_pHeader->GetCount() > 0)
        headerHeight = m_pHeader->EstimateSize(SIZE{}).cy;
    m_rcHeaderArea = RECT{area.left, area.top, area.right, area.top + headerHeight};
    m_pList->SetPos(RECT{area.left, area.top + headerHeight, area.right, area.bottom}, false);
    for (int i = 0; i < CVerticalLayoutUI::GetCount(); ++i) {
        CControlUI* child = CVerticalLayoutUI::GetItemAt(i);
        if (child != m_pHeader && child != m_pList && child->IsVisible() && child->IsFloat())
            SetFloatPos(i);
    }
    // Has to come after the body's SetPos: placing the body can change its scroll position, which
    // the header's offset is taken from.
    PlaceHeader();
}

int CListUI::GetColumnsWidth() const {
    if (!m_pHeader->IsVisible() || m_pHeader->GetCount() == 0)
        return 0;
    RECT inset = m_pHeader->GetInset();
    int width = inset.left + inset.right;
    int shown = 0;
    for (int i = 0; i < m_pHeader->GetCount(); ++i) {
        CControlUI* column = m_pHeader->GetItemAt(i);
        if (!column->IsVisible() || column->IsFloat())
            continue;
        RECT pad = column->GetPadding();
        // A column without a fixed width counts with its minimum. Two columns of 100 and 60 with a
        // child padding of 2, and no inset or padding, ask for 162.
        width += (column->GetFixedWidth() > 0 ? column->GetFixedWidth() : column->GetMinWidth()) + pad.left + pad.right;
        ++shown;
    }
    return width + std::max(0, shown - 1) * m_pHeader->GetChildPadding();
}

void CListUI::PlaceHeader() {
    const int scrolled = m_pList->GetScrollPos().cx;
    // At least as wide as the area, so narrow columns do not leave the header short. With an area
    // 200 wide, columns asking for 300 and a scroll of 50, the header runs from 50 left of the
    // area to 250 right of its left edge. As it uses only the stored area, this can run without a
    // new layout.
    const int width = std::max<int>(m_rcHeaderArea.right - m_rcHeaderArea.left, GetColumnsWidth());
    m_pHeader->SetPos(RECT{m_rcHeaderArea.left - scrolled, m_rcHeaderArea.top, m_rcHeaderArea.left - scrolled + width,
                           m_rcHeaderArea.bottom},
                      false);
    // Column edges for the rows that draw cells by column.
    m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), 32);
    // Read after the header's SetPos, so the edges include the sideways scroll. Hidden columns
    // keep their slot, which keeps the index equal to the column's place in the header; columns
    // past the first 32 get none.
    for (int i = 0; i < m_ListInfo.nColumns; ++i)
        m_ListInfo.rcColumn[i] = m_pHeader->GetItemAt(i)->GetPos();
    Invalidate();
}

void CListUI::SetItemTextPadding(RECT rc) {
    m_ListInfo.rcTextPadding = rc;
    NeedUpdate();
}
RECT CListUI::GetItemTextPadding() const {
    return m_ListInfo.rcTextPadding;
}
void CListUI::SetItemHotBkColor(DWORD dwBkColor) {
    m_ListInfo.dwHotBkColor = dwBkColor;
    Invalidate();
}
DWORD CListUI::GetItemHotBkColor() const {
    return m_ListInfo.dwHotBkColor;
}

int CListUI::GetItemOffsetFromTop(CControlUI* pControl) const {
    if (pControl == nullptr || m_pList->GetItemIndex(pControl) < 0)
        return 0;
    return pControl->GetPos().top - m_pList->GetPos().top;
}

// Sorts attributes by who uses them: scrolling and row spacing go to the body, the item ones into
// m_ListInfo for the rows to read, and unknown names to the base class.
void CListUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"header")
        m_pHeader->SetVisible(CDuiString(pstrValue) != L"hidden");
    else if (name == L"headerbkimage")
        m_pHeader->SetBkImage(pstrValue);
    else if (name == L"vscrollbar" || name == L"hscrollbar" || name == L"scrollstepsize" || name == L"childpadding")
        m_pList->SetAttribute(pstrName, pstrValue);
    else if (name == L"itemfont")
        m_ListInfo.nFont = UIAttr::ParseInt(pstrValue);
    else if (name == L"itemalign") {
        CDuiString value(pstrValue);
        // Cleared first so that only one alignment remains; DT_LEFT is 0, so a value without
        // "center" or "right" means left.
        m_ListInfo.uTextStyle &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (value.Find(L"center") >= 0)
            m_ListInfo.uTextStyle |= DT_CENTER;
        else if (value.Find(L"right") >= 0)
            m_ListInfo.uTextStyle |= DT_RIGHT;
    } else if (name == L"itemvalign") {
        CDuiString value(pstrValue);
        // DT_TOP is 0 too, so a value without "top" or "bottom" needs its own branch, which
        // centres.
        m_ListInfo.uTextStyle &= ~static_cast<UINT>(DT_TOP | DT_VCENTER | DT_BOTTOM);
        if (value.Find(L"top") >= 0)
            m_ListInfo.uTextStyle |= DT_TOP;
        else if (value.Find(L"bottom") >= 0)
            m_ListInfo.uTextStyle |= DT_BOTTOM;
        else
            m_ListInfo.uTextStyle |= DT_VCENTER;
    } else if (name == L"itemtextpadding")
        m_ListInfo.rcTextPadding = UIAttr::ParseRect(pstrValue);
    else if (name == L"itemtextcolor")
        m_ListInfo.dwTextColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itembkcolor")
        m_ListInfo.dwBkColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemselectedtextcolor")
        m_ListInfo.dwSelectedTextColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemselectedbkcolor")
        m_ListInfo.dwSelectedBkColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemhottextcolor")
        m_ListInfo.dwHotTextColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemhotbkcolor")
        m_ListInfo.dwHotBkColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemdisabledtextcolor")
        m_ListInfo.dwDisabledTextColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemdisabledbkcolor")
        m_ListInfo.dwDisabledBkColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemlinecolor")
        m_ListInfo.dwLineColor = UIAttr::ParseColor(pstrValue);
    else if (name == L"itemalternatebk")
        m_ListInfo.bAlternateBk = UIAttr::ParseBool(pstrValue);
    else if (name == L"itemshowhtml")
        m_ListInfo.bShowHtml = UIAttr::ParseBool(pstrValue);
    else
        CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}
