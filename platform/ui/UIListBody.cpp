/*
 * Adapts a vertical layout to an owning list, and falls back to plain layout behaviour when the
 * owner is null. Layout takes its least width from the owner's columns, and a sideways scroll
 * calls back into the owner to move the header.
 */
#include "platform/ui/UIListBody.h"

#include <algorithm>

#include "platform/ui/UIList.h"

CListBodyUI::CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}

LPCTSTR CListBodyUI::GetClass() const {
    return L"ListBodyUI";
}

void CListBodyUI::DoEvent(TEventUI& event) {
    if (m_pOwner != nullptr)
        m_pOwner->DoEvent(event);
    else
        CVerticalLayoutUI::DoEvent(event);
}

void CListBodyUI::SetScrollPos(SIZE szPos, bool bMsg) {
    const LONG before = GetScrollPos().cx;
    CVerticalLayoutUI::SetScrollPos(szPos, bMsg);
    // Compares the position read back from the base, not the requested one, so a purely vertical
    // move does not place the header again.
    if (m_pOwner != nullptr && GetScrollPos().cx != before)
        m_pOwner->PlaceHeader();
}

int CListBodyUI::GetScrollStepSize() const {
    if (m_nScrollStepSize > 0)
        return CVerticalLayoutUI::GetScrollStepSize();
    // With no step set, the first shown, non-floating row with a height decides: 30 high plus
    // padding 2 scrolls 32 a line and 96 a notch.
    for (CControlUI* row : m_items)
        if (row->IsVisible() && !row->IsFloat() && row->GetHeight() > 0)
            return row->GetHeight() + GetChildPadding();
    return Scale(24);
}

int CListBodyUI::GetWheelStepSize() const {
    return 3 * GetScrollStepSize();
}

SIZE CListBodyUI::PlaceItems(const RECT& rcArea) {
    RECT area = rcArea;
    const int columns = m_pOwner != nullptr ? m_pOwner->GetColumnsWidth() : 0;
    // With an area 300 wide and columns of 420, the rows are laid out 420 wide and at least 420 is
    // reported back.
    area.right = std::max<LONG>(area.right, area.left + columns);
    SIZE needed = CVerticalLayoutUI::PlaceItems(area);
    needed.cx = std::max<LONG>(needed.cx, area.right - area.left);
    return needed;
}
