/*
 * Stacks children vertically and lets the user resize the layout itself by dragging a band along
 * one edge. SetPos takes the band out of the area before the children are placed, and GetThumbRect
 * computes the same band for hit testing. DoEvent remembers the press point and the height at that
 * moment, derives each new height from them through DraggedHeight, and asks the parent for a new
 * layout.
 */
#include "platform/ui/UIVerticalLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "platform/ui/UILinearLayout.h"
#include "platform/ui/UIPaintManager.h"

LPCTSTR CVerticalLayoutUI::GetClass() const {
    return L"VerticalLayoutUI";
}

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"VerticalLayout") == 0)
        return static_cast<CVerticalLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT area = InsetRect(m_rcItem);
    const int sep = Scale(std::abs(m_iSepHeight));
    // The limits keep the area from turning inside out when the band is taller than the space
    // left.
    if (m_iSepHeight > 0)
        area.bottom = std::max(area.top, area.bottom - sep);
    else if (m_iSepHeight < 0)
        area.top = std::min(area.bottom, area.top + sep);
    PlaceScrolled(area);
}

SIZE CVerticalLayoutUI::PlaceItems(const RECT& rcArea) {
    SIZE needed = UILayout::PlaceLinear(m_items, rcArea, GetChildPadding(), m_szScrollPos, true);
    // Floating children are positioned on their own afterwards; the size returned is the one the
    // linear pass gave.
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (m_items[static_cast<size_t>(i)]->IsVisible() && m_items[static_cast<size_t>(i)]->IsFloat())
            SetFloatPos(i);
    return needed;
}

// The value is unscaled. Its sign picks the edge, and zero turns off both the band and the
// dragging.
void CVerticalLayoutUI::SetSepHeight(int iHeight) {
    m_iSepHeight = iHeight;
    NeedUpdate();
}
int CVerticalLayoutUI::GetSepHeight() const {
    return m_iSepHeight;
}
void CVerticalLayoutUI::SetSepImmMode(bool bImmediately) {
    m_bImmMode = bImmediately;
}
bool CVerticalLayoutUI::IsSepImmMode() const {
    return m_bImmMode;
}

RECT CVerticalLayoutUI::GetThumbRect() const {
    const int sep = Scale(std::abs(m_iSepHeight));
    if (m_iSepHeight > 0)
        return RECT{m_rcItem.left, m_rcItem.bottom - sep, m_rcItem.right, m_rcItem.bottom};
    if (m_iSepHeight < 0)
        return RECT{m_rcItem.left, m_rcItem.top, m_rcItem.right, m_rcItem.top + sep};
    return RECT{};
}

// With the band at the lower edge a move down grows the layout, at the upper edge it shrinks it:
// from 200, 30 down gives 230 or 170. The upper limit is raised to the minimum because std::clamp
// needs its bounds in order.
int CVerticalLayoutUI::DraggedHeight(POINT pt) const {
    const int moved = pt.y - m_ptDragStart.y;
    const int height = m_iDragStartHeight + (m_iSepHeight > 0 ? moved : -moved);
    return std::clamp(height, GetMinHeight(), std::max(GetMinHeight(), GetMaxHeight()));
}

void CVerticalLayoutUI::DoEvent(TEventUI& event) {
    if (m_iSepHeight != 0 && IsEnabled()) {
        const RECT thumb = GetThumbRect();
        const POINT pt = event.ptMouse;
        const bool onThumb = pt.x >= thumb.left && pt.x < thumb.right && pt.y >= thumb.top && pt.y < thumb.bottom;
        if (event.Type == UIEVENT_BUTTONDOWN && onThumb) {
            // Start point and height stay fixed for the whole drag, so layouts done on the way in
            // immediate mode do not count a move twice.
            m_bDragging = true;
            m_ptDragStart = pt;
            m_iDragStartHeight = m_rcItem.bottom - m_rcItem.top;
            return;
        }
        // A drag once started goes on when the pointer leaves the band, and its events do not
        // reach the container.
        if (m_bDragging && (event.Type == UIEVENT_MOUSEMOVE || event.Type == UIEVENT_BUTTONUP)) {
            const bool done = event.Type == UIEVENT_BUTTONUP;
            if (m_bImmMode || done) {
                // The fixed height is kept at 96 DPI, as the layout gives it.
                const int dpi = m_pManager != nullptr ? static_cast<int>(m_pManager->GetDPI()) : 96;
                // At 144 DPI a dragged height of 230 is stored as 230 * 96 / 144 = 153.
                const int unscaled = dpi > 0 ? DraggedHeight(pt) * 96 / dpi : DraggedHeight(pt);
                if (unscaled != m_cxyFixed.cy) {
                    m_cxyFixed.cy = unscaled;
                    NeedParentUpdate();
                }
            }
            if (done)
                m_bDragging = false;
            return;
        }
    }
    CContainerUI::DoEvent(event);
}

void CVerticalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"sepheight")
        SetSepHeight(UIAttr::ParseInt(pstrValue));
    else if (name == L"sepimm")
        SetSepImmMode(UIAttr::ParseBool(pstrValue));
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}
