/*
 * Maps a scroll position to a thumb on the track and mouse input back to a position. All geometry
 * is computed afresh from the item rectangle, range, page and position, so painting and hit
 * testing agree without a cached layout. Presses and drags go through SetScrollPos, which clamps,
 * repaints and passes the new position to the owner; the wheel goes straight to the owner instead.
 * The range has to be set before a position that exceeds the current one.
 */
#include "platform/ui/UIScrollBar.h"

#include <algorithm>
#include <cwchar>

#include "platform/ui/UIContainer.h"
#include "platform/ui/UIRender.h"
#include "platform/ui/WinUser.h"

namespace {

// Windows' thumb never gets shorter than about a button's width.
constexpr int kMinThumbLength = 16;
constexpr int kDefaultThickness = 14;

}  // namespace

CScrollBarUI::CScrollBarUI() {}

LPCTSTR CScrollBarUI::GetClass() const {
    return L"ScrollBarUI";
}

// The caller gets an untyped pointer to this class and must cast it back to exactly CScrollBarUI.
// The name is compared with its case.
LPVOID CScrollBarUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"ScrollBar") == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

CContainerUI* CScrollBarUI::GetOwner() const {
    return m_pOwner;
}
void CScrollBarUI::SetOwner(CContainerUI* pOwner) {
    m_pOwner = pOwner;
}
bool CScrollBarUI::IsHorizontal() const {
    return m_bHorizontal;
}
void CScrollBarUI::SetHorizontal(bool bHorizontal) {
    m_bHorizontal = bHorizontal;
}
int CScrollBarUI::GetScrollRange() const {
    return m_nRange;
}

// Shrinking the range pulls the position in, for example from 80 to 50 when the range becomes 50.
// This neither repaints nor tells the owner, unlike SetScrollPos.
void CScrollBarUI::SetScrollRange(int nRange) {
    m_nRange = std::max(nRange, 0);
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
}

int CScrollBarUI::GetScrollPos() const {
    return m_nScrollPos;
}

void CScrollBarUI::SetScrollPos(int nPos) {
    nPos = std::clamp(nPos, 0, m_nRange);
    // Stops a loop between bar and owner: the position is stored before the owner is called, so if
    // the owner hands the same value back, that call ends here.
    if (nPos == m_nScrollPos)
        return;
    m_nScrollPos = nPos;
    Invalidate();
    if (m_pOwner != nullptr) {
        // The owner's position covers both directions, so it is read first and only this bar's
        // axis is replaced.
        SIZE pos = m_pOwner->GetScrollPos();
        if (m_bHorizontal)
            pos.cx = nPos;
        else
            pos.cy = nPos;
        m_pOwner->SetScrollPos(pos);
    }
}

// A size set on the bar is scaled for the DPI here, while the owner's step is returned as it
// comes. With neither, a line is 8 units, scaled.
int CScrollBarUI::GetLineSize() const {
    if (m_nLineSize == 0 && m_pOwner != nullptr)
        // Sideways a line is the container's plain step, not the rows or tiles it may know.
        return m_bHorizontal ? m_pOwner->CContainerUI::GetScrollStepSize() : m_pOwner->GetScrollStepSize();
    if (m_nLineSize == 0)
        return Scale(8);
    return Scale(m_nLineSize);
}
void CScrollBarUI::SetLineSize(int nSize) {
    // The least stored size is 1, so once a size is set, even as 0, the bar no longer asks its
    // owner.
    m_nLineSize = std::max(nSize, 1);
}
int CScrollBarUI::GetPageSize() const {
    return m_nPageSize;
}
void CScrollBarUI::SetPageSize(int nSize) {
    m_nPageSize = std::max(nSize, 0);
}

int CScrollBarUI::GetThickness() const {
    const int fixed = m_bHorizontal ? GetFixedHeight() : GetFixedWidth();
    return fixed > 0 ? fixed : Scale(kDefaultThickness);
}

DWORD CScrollBarUI::GetTrackColor() const {
    return m_dwTrackColor;
}

// Hidden buttons become empty rectangles at the bar's ends, so the track calculations need no
// special case and the track fills the whole bar. On a bar shorter than one button, the button is
// cut to the bar.
RECT CScrollBarUI::GetButton1Rect() const {
    if (!m_bShowButtons)
        return RECT{m_rcItem.left, m_rcItem.top, m_rcItem.left, m_rcItem.top};
    const int t = GetThickness();
    if (m_bHorizontal)
        return RECT{m_rcItem.left, m_rcItem.top, std::min(m_rcItem.left + t, m_rcItem.right), m_rcItem.bottom};
    return RECT{m_rcItem.left, m_rcItem.top, m_rcItem.right, std::min(m_rcItem.top + t, m_rcItem.bottom)};
}

RECT CScrollBarUI::GetButton2Rect() const {
    if (!m_bShowButtons)
        return RECT{m_rcItem.right, m_rcItem.bottom, m_rcItem.right, m_rcItem.bottom};
    const int t = GetThickness();
    if (m_bHorizontal)
        return RECT{std::max(m_rcItem.right - t, m_rcItem.left), m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    return RECT{m_rcItem.left, std::max(m_rcItem.bottom - t, m_rcItem.top), m_rcItem.right, m_rcItem.bottom};
}

int CScrollBarUI::TrackStart() const {
    const RECT b1 = GetButton1Rect();
    return m_bHorizontal ? b1.right : b1.bottom;
}

int CScrollBarUI::TrackLength() const {
    const RECT b2 = GetButton2Rect();
    // On a short bar the buttons overlap: with a length of 20 and a thickness of 14, the first
    // ends at 14 and the second starts at 6, giving -8, which becomes 0.
    return std::max(0, (m_bHorizontal ? b2.left : b2.top) - TrackStart());
}

int CScrollBarUI::ThumbLength() const {
    const int track = TrackLength();
    // Without a page from the owner, the track's own length stands for the view.
    const int page = m_nPageSize > 0 ? m_nPageSize : track;
    // Range and page are both 0 only when the track is empty too; this avoids dividing by zero.
    if (m_nRange + page <= 0)
        return track;
    // The content is the range plus one page: a track of 200 with page 300 and range 700 gives 200
    // * 300 / 1000 = 60. The product is 64 bits wide so that large pages do not overflow it.
    const long long length = static_cast<long long>(track) * page / (m_nRange + page);
    return std::min(track, std::max(static_cast<int>(length), Scale(kMinThumbLength)));
}

RECT CScrollBarUI::GetThumbRect() const {
    const int free = TrackLength() - ThumbLength();
    // The thumb travels only the track left free by its length. With a track of 200, a thumb of 60
    // and a range of 700, position 350 puts it at 140 * 350 / 700 = 70, and position 700 at 140,
    // flush with the end.
    const int offset = m_nRange > 0 ? static_cast<int>(static_cast<long long>(free) * m_nScrollPos / m_nRange) : 0;
    const int start = TrackStart() + std::max(0, offset);
    if (m_bHorizontal)
        return RECT{start, m_rcItem.top, start + ThumbLength(), m_rcItem.bottom};
    return RECT{m_rcItem.left, start, m_rcItem.right, start + ThumbLength()};
}

int CScrollBarUI::Along(POINT pt) const {
    return m_bHorizontal ? pt.x : pt.y;
}

void CScrollBarUI::MoveTo(int nPos) {
    SetScrollPos(nPos);
}

void CScrollBarUI::SetFocus() {}

void CScrollBarUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
        if (!IsEnabled())
            return;
        const POINT pt = event.ptMouse;
        // A page is never smaller than a line, so a press on the track moves at least as far as
        // one on an arrow.
        const int page = std::max(GetLineSize(), m_nPageSize > 0 ? m_nPageSize : TrackLength());
        const RECT thumb = GetThumbRect(), button1 = GetButton1Rect(), button2 = GetButton2Rect();
        if (PtInRect(&button1, pt))
            MoveTo(m_nScrollPos - GetLineSize());
        else if (PtInRect(&button2, pt))
            MoveTo(m_nScrollPos + GetLineSize());
        else if (PtInRect(&thumb, pt)) {
            // The drag remembers where it began, and each move is worked out from there, so
            // rounding errors do not add up and returning the mouse to its start restores the
            // position.
            m_bDragging = true;
            m_nDragStartAlong = Along(pt);
            m_nDragStartPos = m_nScrollPos;
        } else if (Along(pt) < (m_bHorizontal ? thumb.left : thumb.top))
            MoveTo(m_nScrollPos - page);
        else
            MoveTo(m_nScrollPos + page);
        return;
    }
    case UIEVENT_MOUSEMOVE:
        if (m_bDragging) {
            const int free = TrackLength() - ThumbLength();
            // A thumb that fills the track has nowhere to go, and the division below would be by
            // zero.
            if (free > 0) {
                const long long moved = Along(event.ptMouse) - m_nDragStartAlong;
                // The reverse of GetThumbRect: with 140 free pixels and a range of 700, a move of
                // 14 pixels shifts the position by 70.
                MoveTo(m_nDragStartPos + static_cast<int>(moved * m_nRange / free));
            }
        }
        return;
    case UIEVENT_BUTTONUP:
        // The thumb is painted in its hot colour during a drag, so the end of the drag needs a
        // repaint.
        if (m_bDragging)
            Invalidate();
        m_bDragging = false;
        return;
    case UIEVENT_MOUSEENTER:
        m_bHot = true;
        Invalidate();
        return;
    case UIEVENT_MOUSELEAVE:
        m_bHot = false;
        Invalidate();
        return;
    case UIEVENT_SCROLLWHEEL:
        if (m_pOwner != nullptr) {
            m_pOwner->DoEvent(event);
            return;
        }
        break;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    (void)rcPaint;
    CRenderEngine::DrawColor(hDC, m_rcItem, m_dwTrackColor);
    if (m_bShowButtons) {
        for (int which = 0; which < 2; ++which) {
            const RECT button = which == 0 ? GetButton1Rect() : GetButton2Rect();
            CRenderEngine::DrawColor(hDC, button, m_dwButtonColor);
            // A small triangle of rows (or columns), pointing out of the bar.
            const int w = button.right - button.left;
            const int h = button.bottom - button.top;
            // A 14 by 14 button gives 3 rows. The first button's rows are 1, 3 and 5 pixels wide
            // and the second's 5, 3 and 1, so each tip faces its end of the bar.
            const int size = std::max(1, std::min(w, h) / 4);
            const int cx = button.left + w / 2;
            const int cy = button.top + h / 2;
            for (int i = 0; i < size; ++i) {
                const int spread = which == 0 ? i : size - 1 - i;
                RECT line = m_bHorizontal
                                ? RECT{cx - size / 2 + i, cy - spread, cx - size / 2 + i + 1, cy + spread + 1}
                                : RECT{cx - spread, cy - size / 2 + i, cx + spread + 1, cy - size / 2 + i + 1};
                CRenderEngine::DrawColor(hDC, line, m_dwArrowColor);
            }
        }
    }
    RECT thumb = GetThumbRect();
    // Narrows the thumb across the bar for painting only; at a thickness of 14 it loses 2 pixels
    // on each side, yet those edges still take a press.
    const int inset = std::max(1, GetThickness() / 5);
    if (m_bHorizontal) {
        thumb.top += inset;
        thumb.bottom -= inset;
    } else {
        thumb.left += inset;
        thumb.right -= inset;
    }
    CRenderEngine::DrawColor(hDC, thumb, m_bHot || m_bDragging ? m_dwThumbHotColor : m_dwThumbColor);
}

// Attributes act at once, in the order given: "value" is clamped to the range known by then, so a
// value of 150 ahead of its "range" ends at the default 100. Both showbutton names set one flag,
// so the last one decides for both buttons.
void CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (std::wcscmp(pstrName, L"linesize") == 0)
        SetLineSize(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"range") == 0)
        SetScrollRange(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"value") == 0)
        SetScrollPos(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"hor") == 0)
        SetHorizontal(UIAttr::ParseBool(pstrValue));
    else if (std::wcscmp(pstrName, L"bkcolor") == 0)
        m_dwTrackColor = UIAttr::ParseColor(pstrValue);
    else if (std::wcscmp(pstrName, L"thumbcolor") == 0)
        m_dwThumbColor = UIAttr::ParseColor(pstrValue);
    else if (std::wcscmp(pstrName, L"thumbhotcolor") == 0)
        m_dwThumbHotColor = UIAttr::ParseColor(pstrValue);
    else if (std::wcscmp(pstrName, L"buttoncolor") == 0)
        m_dwButtonColor = UIAttr::ParseColor(pstrValue);
    else if (std::wcscmp(pstrName, L"arrowcolor") == 0)
        m_dwArrowColor = UIAttr::ParseColor(pstrValue);
    else if (std::wcscmp(pstrName, L"showbutton1") == 0 || std::wcscmp(pstrName, L"showbutton2") == 0)
        m_bShowButtons = UIAttr::ParseBool(pstrValue);
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}
