/*
 * Adds a close button to an option control. The button is no control of its own: GetCloseRect
 * works out its place from the tab's rectangle, and both the mouse handling and the painting rely
 * on that result. DoEvent keeps the pressed and hot flags, PaintStatusImage picks an image by
 * them, and a press followed by a release on the button sends "tabclosed" to the manager. Other
 * events and attributes go on to COptionUI.
 */
#include "foundation/controls/CBrowserTab.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"

namespace {
// The right and bottom edges lie outside: a rectangle from 10 to 26 contains 10 to 25, and one
// without width contains nothing.
bool Inside(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}
}  // namespace

CBrowserTab::CBrowserTab() {}

LPCTSTR CBrowserTab::GetClass() const {
    return L"BrowserTab";
}

LPVOID CBrowserTab::GetInterface(LPCTSTR pstrName) {
    // The caller gets an untyped pointer, so the cast fixes which type it has to be converted back
    // to.
    if (std::wcscmp(pstrName, L"BrowserTab") == 0)
        return static_cast<CBrowserTab*>(this);
    return COptionUI::GetInterface(pstrName);
}

void CBrowserTab::SetCloseSize(int cx, int cy) {
    m_szClose = SIZE{cx, cy};
    Invalidate();
}
void CBrowserTab::SetClosePadding(RECT rcPadding) {
    m_rcClosePadding = rcPadding;
    Invalidate();
}
void CBrowserTab::SetCloseImage(LPCTSTR pStrImage) {
    m_sCloseImage = pStrImage;
    Invalidate();
}
void CBrowserTab::SetCloseHotImage(LPCTSTR pStrImage) {
    m_sCloseHotImage = pStrImage;
    Invalidate();
}
void CBrowserTab::SetClosePushedImage(LPCTSTR pStrImage) {
    m_sClosePushedImage = pStrImage;
    Invalidate();
}

// Worked out anew on each call, so it follows the tab when it moves. Where Scale changes nothing,
// a tab ending at 200 with right padding 8 and width 16 has its button from 176 to 192.
RECT CBrowserTab::GetCloseRect() const {
    RECT rc;
    rc.right = m_rcItem.right - Scale(m_rcClosePadding.right);
    rc.left = rc.right - Scale(m_szClose.cx);
    rc.top = m_rcItem.top + Scale(m_rcClosePadding.top);
    rc.bottom = rc.top + Scale(m_szClose.cy);
    return rc;
}

void CBrowserTab::DoEvent(TEventUI& event) {
    // A tab that ignores the mouse hands mouse events to its parent; the base class gets them if
    // there is no parent.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            COptionUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        if (IsEnabled() && Inside(GetCloseRect(), event.ptMouse)) {
            m_bClosePressed = true;
            return;  // the press on the close button does not select the tab
        }
        break;
    case UIEVENT_BUTTONUP:
        if (IsEnabled()) {
            // Closing takes a press and a release both inside the button, so dragging off it
            // cancels. The tab is still used after SendNotify, so it must exist when that call
            // returns.
            if (Inside(GetCloseRect(), event.ptMouse) && m_bClosePressed && m_pManager != nullptr)
                m_pManager->SendNotify(this, L"tabclosed");
            // Cleared wherever the release happens; otherwise a later release over the button
            // would count as a click without a press.
            m_bClosePressed = false;
        }
        break;
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        if (IsEnabled()) {
            if (IsSelected() || Inside(GetCloseRect(), event.ptMouse)) {
                m_bCloseHot = true;
                Invalidate();
            } else if (m_bCloseHot) {
                m_bCloseHot = false;
                Invalidate();
            }
        }
        break;
    default:
        break;
    }
    COptionUI::DoEvent(event);
}

void CBrowserTab::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"closesize") {
        SIZE size = UIAttr::ParseSize(pstrValue);
        SetCloseSize(size.cx, size.cy);
    } else if (name == L"closepadding")
        SetClosePadding(UIAttr::ParseRect(pstrValue));
    else if (name == L"closeimage")
        SetCloseImage(pstrValue);
    else if (name == L"closehotimage")
        SetCloseHotImage(pstrValue);
    else if (name == L"closepushedimage")
        SetClosePushedImage(pstrValue);
    else
        COptionUI::SetAttribute(pstrName, pstrValue);
}

void CBrowserTab::PaintStatusImage(HDC hDC) {
    COptionUI::PaintStatusImage(hDC);
    // The button shows just on a hot or selected tab, and it is drawn after the base image so that
    // it lies on top.
    if (!(m_uButtonState & UISTATE_HOT) && !IsSelected())
        return;
    // Pressed wins over hot, and a state without its own image falls back to m_sCloseImage, so
    // setting that one image is enough for all states.
    const CDuiString* image = &m_sCloseImage;
    if (m_bClosePressed && !m_sClosePushedImage.IsEmpty())
        image = &m_sClosePushedImage;
    else if (m_bCloseHot && !m_sCloseHotImage.IsEmpty())
        image = &m_sCloseHotImage;
    if (image->IsEmpty())
        return;
    RECT rc = GetCloseRect();
    CRenderEngine::DrawImageString(hDC, m_pManager, rc, rc, *image);
}
