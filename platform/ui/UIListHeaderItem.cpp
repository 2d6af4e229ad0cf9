/*
 * Extends a button with a separator image, an optional check box and the attributes for both.
 * DoEvent sees events before the button does and keeps the presses and releases that belong to the
 * box. Painting and hit testing share GetCheckBoxRect, so the box reacts where it is drawn.
 */
#include "platform/ui/UIListHeaderItem.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"

namespace {
bool InsideHeader(const RECT& rc, POINT pt) {
    // The right and bottom edges are outside, so a box from 10 to 28 holds x = 10 to 27.
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}
}  // namespace

CListHeaderItemUI::CListHeaderItemUI() {
    m_uTextStyle = DT_VCENTER | DT_CENTER | DT_SINGLELINE;
}

LPCTSTR CListHeaderItemUI::GetClass() const {
    return L"ListHeaderItemUI";
}

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"ListHeaderItem") == 0)
        return static_cast<CListHeaderItemUI*>(this);
    return CButtonUI::GetInterface(pstrName);
}

void CListHeaderItemUI::SetSepWidth(int iWidth) {
    m_iSepWidth = iWidth;
}
int CListHeaderItemUI::GetSepWidth() const {
    return Scale(m_iSepWidth);
}
void CListHeaderItemUI::SetSepImage(LPCTSTR pStrImage) {
    m_sSepImage = pStrImage;
    Invalidate();
}
LPCTSTR CListHeaderItemUI::GetSepImage() const {
    return m_sSepImage;
}
bool CListHeaderItemUI::IsDragable() const {
    return m_bDragable;
}
void CListHeaderItemUI::SetDragable(bool bDragable) {
    m_bDragable = bDragable;
}

bool CListHeaderItemUI::Activate() {
    // Goes to CControlUI and past the button's own step, which leaves the header click as the one
    // notification sent here.
    if (!CControlUI::Activate())
        return false;
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_HEADERCLICK);
    return true;
}

void CListHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // The "checked" attribute passes trigger false, so it changes the state without a
    // notification. Names not handled here go on to the button.
    if (std::wcscmp(pstrName, L"sepwidth") == 0)
        SetSepWidth(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"sepimage") == 0)
        SetSepImage(pstrValue);
    else if (std::wcscmp(pstrName, L"dragable") == 0)
        SetDragable(UIAttr::ParseBool(pstrValue));
    else if (std::wcscmp(pstrName, L"checkable") == 0)
        SetCheckable(UIAttr::ParseBool(pstrValue));
    else if (std::wcscmp(pstrName, L"checked") == 0)
        SetCheck(UIAttr::ParseBool(pstrValue), false);
    else if (std::wcscmp(pstrName, L"checkboxsize") == 0)
        m_szCheckBox = UIAttr::ParseSize(pstrValue);
    else if (std::wcscmp(pstrName, L"checkboxnormalimage") == 0)
        m_sCheckBoxNormalImage = pstrValue;
    else if (std::wcscmp(pstrName, L"checkboxselectedimage") == 0)
        m_sCheckBoxSelectedImage = pstrValue;
    else
        CButtonUI::SetAttribute(pstrName, pstrValue);
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC) {
    CButtonUI::PaintStatusImage(hDC);
    if (m_bCheckable) {
        // A checked box without a selected image falls back to the normal image.
        const CDuiString& box =
            m_bChecked && !m_sCheckBoxSelectedImage.IsEmpty() ? m_sCheckBoxSelectedImage : m_sCheckBoxNormalImage;
        if (!box.IsEmpty()) {
            const RECT place = GetCheckBoxRect();
            CRenderEngine::DrawImageString(hDC, m_pManager, place, place, box);
        }
    }
    if (m_sSepImage.IsEmpty())
        return;
    // The separator lies inside the item at its right edge: with right at 200 and a scaled width
    // of 4 it covers 196 to 200.
    RECT sep{m_rcItem.right - GetSepWidth(), m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    CRenderEngine::DrawImageString(hDC, m_pManager, sep, sep, m_sSepImage);
}

bool CListHeaderItemUI::IsCheckable() const {
    return m_bCheckable;
}
void CListHeaderItemUI::SetCheckable(bool checkable) {
    m_bCheckable = checkable;
    Invalidate();
}
bool CListHeaderItemUI::GetCheck() const {
    return m_bChecked;
}

void CListHeaderItemUI::SetCheck(bool checked, bool trigger) {
    if (m_bChecked == checked)
        return;
    // The state is stored before the notification goes out, so a handler that calls GetCheck reads
    // the new value.
    m_bChecked = checked;
    Invalidate();
    if (trigger && m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_LISTHEADITEMCHECKED, checked ? 1 : 0);
}

RECT CListHeaderItemUI::GetCheckBoxRect() const {
    const int width = Scale(m_szCheckBox.cx);
    const int height = Scale(m_szCheckBox.cy);
    // An item from 100 to 200 with a box 18 wide gives (300 - 18) / 2 = 141, so the box spans 141
    // to 159.
    const int left = (m_rcItem.left + m_rcItem.right - width) / 2;
    const int top = (m_rcItem.top + m_rcItem.bottom - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
    if (m_bCheckable && IsEnabled() && IsMouseEnabled()) {
        if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) {
            // Each press sets the flag afresh, which clears one left by a press whose release did
            // not arrive. A double click counts as a press, so two quick clicks toggle twice.
            m_bCheckBoxPushed = InsideHeader(GetCheckBoxRect(), event.ptMouse);
            if (m_bCheckBoxPushed)
                return;
        } else if (event.Type == UIEVENT_BUTTONUP && m_bCheckBoxPushed) {
            // A toggle needs press and release both on the box. A release elsewhere cancels it and
            // is still kept from the button, which was not given the press.
            m_bCheckBoxPushed = false;
            if (InsideHeader(GetCheckBoxRect(), event.ptMouse))
                SetCheck(!m_bChecked, true);
            return;
        }
    }
    CButtonUI::DoEvent(event);
}
