/*
 * Keeps the set of selected rows in step with clicks, check boxes and a dragged rectangle, and
 * eases wheel scrolling. Clicks arrive from the rows and pass through SelectAndNotify, which
 * empties the set before adding one row; boxes and the rectangle change single rows through
 * SelectMultiItem. Mouse moves only record the rectangle and ask for a repaint, and DoPaint then
 * picks the rows under it. The wheel sets a speed and a number of steps, which the timer uses up.
 */
#include "foundation/controls/CFileListUI.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "foundation/controls/CFileListItemUI.h"
#include "platform/ui/UIListHeaderItem.h"
#include "platform/ui/UIPaintManager.h"

namespace {
constexpr DWORD kHeaderTextColor = 0xCCCCCC;
constexpr DWORD kSelectRectColor = 0x25000000;  // black with alpha 0x25
constexpr int kDefaultColumnWidth = 100;
// Pixels a unit of the wheel's speed moves: one notch from rest (deltas 6+5+3+2+2+1) runs about
// three rows of 24, as a wheel notch moves a list on Windows.
constexpr int kWheelPixelsPerUnit = 4;

// Rectangles that only touch do not count: one ending at x 10 misses one starting at 10. A
// rectangle of no width still counts when it lies strictly inside the other, so a straight
// vertical drag selects rows.
bool Intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The speed still left, falling with the square of the remaining steps: speed 8 with 9 of 10 steps
// left gives 6.48, cut to 6. A total of 0 means no scroll is running and would otherwise divide by
// zero.
int RestOfScroll(int speed, unsigned left, unsigned total) {
    if (total == 0)
        return 0;
    double ratio = static_cast<double>(left) / static_cast<double>(total);
    return static_cast<int>(std::trunc(speed * ratio * ratio));
}
}  // namespace

CFileListUI::CFileListUI() {}

LPCTSTR CFileListUI::GetClass() const {
    return L"FileList";
}

LPVOID CFileListUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"FileList") == 0)
        return static_cast<CFileListUI*>(this);
    if (std::wcscmp(pstrName, L"IList") == 0 || std::wcscmp(pstrName, L"IListOwner") == 0)
        return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

int CFileListUI::InsertColumn(int index, LPCTSTR text, UINT flags, int width) {
    CListHeaderUI* header = GetHeader();
    if (header == nullptr)
        return -1;
    auto column = new CListHeaderItemUI;
    column->SetText(text);
    // Only the bit of value 2 in flags matters: it centres the text, and without it the text is
    // left-aligned.
    column->SetTextStyle(DT_SINGLELINE | DT_VCENTER | ((flags & 2) ? DT_CENTER : DT_LEFT));
    column->SetSepWidth(1);
    column->SetTextColor(kHeaderTextColor);
    column->SetSepImage(L"common/list_header_sep.png");
    column->SetFixedWidth(width < 1 ? kDefaultColumnWidth : width);
    // A refused column has no owner, so it is deleted here.
    if (!header->AddAt(column, index)) {
        delete column;
        return -1;
    }
    return index;
}

CFileListItemUI* CFileListUI::GetListItemAt(int index) const {
    CControlUI* control = GetItemAt(index);
    // A child that is not a row of this kind gives null, so callers can walk mixed children.
    return control ? static_cast<CFileListItemUI*>(control->GetInterface(L"FileListItem")) : nullptr;
}

int CFileListUI::GetSelectedCount() const {
    return static_cast<int>(m_aSelItems.size());
}

CFileListItemUI* CFileListUI::GetSelectedItemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_aSelItems.size()))
        return nullptr;
    return m_aSelItems[static_cast<size_t>(index)];
}

// Brings row and array to the same state. The result is that of the row's Select and can be false
// even though the row changed.
bool CFileListUI::SelectMultiItem(CFileListItemUI* row, bool select) {
    if (row == nullptr)
        return false;
    bool result = row->Select(select);
    auto it = std::find(m_aSelItems.begin(), m_aSelItems.end(), row);
    if (select) {
        // Asks the row itself, because Select also returns false when the box was already right. A
        // disabled row that refused stays out, and a row already listed is not added twice.
        if (it == m_aSelItems.end() && row->IsSelected())
            m_aSelItems.push_back(row);
    } else if (it != m_aSelItems.end()) {
        // The row leaves the array even if it refused the change, as a disabled one does. When the
        // last one goes, no row is current.
        m_aSelItems.erase(it);
        if (m_aSelItems.empty())
            m_iCurSel = -1;
    }
    return result;
}

void CFileListUI::SelectAllItems(bool select) {
    if (select)
        return;
    for (CFileListItemUI* row : m_aSelItems)
        row->Select(false);
    m_aSelItems.clear();
}

bool CFileListUI::SelectAndNotify(int iIndex, bool bTakeFocus, LPCTSTR notification) {
    // Read before the loop, because emptying the array resets m_iCurSel to -1 and the notification
    // reports the old index.
    int previous = m_iCurSel;
    while (!m_aSelItems.empty()) {
        size_t before = m_aSelItems.size();
        SelectMultiItem(m_aSelItems.front(), false);
        // Each pass must shorten the array, or the loop would not end.
        if (m_aSelItems.size() == before)
            m_aSelItems.erase(m_aSelItems.begin());
    }
    // A negative index just clears the selection, with no notification; the drag and the click on
    // the list itself use -1 for this.
    if (iIndex < 0)
        return false;
    CFileListItemUI* row = GetListItemAt(iIndex);
    if (row == nullptr)
        return false;
    // Has to follow the clearing loop, which would reset it.
    m_iCurSel = iIndex;
    SelectMultiItem(row, true);
    EnsureVisible(iIndex);
    if (bTakeFocus)
        row->SetFocus();
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, notification, static_cast<WPARAM>(iIndex), static_cast<LPARAM>(previous));
    return true;
}

bool CFileListUI::SelectItem(int iIndex, bool bTakeFocus) {
    return SelectAndNotify(iIndex, bTakeFocus, DUI_MSGTYPE_ITEMSELECT);
}

bool CFileListUI::DbClickItem(int iIndex, bool bTakeFocus) {
    return SelectAndNotify(iIndex, bTakeFocus, DUI_MSGTYPE_ITEMDBCLICK);
}

// With rows 2, 3 and 5 selected, a right click on 3 keeps all three and makes 3 current; on 7 it
// leaves only 7. A menu can so act on the whole selection.
bool CFileListUI::RightClickItem(int iIndex, bool bTakeFocus) {
    CFileListItemUI* row = GetListItemAt(iIndex);
    if (row == nullptr)
        return false;
    if (std::find(m_aSelItems.begin(), m_aSelItems.end(), row) == m_aSelItems.end())
        SelectItem(iIndex, bTakeFocus);
    m_iCurSel = iIndex;
    return true;
}

void CFileListUI::RemoveAll() {
    m_iCurSel = -1;
    // The array holds bare pointers, so it is emptied before the base class removes the rows.
    m_aSelItems.clear();
    CListUI::RemoveAll();
}

bool CFileListUI::OnCheckBoxNotify(void* param) {
    auto msg = static_cast<TNotifyUI*>(param);
    if (msg == nullptr || !IsEnabled() || msg->sType != DUI_MSGTYPE_SELECTCHANGED)
        return true;
    auto checkBox = static_cast<COptionUI*>(msg->pSender);
    // The box sits in a cell and the cell in the row, so the row is two parents up; another
    // nesting is turned down by the class name check.
    CControlUI* cell = checkBox ? checkBox->GetParent() : nullptr;
    CControlUI* control = cell ? cell->GetParent() : nullptr;
    if (control == nullptr || std::wcscmp(control->GetClass(), L"FileListItem") != 0)
        return false;
    auto row = static_cast<CFileListItemUI*>(control);
    // When the row set the box itself the two already agree, and stopping here keeps them from
    // calling each other in turn.
    if (checkBox->IsSelected() != row->IsSelected())
        SelectMultiItem(row, checkBox->IsSelected());
    return true;
}

// Puts the corners in order whichever way the mouse went: from (50,80) to (20,100) gives left 20,
// top 80, right 50, bottom 100.
RECT CFileListUI::DragRect() const {
    return RECT{std::min(m_ptDragStart.x, m_ptDragCurrent.x), std::min(m_ptDragStart.y, m_ptDragCurrent.y),
                std::max(m_ptDragStart.x, m_ptDragCurrent.x), std::max(m_ptDragStart.y, m_ptDragCurrent.y)};
}

void CFileListUI::DoEvent(TEventUI& event) {
    // With the mouse switched off, mouse events go to the parent instead.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CVerticalLayoutUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        if (!IsEnabled())
            break;
        m_ptDragStart = event.ptMouse;
        // Only marks the button as held; the drag begins with the first move, so a press and
        // release without one counts as a click.
        m_uState |= kStateButtonHeld;
        return;
    case UIEVENT_MOUSEMOVE: {
        if (!IsEnabled() || !(m_uState & kStateButtonHeld))
            break;
        // The first move clears the old selection; later moves leave the rows to DoPaint.
        if (!(m_uState & kStateDragging))
            SelectItem(-1, false);
        m_uState |= kStateDragging;
        m_ptDragCurrent = event.ptMouse;
        RECT rect = DragRect();
        if (m_pSelectRect == nullptr) {
            m_pSelectRect = new CControlUI;
            m_pSelectRect->SetFloat(true);
            m_pSelectRect->SetBkColor(kSelectRectColor);
            // Beside the body, not in it, so that row indexes stay the rows'.
            CVerticalLayoutUI::AddAt(m_pSelectRect, CVerticalLayoutUI::GetCount());
        }
        // The fixed position is relative to the list, while SetPos below takes window coordinates:
        // a rectangle at x 130 in a list at 100 gets 30.
        m_pSelectRect->SetFixedXY(SIZE{rect.left - m_rcItem.left, rect.top - m_rcItem.top});
        m_pSelectRect->SetFixedWidth(rect.right - rect.left);
        m_pSelectRect->SetFixedHeight(rect.bottom - rect.top);
        m_pSelectRect->SetPos(rect);
        // The repaint does more than draw the rectangle: DoPaint selects the rows under it.
        Invalidate();
        return;
    }
    case UIEVENT_BUTTONUP:
        if (!IsEnabled())
            break;
        if (!(m_uState & kStateDragging)) {
            SelectItem(-1, false);
            if (m_pManager != nullptr)
                m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
        }
        m_uState &= ~(kStateButtonHeld | kStateDragging);
        // The point (0,0) tells DoPaint that there is no rectangle yet, so the next press selects
        // nothing until the mouse moves.
        m_ptDragCurrent = POINT{0, 0};
        if (m_pSelectRect != nullptr) {
            CControlUI* rect = m_pSelectRect;
            // Cleared before the removal, so the member does not point at a removed control and
            // the next drag makes a new one.
            m_pSelectRect = nullptr;
            CVerticalLayoutUI::RemoveAt(CVerticalLayoutUI::GetItemIndex(rect));
        }
        return;
    case UIEVENT_SCROLLWHEEL: {
        SetFocus();
        // What is left of the running scroll is carried over, so quick notches add up. At speed 8
        // with 8 of 10 steps left the rest is 5; another notch up gives 13, a notch down gives 5 -
        // 12 = -7. Turning round uses 12 instead of 8 to overcome the old motion.
        int rest = RestOfScroll(m_nScrollSpeed, m_nStepsLeft, m_nTotalSteps);
        if (LOWORD(event.wParam) == SB_LINEUP)
            m_nScrollSpeed = m_nScrollSpeed >= 0 ? rest + 8 : rest + 12;
        else
            m_nScrollSpeed = m_nScrollSpeed <= 0 ? rest - 8 : rest - 12;
        m_nScrollSpeed = std::clamp(m_nScrollSpeed, -100, 100);
        // Faster scrolls last longer: speed 8 gives 2 * 5 = 10 steps, and the limit of 100 gives
        // 50.
        m_nTotalSteps = static_cast<unsigned>(std::trunc(std::sqrt(std::abs(m_nScrollSpeed)))) * 5;
        m_nStepsLeft = m_nTotalSteps;
        if (m_pManager != nullptr)
            m_pManager->SetTimer(this, kWheelTimer, kWheelPeriod);
        return;
    }
    case UIEVENT_TIMER:
        if (event.wParam != kWheelTimer)
            break;
        if (m_nStepsLeft > 0) {
            --m_nStepsLeft;
            int delta = RestOfScroll(m_nScrollSpeed, m_nStepsLeft, m_nTotalSteps);
            SIZE pos = GetScrollPos();
            SIZE range = GetScrollRange();
            // A positive delta moves up, towards 0. At either end of the range, or once the delta
            // is cut to 0, the scroll stops early; speed 8 stops with 3 steps left.
            if ((delta > 0 && pos.cy != 0) || (delta < 0 && pos.cy < range.cy)) {
                SetScrollPos(SIZE{pos.cx, pos.cy - delta * kWheelPixelsPerUnit});
                return;
            }
        }
        // All three return to rest together, so the next notch starts with no remainder, and the
        // timer ends.
        m_nScrollSpeed = 0;
        m_nTotalSteps = 0;
        m_nStepsLeft = 0;
        if (m_pManager != nullptr)
            m_pManager->KillTimer(this, kWheelTimer);
        return;
    default:
        break;
    }
    CListUI::DoEvent(event);
}

void CFileListUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    CListUI::DoPaint(hDC, rcPaint);
    // Runs after the base class has painted, and only while a drag has a current point.
    if (!(m_uState & kStateButtonHeld) || (m_ptDragCurrent.x == 0 && m_ptDragCurrent.y == 0))
        return;
    RECT rect = DragRect();
    int previous = m_iCurSel;
    // Starts at the first row in view: a scroll of 60 pixels gives row 2, which covers 48 to 72.
    // This relies on rows of kRowHeight.
    for (int i = GetScrollPos().cy / kRowHeight; i < GetCount(); ++i) {
        CFileListItemUI* row = GetListItemAt(i);
        if (row == nullptr || !row->IsEnabled() || !row->IsVisible())
            continue;
        const RECT& pos = row->GetPos();
        // Rows run downwards, so the first one outside the list ends the walk.
        if (!Intersects(pos, m_rcItem))
            break;
        // Rows in view but outside the rectangle are deselected, so shrinking it lets them go.
        // Rows scrolled out of view keep their state.
        SelectMultiItem(row, Intersects(pos, rect));
    }
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel),
                               static_cast<LPARAM>(previous));
}
