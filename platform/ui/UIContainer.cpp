/*
 * Holds an ordered list of child controls, lays them out, finds and paints them, and scrolls them
 * when they need more room than the view has. A layout starts in SetPos, which stores the
 * container's rectangle and hands the inset area to PlaceScrolled; that calls the virtual
 * PlaceItems for the content size, takes the bars' room off the view and lets ProcessScrollBar fix
 * range and position. Wheel, line and page moves meet in SetScrollPos, which runs the same layout
 * again with the new offset. Changes to the list only ask for an update, so positions and scroll
 * range are those of the last layout until the next one.
 */
#include "platform/ui/UIContainer.h"

#include <algorithm>
#include <cwchar>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/UIRender.h"
#include "platform/ui/UIScrollBar.h"

CContainerUI::CContainerUI() {}

// The children go while the manager pointer is still set, so that RemoveAll can have the manager
// reap each of them. The bars are not in m_items and need their own delete.
CContainerUI::~CContainerUI() {
    RemoveAll();
    delete m_pVerticalScrollBar;
    delete m_pHorizontalScrollBar;
}

LPCTSTR CContainerUI::GetClass() const {
    return L"ContainerUI";
}

// The casts matter because the class has two bases: the IContainerUI part lies at another address
// than the CControlUI part. A caller has to cast the void pointer back to exactly the type that
// belongs to the name, as FindSubControl does with "Container".
LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"IContainer") == 0)
        return static_cast<IContainerUI*>(this);
    if (std::wcscmp(pstrName, L"Container") == 0)
        return static_cast<CContainerUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
    if (iIndex < 0 || iIndex >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(iIndex)];
}

// Linear search by pointer; -1 when the control is not a direct child. Null gives -1 too, since
// AddAt refuses null.
int CContainerUI::GetItemIndex(CControlUI* pControl) const {
    auto it = std::find(m_items.begin(), m_items.end(), pControl);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// The index is the place the control has after the move. With A, B, C, D, moving A to 2 first
// leaves B, C, D and then gives B, C, A, D. Since the list is one shorter at the insert, the count
// itself is refused as an index.
bool CContainerUI::SetItemIndex(CControlUI* pControl, int iIndex) {
    // The qualified call passes by overrides in derived classes, so the index is one into m_items,
    // which is edited directly below.
    int current = CContainerUI::GetItemIndex(pControl);
    if (current < 0 || iIndex < 0 || iIndex >= static_cast<int>(m_items.size()))
        return false;
    m_items.erase(m_items.begin() + current);
    m_items.insert(m_items.begin() + iIndex, pControl);
    NeedUpdate();
    return true;
}

int CContainerUI::GetCount() const {
    return static_cast<int>(m_items.size());
}

bool CContainerUI::Add(CControlUI* pControl) {
    return AddAt(pControl, static_cast<int>(m_items.size()));
}

// An index equal to the count appends. On true the container owns the control (unless auto-destroy
// is off); on false nothing has changed and the control stays the caller's.
bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
    if (pControl == nullptr || iIndex < 0 || iIndex > static_cast<int>(m_items.size()))
        return false;
    m_items.insert(m_items.begin() + iIndex, pControl);
    // Without a manager only the parent is set and Init is not run; it follows when SetManager
    // later passes a manager down the tree with bInit set.
    if (m_pManager != nullptr)
        m_pManager->InitControls(pControl, this);
    else
        pControl->SetManager(nullptr, this, false);
    // The child takes over the container's effective visibility, so one added to a hidden
    // container is hidden as well, while its own visible flag stays as it was.
    pControl->SetInternVisible(IsVisible());
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    int index = CContainerUI::GetItemIndex(pControl);
    if (index < 0)
        return false;
    return CContainerUI::RemoveAt(index, bDoNotDestroy);
}

// The child is deleted only if both the caller and the auto-destroy setting allow it; otherwise it
// belongs to the caller afterwards. An index out of range gives false through the null from
// GetItemAt.
bool CContainerUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    CControlUI* control = CContainerUI::GetItemAt(iIndex);
    if (control == nullptr)
        return false;
    // Taken out of the list before the manager and the destructor run, so that a handler called
    // from there no longer finds the child here.
    m_items.erase(m_items.begin() + iIndex);
    if (m_pManager != nullptr)
        m_pManager->ReapObjects(control);
    if (!bDoNotDestroy && m_bAutoDestroy)
        delete control;
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll() {
    // The list is moved to a local one first: handlers run by the children's destructors then see
    // an empty container and cannot disturb this loop. The clear makes the emptiness certain, as a
    // moved-from vector is only promised to be valid.
    auto items = std::move(m_items);
    m_items.clear();
    for (CControlUI* control : items) {
        if (m_pManager != nullptr)
            m_pManager->ReapObjects(control);
        if (m_bAutoDestroy)
            delete control;
    }
    // New content starts at the top left. The range and the bars follow at the next layout, in
    // ProcessScrollBar.
    m_szScrollPos = SIZE{};
    NeedUpdate();
}

// Holds for the whole container and counts at the moment of removal: switched off, neither Remove,
// RemoveAll nor the destructor deletes children, and whoever made them must do it.
void CContainerUI::SetAutoDestroy(bool bAuto) {
    m_bAutoDestroy = bAuto;
}

// The inset is stored unscaled and scaled on each read, so SetInset takes unscaled values and
// layout code gets scaled ones. The child padding works the same way.
RECT CContainerUI::GetInset() const {
    return ScaleRect(m_rcInset);
}
void CContainerUI::SetInset(RECT rcInset) {
    m_rcInset = rcInset;
    NeedUpdate();
}
int CContainerUI::GetChildPadding() const {
    return Scale(m_iChildPadding);
}
void CContainerUI::SetChildPadding(int iPadding) {
    m_iChildPadding = iPadding;
    NeedUpdate();
}
bool CContainerUI::IsMouseChildEnabled() const {
    return m_bMouseChildEnabled;
}
void CContainerUI::SetMouseChildEnabled(bool bEnable) {
    m_bMouseChildEnabled = bEnable;
}

// The children get IsVisible() instead of bVisible: if an ancestor hides this container, showing
// it changes only its own flag and the children have to stay hidden.
void CContainerUI::SetVisible(bool bVisible) {
    if (m_bVisible == bVisible)
        return;
    CControlUI::SetVisible(bVisible);
    for (CControlUI* control : m_items)
        control->SetInternVisible(IsVisible());
}

// Carries an ancestor's visibility down the whole tree. A container hidden by its own flag passes
// false on even when the ancestor is shown, because IsVisible needs both flags.
void CContainerUI::SetInternVisible(bool bVisible) {
    CControlUI::SetInternVisible(bVisible);
    for (CControlUI* control : m_items)
        control->SetInternVisible(IsVisible());
}

// The children's own flags stay untouched. A search with UIFIND_ENABLED stops at the disabled
// container, which keeps it from reaching them.
void CContainerUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
}

// Affects the container itself only; the children can still be hit. To shut them out as well, use
// SetMouseChildEnabled.
void CContainerUI::SetMouseEnabled(bool bEnable) {
    CControlUI::SetMouseEnabled(bEnable);
}

// The children come before the container itself, so their Init has run by the time the container's
// own Init does. The bars are passed false for bInit whatever the caller asked for.
void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    for (CControlUI* control : m_items)
        control->SetManager(pManager, this, bInit);
    if (m_pVerticalScrollBar)
        m_pVerticalScrollBar->SetManager(pManager, this, false);
    if (m_pHorizontalScrollBar)
        m_pHorizontalScrollBar->SetManager(pManager, this, false);
    CControlUI::SetManager(pManager, pParent, bInit);
}

// Searches bars, children and the container itself for the first control that Proc accepts; the
// flags set the order and what is skipped. UIFIND_UPDATETEST is not tested here before the
// children are searched, so a child that needs an update is found inside a container that does
// not.
CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if ((uFlags & UIFIND_VISIBLE) && !IsVisible())
        return nullptr;
    if ((uFlags & UIFIND_ENABLED) && !IsEnabled())
        return nullptr;
    if (uFlags & UIFIND_HITTEST) {
        auto pt = static_cast<POINT*>(pData);
        if (pt->x < m_rcItem.left || pt->x >= m_rcItem.right || pt->y < m_rcItem.top || pt->y >= m_rcItem.bottom)
            return nullptr;
        // With mouse children off the container answers for everything inside it, bars included,
        // provided that it takes the mouse itself.
        if (!m_bMouseChildEnabled)
            return m_bMouseEnabled ? Proc(this, pData) : nullptr;
    }
    // The bars lie over the children's edges.
    if (uFlags & UIFIND_HITTEST)
        for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar})
            if (bar != nullptr && bar->IsVisible())
                if (CControlUI* found = bar->FindControl(Proc, pData, uFlags))
                    return found;
    if (uFlags & UIFIND_ME_FIRST) {
        CControlUI* me = CControlUI::FindControl(Proc, pData, uFlags);
        if (me != nullptr)
            return me;
    }
    // DoPaint draws the items from first to last, so the last one lies on top where they overlap;
    // walking backwards finds the one the user sees.
    if (uFlags & UIFIND_TOP_FIRST) {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
            if (CControlUI* found = (*it)->FindControl(Proc, pData, uFlags))
                return found;
    } else {
        for (CControlUI* control : m_items)
            if (CControlUI* found = control->FindControl(Proc, pData, uFlags))
                return found;
    }
    // The container was already offered to Proc above and must not be offered a second time.
    if (uFlags & UIFIND_ME_FIRST)
        return nullptr;
    // Without UIFIND_ME_FIRST the container comes last, so a hit test gives the innermost control
    // under the point and falls back to the container where no child takes it.
    return CControlUI::FindControl(Proc, pData, uFlags);
}

// With a manager the search is left to it. Without one the tree is walked depth first: each child,
// then all below it, before the next sibling. The container's own name is not compared in that
// walk.
CControlUI* CContainerUI::FindSubControl(LPCTSTR pstrSubControlName) {
    if (m_pManager != nullptr)
        return m_pManager->FindSubControlByName(this, pstrSubControlName);
    for (CControlUI* control : m_items) {
        if (control->GetName() == pstrSubControlName)
            return control;
        if (auto container = static_cast<CContainerUI*>(control->GetInterface(L"Container")))
            if (CControlUI* found = container->FindSubControl(pstrSubControlName))
                return found;
    }
    return nullptr;
}

// An inset larger than the rectangle gives an inverted result: a width of 10 with 8 on both sides
// yields left 8 and right 2. CControlUI::SetPos turns such a rectangle into an empty one.
RECT CContainerUI::InsetRect(const RECT& rc) const {
    RECT inset = GetInset();
    return RECT{rc.left + inset.left, rc.top + inset.top, rc.right - inset.right, rc.bottom - inset.bottom};
}

// The base call comes first because it corrects and stores the rectangle; the children are placed
// from m_rcItem, not from rc as it was passed.
void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    PlaceScrolled(InsetRect(m_rcItem));
}

// Moves the whole area by the scroll position, so a position of 30 down puts the top of an area at
// 0 to -30. The size returned is the area itself, so content laid out by this version does not
// outgrow the view; a layout that stacks its children overrides this and returns their full
// extent.
SIZE CContainerUI::PlaceItems(const RECT& rcArea) {
    const RECT area{rcArea.left - m_szScrollPos.cx, rcArea.top - m_szScrollPos.cy, rcArea.right - m_szScrollPos.cx,
                    rcArea.bottom - m_szScrollPos.cy};
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        CControlUI* control = m_items[static_cast<size_t>(i)];
        // A hidden child takes no part and keeps its old rectangle.
        if (!control->IsVisible())
            continue;
        // Floating children stand outside the flow: they are placed from the container's own
        // corner, without inset or scroll offset.
        if (control->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        RECT padding = control->GetPadding();
        control->SetPos(RECT{area.left + padding.left, area.top + padding.top, area.right - padding.right,
                             area.bottom - padding.bottom},
                        false);
    }
    return SIZE{rcArea.right - rcArea.left, rcArea.bottom - rcArea.top};
}

// For example, with both bars enabled and 16 thick, an area of 200 by 100 and content of 195 by
// 150: the first round wants only the vertical bar and cuts the view to 184 wide; now 195 no
// longer fits, so the second round adds the horizontal bar and the view ends at 184 by 84.
void CContainerUI::PlaceScrolled(RECT rcArea) {
    RECT view = rcArea;
    SIZE needed = PlaceItems(view);
    // A bar shown narrows the view, which may make the other one needed: two rounds settle it.
    bool vertical = false;
    bool horizontal = false;
    for (int round = 0; round < 2; ++round) {
        // An area without width gets no vertical bar and one without height no horizontal bar,
        // which keeps bars out of a container that has no room yet.
        const bool wantVertical =
            m_pVerticalScrollBar != nullptr && needed.cy > view.bottom - view.top && rcArea.right > rcArea.left;
        const bool wantHorizontal =
            m_pHorizontalScrollBar != nullptr && needed.cx > view.right - view.left && rcArea.bottom > rcArea.top;
        if (wantVertical == vertical && wantHorizontal == horizontal)
            break;
        // A bar once granted keeps its room for the rest of the loop; otherwise content that fits
        // only beside the bar could switch it on and off.
        vertical = wantVertical || vertical;
        horizontal = wantHorizontal || horizontal;
        view = rcArea;
        if (vertical)
            view.right = std::max(view.left, view.right - m_pVerticalScrollBar->GetThickness());
        if (horizontal)
            view.bottom = std::max(view.top, view.bottom - m_pHorizontalScrollBar->GetThickness());
        needed = PlaceItems(view);
    }
    // The page moves take their step from this rectangle, so it has to be the view without the
    // bars.
    m_rcView = view;
    // ProcessScrollBar may pull the position back when the content has shrunk. At position 80 with
    // a new range of 50 the children stand 30 too far up, and are placed once more.
    SIZE before = m_szScrollPos;
    ProcessScrollBar(view, needed.cx, needed.cy);
    if (before.cx != m_szScrollPos.cx || before.cy != m_szScrollPos.cy)
        PlaceItems(view);
    // Visibility was settled by ProcessScrollBar just above. The bar fills the strip between the
    // view and the right edge and ends at the view's bottom, leaving free the corner that DoPaint
    // fills when both bars show.
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        m_pVerticalScrollBar->SetPageSize(view.bottom - view.top);
        m_pVerticalScrollBar->SetPos(RECT{view.right, view.top, rcArea.right, view.bottom}, false);
    }
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()) {
        m_pHorizontalScrollBar->SetPageSize(view.right - view.left);
        m_pHorizontalScrollBar->SetPos(RECT{view.left, view.bottom, view.right, rcArea.bottom}, false);
    }
}

// Measured from the container's outer rectangle: with its left at 100, an x of 20 and a fixed
// width of 50 the child spans 120 to 170. The child stays put while the rest scrolls.
void CContainerUI::SetFloatPos(int iIndex) {
    CControlUI* control = CContainerUI::GetItemAt(iIndex);
    if (control == nullptr)
        return;
    SIZE xy = control->GetFixedXY();
    RECT rc{m_rcItem.left + xy.cx, m_rcItem.top + xy.cy, m_rcItem.left + xy.cx + control->GetFixedWidth(),
            m_rcItem.top + xy.cy + control->GetFixedHeight()};
    control->SetPos(rc, false);
}

// Content of 250 in a view of 100 gives a range of 150, and a position of 180 becomes 150. A
// direction without a bar has range 0, which also forces its position back to 0.
void CContainerUI::ProcessScrollBar(RECT rc, int cxRequired, int cyRequired) {
    int viewHeight = rc.bottom - rc.top;
    int viewWidth = rc.right - rc.left;
    m_szScrollRange.cy = (m_pVerticalScrollBar != nullptr) ? std::max(0, cyRequired - viewHeight) : 0;
    m_szScrollRange.cx = (m_pHorizontalScrollBar != nullptr) ? std::max(0, cxRequired - viewWidth) : 0;
    m_szScrollPos.cy = std::clamp<LONG>(m_szScrollPos.cy, 0, m_szScrollRange.cy);
    m_szScrollPos.cx = std::clamp<LONG>(m_szScrollPos.cx, 0, m_szScrollRange.cx);
    // The bars follow the position, also one reset by emptying the container; the container
    // already holds it, so the bars' own call back changes nothing.
    if (m_pVerticalScrollBar) {
        m_pVerticalScrollBar->SetScrollRange(m_szScrollRange.cy);
        m_pVerticalScrollBar->SetScrollPos(m_szScrollPos.cy);
        m_pVerticalScrollBar->SetVisible(m_szScrollRange.cy > 0);
    }
    if (m_pHorizontalScrollBar) {
        m_pHorizontalScrollBar->SetScrollRange(m_szScrollRange.cx);
        m_pHorizontalScrollBar->SetScrollPos(m_szScrollPos.cx);
        m_pHorizontalScrollBar->SetVisible(m_szScrollRange.cx > 0);
    }
}

SIZE CContainerUI::GetScrollPos() const {
    return m_szScrollPos;
}
SIZE CContainerUI::GetScrollRange() const {
    return m_szScrollRange;
}

// Callers may pass a position beyond either end, since it is clamped here; the line and page moves
// rely on that. The range is the one from the last layout, so newly added content can be scrolled
// to only after it has been laid out.
void CContainerUI::SetScrollPos(SIZE szPos, bool bMsg) {
    szPos.cy = std::clamp<LONG>(szPos.cy, 0, m_szScrollRange.cy);
    szPos.cx = std::clamp<LONG>(szPos.cx, 0, m_szScrollRange.cx);
    // Ends the round trip with the bars: the position is stored before they are told, so a bar
    // calling back with the same value stops here.
    if (szPos.cx == m_szScrollPos.cx && szPos.cy == m_szScrollPos.cy)
        return;
    m_szScrollPos = szPos;
    if (m_pVerticalScrollBar)
        m_pVerticalScrollBar->SetScrollPos(szPos.cy);
    if (m_pHorizontalScrollBar)
        m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
    SetPos(m_rcItem, true);
    // Sent after the children have been placed, so a handler sees them at their new positions.
    // Nothing is sent when the clamped position is unchanged.
    if (bMsg && m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL);
}

// A negative size becomes 0, and 0 makes GetScrollStepSize fall back to its default of 8, scaled.
void CContainerUI::SetScrollStepSize(int nSize) {
    m_nScrollStepSize = std::max(nSize, 0);
}
int CContainerUI::GetScrollStepSize() const {
    return m_nScrollStepSize > 0 ? Scale(m_nScrollStepSize) : Scale(8);
}
int CContainerUI::GetWheelStepSize() const {
    return GetScrollStepSize();
}

void CContainerUI::LineUp() {
    SetScrollPos(SIZE{m_szScrollPos.cx, m_szScrollPos.cy - GetScrollStepSize()});
}
void CContainerUI::LineDown() {
    SetScrollPos(SIZE{m_szScrollPos.cx, m_szScrollPos.cy + GetScrollStepSize()});
}
// Moves by the height of the view, but by at least 1, so that a view without height still scrolls.
void CContainerUI::PageUp() {
    SetScrollPos(SIZE{m_szScrollPos.cx, m_szScrollPos.cy - std::max<LONG>(1, m_rcView.bottom - m_rcView.top)});
}
void CContainerUI::PageDown() {
    SetScrollPos(SIZE{m_szScrollPos.cx, m_szScrollPos.cy + std::max<LONG>(1, m_rcView.bottom - m_rcView.top)});
}
void CContainerUI::PageLeft() {
    SetScrollPos(SIZE{m_szScrollPos.cx - std::max<LONG>(1, m_rcView.right - m_rcView.left), m_szScrollPos.cy});
}
void CContainerUI::PageRight() {
    SetScrollPos(SIZE{m_szScrollPos.cx + std::max<LONG>(1, m_rcView.right - m_rcView.left), m_szScrollPos.cy});
}
void CContainerUI::HomeUp() {
    SetScrollPos(SIZE{m_szScrollPos.cx, 0});
}
void CContainerUI::EndDown() {
    SetScrollPos(SIZE{m_szScrollPos.cx, m_szScrollRange.cy});
}
void CContainerUI::LineLeft() {
    SetScrollPos(SIZE{m_szScrollPos.cx - GetScrollStepSize(), m_szScrollPos.cy});
}
void CContainerUI::LineRight() {
    SetScrollPos(SIZE{m_szScrollPos.cx + GetScrollStepSize(), m_szScrollPos.cy});
}

// Both arguments state the wanted end state: passing false deletes an existing bar, so to change
// one bar pass the present state of the other, as SetAttribute does. Pointers from the bar getters
// become invalid when their bar is switched off.
void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
    if (bEnableVertical && m_pVerticalScrollBar == nullptr) {
        m_pVerticalScrollBar = new CScrollBarUI;
        m_pVerticalScrollBar->SetOwner(this);
        // Enabled does not mean shown: the bar stays hidden until a layout finds a range above 0.
        m_pVerticalScrollBar->SetVisible(false);
        m_pVerticalScrollBar->SetManager(m_pManager, this, false);
    } else if (!bEnableVertical && m_pVerticalScrollBar != nullptr) {
        delete m_pVerticalScrollBar;
        m_pVerticalScrollBar = nullptr;
    }
    if (bEnableHorizontal && m_pHorizontalScrollBar == nullptr) {
        m_pHorizontalScrollBar = new CScrollBarUI;
        m_pHorizontalScrollBar->SetHorizontal(true);
        m_pHorizontalScrollBar->SetOwner(this);
        m_pHorizontalScrollBar->SetVisible(false);
        m_pHorizontalScrollBar->SetManager(m_pManager, this, false);
    } else if (!bEnableHorizontal && m_pHorizontalScrollBar != nullptr) {
        delete m_pHorizontalScrollBar;
        m_pHorizontalScrollBar = nullptr;
    }
    NeedUpdate();
}

CScrollBarUI* CContainerUI::GetVerticalScrollBar() const {
    return m_pVerticalScrollBar;
}
CScrollBarUI* CContainerUI::GetHorizontalScrollBar() const {
    return m_pHorizontalScrollBar;
}

// The wheel is used up here only if there is something to scroll vertically, even when the
// position is already at its end. Otherwise the base class passes it to the parent, so a wheel
// over a short inner list moves the outer one.
void CContainerUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SCROLLWHEEL && m_pVerticalScrollBar != nullptr && m_szScrollRange.cy > 0) {
        const int step = GetWheelStepSize();
        SetScrollPos(SIZE{m_szScrollPos.cx, m_szScrollPos.cy + (LOWORD(event.wParam) == SB_LINEUP ? -step : step)});
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    CControlUI::DoPaint(hDC, rcPaint);
    // As on Windows, children are clipped to the container's area inside its inset: a row of
    // tiles scrolled half out of its list does not run over the controls below the list.
    CPaintLog* log = CPaintLog::FromDC(hDC);
    CRasterCanvas* canvas = log != nullptr ? log->canvas : nullptr;
    // Remembered in a flag because the pop below must match the push exactly; a handler run while
    // painting could change the list in between.
    const bool clipped = canvas != nullptr && !m_items.empty();
    if (clipped)
        canvas->PushRoundClip(InsetRect(m_rcItem), SIZE{0, 0});
    for (CControlUI* control : m_items) {
        if (!control->IsVisible())
            continue;
        const RECT& pos = control->GetPos();
        // Children scrolled out of the container are not drawn.
        if (pos.right <= m_rcItem.left || pos.left >= m_rcItem.right || pos.bottom <= m_rcItem.top ||
            pos.top >= m_rcItem.bottom)
            continue;
        control->DoPaint(hDC, rcPaint);
    }
    if (clipped)
        canvas->PopClip();
    // Drawn after the children so that the bars lie on top, in line with FindControl, which asks
    // them first.
    for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar})
        if (bar != nullptr && bar->IsVisible())
            bar->DoPaint(hDC, rcPaint);
    // The corner where both bars meet.
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible() && m_pHorizontalScrollBar != nullptr &&
        m_pHorizontalScrollBar->IsVisible())
        CRenderEngine::DrawColor(hDC,
                                 RECT{m_pVerticalScrollBar->GetPos().left, m_pHorizontalScrollBar->GetPos().top,
                                      m_pVerticalScrollBar->GetPos().right, m_pHorizontalScrollBar->GetPos().bottom},
                                 m_pHorizontalScrollBar->GetTrackColor());
}

void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"inset")
        SetInset(UIAttr::ParseRect(pstrValue));
    else if (name == L"childpadding")
        SetChildPadding(UIAttr::ParseInt(pstrValue));
    else if (name == L"mousechild")
        SetMouseChildEnabled(UIAttr::ParseBool(pstrValue));
    else if (name == L"vscrollbar")
        EnableScrollBar(UIAttr::ParseBool(pstrValue), GetHorizontalScrollBar() != nullptr);
    else if (name == L"hscrollbar")
        EnableScrollBar(GetVerticalScrollBar() != nullptr, UIAttr::ParseBool(pstrValue));
    else if (name == L"scrollstepsize")
        SetScrollStepSize(UIAttr::ParseInt(pstrValue));
    else if (name == L"vscrollbarstyle") {
        // A style may come before the bar was switched on, so the bar is made here; the next line
        // needs it. Switching the bar off later deletes the style along with it.
        EnableScrollBar(true, GetHorizontalScrollBar() != nullptr);
        m_pVerticalScrollBar->SetAttributeList(pstrValue);
    } else if (name == L"hscrollbarstyle") {
        EnableScrollBar(GetVerticalScrollBar() != nullptr, true);
        m_pHorizontalScrollBar->SetAttributeList(pstrValue);
    } else
        CControlUI::SetAttribute(pstrName, pstrValue);
}
