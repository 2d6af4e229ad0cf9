/*
 * Lays its children out in a row by handing them to UILayout::PlaceLinear with the scroll offset,
 * then places the visible floating ones, which that step skips.
 */
#include "platform/ui/UIHorizontalLayout.h"

#include <cwchar>

#include "platform/ui/UILinearLayout.h"

LPCTSTR CHorizontalLayoutUI::GetClass() const {
    return L"HorizontalLayoutUI";
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
    // UILayout::MinimumSize asks for this name to decide that child widths add up, so the two
    // strings must match.
    if (std::wcscmp(pstrName, L"HorizontalLayout") == 0)
        return static_cast<CHorizontalLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    PlaceScrolled(InsetRect(m_rcItem));
}

SIZE CHorizontalLayoutUI::PlaceItems(const RECT& rcArea) {
    SIZE needed = UILayout::PlaceLinear(m_items, rcArea, GetChildPadding(), m_szScrollPos, false);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (m_items[static_cast<size_t>(i)]->IsVisible() && m_items[static_cast<size_t>(i)]->IsFloat())
            SetFloatPos(i);
    return needed;
}
