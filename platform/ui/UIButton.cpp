/*
 * Turns mouse and keyboard events into state bits, and those bits into colours and images at paint
 * time. DoEvent sets and clears hot, pushed and captured in m_uButtonState; a captured press
 * released inside, or Space or Return, ends in Activate, which sends the click and then selects
 * the bound tab page. SetEnabled wipes the bits when the button becomes disabled, so a press does
 * not carry over. PaintText and PaintStatusImage only read the bits, each with its own fallback
 * when a state has no colour or image.
 */
#include "platform/ui/UIButton.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRender.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/WinUser.h"

CButtonUI::CButtonUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

LPCTSTR CButtonUI::GetClass() const {
    return L"ButtonUI";
}

// The pointer travels as void, so it is cast here to the exact type the name stands for; the
// caller must cast it back to that same type.
LPVOID CButtonUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Button") == 0)
        return static_cast<CButtonUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

UINT CButtonUI::GetControlFlags() const {
    return IsKeyboardEnabled() ? 1u : 0u;
}

// The base class decides first whether the control may be used; if it refuses, there is neither a
// click nor a tab change. Without a manager the result is still true, but nothing is sent.
bool CButtonUI::Activate() {
    if (!CControlUI::Activate())
        return false;
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
        BindTriggerTabSel();
    }
    return true;
}

void CButtonUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    // Zeroing the state drops the capture as well, so the release of a press begun before
    // disabling finds no captured bit and does not click.
    if (!IsEnabled())
        m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
    // The two marker values are exclusive bounds of the mouse events. With the mouse disabled the
    // whole range goes to the parent, so the button never becomes hot or captured by it.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        CLabelUI::DoEvent(event);
        return;
    case UIEVENT_KEYDOWN:
        if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    // Windows sends a double click in place of the second press, so it must count as a press:
    // down, up, double click, up gives two clicks rather than one.
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (PtInRect(&m_rcItem, event.ptMouse) && IsEnabled()) {
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSEMOVE:
        // Captured remembers that the press began here, while pushed follows the pointer. Dragging
        // out clears pushed only, and dragging back in sets it again.
        if (m_uButtonState & UISTATE_CAPTURED) {
            if (PtInRect(&m_rcItem, event.ptMouse))
                m_uButtonState |= UISTATE_PUSHED;
            else
                m_uButtonState &= ~static_cast<UINT>(UISTATE_PUSHED);
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if (m_uButtonState & UISTATE_CAPTURED) {
            // The position is tested and the bits are cleared before Activate, so the button is
            // already released when the click goes out. Press inside, drag out, release: pushed
            // and captured, then captured, then 0, and no click.
            bool inside = PtInRect(&m_rcItem, event.ptMouse);
            m_uButtonState &= ~static_cast<UINT>(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            if (inside)
                Activate();
        }
        return;
    case UIEVENT_CONTEXTMENU:
        if (IsContextMenuUsed() && m_pManager != nullptr)
            m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
        return;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        // A disabled button has nothing to clear here, because SetEnabled already zeroed its
        // state.
        if (IsEnabled()) {
            m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
            Invalidate();
        }
        return;
    case UIEVENT_SETCURSOR:
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

LPCTSTR CButtonUI::GetNormalImage() {
    return m_sNormalImage;
}
void CButtonUI::SetNormalImage(LPCTSTR pStrImage) {
    m_sNormalImage = pStrImage;
    Invalidate();
}
LPCTSTR CButtonUI::GetHotImage() {
    return m_sHotImage;
}
void CButtonUI::SetHotImage(LPCTSTR pStrImage) {
    m_sHotImage = pStrImage;
    Invalidate();
}
LPCTSTR CButtonUI::GetPushedImage() {
    return m_sPushedImage;
}
void CButtonUI::SetPushedImage(LPCTSTR pStrImage) {
    m_sPushedImage = pStrImage;
    Invalidate();
}
LPCTSTR CButtonUI::GetFocusedImage() {
    return m_sFocusedImage;
}
void CButtonUI::SetFocusedImage(LPCTSTR pStrImage) {
    m_sFocusedImage = pStrImage;
    Invalidate();
}
LPCTSTR CButtonUI::GetDisabledImage() {
    return m_sDisabledImage;
}
void CButtonUI::SetDisabledImage(LPCTSTR pStrImage) {
    m_sDisabledImage = pStrImage;
    Invalidate();
}
// For the state colours 0 means not set: painting then passes on to the next state that applies,
// and at last to the label's own text colour.
void CButtonUI::SetHotTextColor(DWORD dwColor) {
    m_dwHotTextColor = dwColor;
}
DWORD CButtonUI::GetHotTextColor() const {
    return m_dwHotTextColor;
}
void CButtonUI::SetPushedTextColor(DWORD dwColor) {
    m_dwPushedTextColor = dwColor;
}
DWORD CButtonUI::GetPushedTextColor() const {
    return m_dwPushedTextColor;
}
void CButtonUI::SetFocusedTextColor(DWORD dwColor) {
    m_dwFocusedTextColor = dwColor;
}
DWORD CButtonUI::GetFocusedTextColor() const {
    return m_dwFocusedTextColor;
}
void CButtonUI::SetHotBkColor(DWORD dwColor) {
    m_dwHotBkColor = dwColor;
    Invalidate();
}
DWORD CButtonUI::GetHotBkColor() const {
    return m_dwHotBkColor;
}
void CButtonUI::SetPushedBkColor(DWORD dwColor) {
    m_dwPushedBkColor = dwColor;
    Invalidate();
}
DWORD CButtonUI::GetPushedBkColor() const {
    return m_dwPushedBkColor;
}
UINT CButtonUI::GetButtonState() const {
    return m_uButtonState;
}

void CButtonUI::BindTabIndex(int iIndex) {
    m_iBindTabIndex = iIndex;
}
// Only the name is kept, not a pointer; the tab layout is looked up at each use, so it need not
// exist yet when the name is set.
void CButtonUI::BindTabLayoutName(LPCTSTR pTabLayoutName) {
    m_sBindTabLayoutName = pTabLayoutName;
}
int CButtonUI::GetBindTabLayoutIndex() const {
    return m_iBindTabIndex;
}
CDuiString CButtonUI::GetBindTabLayoutName() const {
    return m_sBindTabLayoutName;
}

// An index of 0 or more overrides the bound one for this call only. With 2 bound, the default
// argument of -1 selects page 2, while an argument of 0 selects page 0. No layout name, or no
// index from either source, means no tab change.
void CButtonUI::BindTriggerTabSel(int iSetSelectIndex) {
    if (m_pManager == nullptr || m_sBindTabLayoutName.IsEmpty())
        return;
    int index = iSetSelectIndex >= 0 ? iSetSelectIndex : m_iBindTabIndex;
    if (index < 0)
        return;
    // GetInterface answers by kind of control, which makes the cast from void valid; a name that
    // belongs to some other kind of control should yield null and select nothing.
    auto tab =
        static_cast<CTabLayoutUI*>(m_pManager->FindControl(m_sBindTabLayoutName) != nullptr
                                       ? m_pManager->FindControl(m_sBindTabLayoutName)->GetInterface(L"TabLayout")
                                       : nullptr);
    if (tab != nullptr)
        tab->SelectItem(index);
}

void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"normalimage")
        SetNormalImage(pstrValue);
    else if (name == L"hotimage")
        SetHotImage(pstrValue);
    else if (name == L"pushedimage")
        SetPushedImage(pstrValue);
    else if (name == L"focusedimage")
        SetFocusedImage(pstrValue);
    else if (name == L"disabledimage")
        SetDisabledImage(pstrValue);
    else if (name == L"hottextcolor")
        SetHotTextColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"pushedtextcolor")
        SetPushedTextColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"focusedtextcolor")
        SetFocusedTextColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"hotbkcolor")
        SetHotBkColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"pushedbkcolor")
        SetPushedBkColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"bindtabindex")
        BindTabIndex(UIAttr::ParseInt(pstrValue));
    else if (name == L"bindtablayoutname")
        BindTabLayoutName(pstrValue);
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

// Lends the label a different text colour for one paint and then puts the configured one back, so
// the state colour does not stick. A state without a colour falls through: a pushed and hot button
// with only a hot colour is drawn in the hot colour.
void CButtonUI::PaintText(HDC hDC) {
    if (m_sText.IsEmpty())
        return;
    DWORD saved = m_dwTextColor;
    if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor != 0)
        m_dwTextColor = m_dwPushedTextColor;
    else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor != 0)
        m_dwTextColor = m_dwHotTextColor;
    else if (IsFocused() && m_dwFocusedTextColor != 0)
        m_dwTextColor = m_dwFocusedTextColor;
    CLabelUI::PaintText(hDC);
    m_dwTextColor = saved;
}

// The background goes first so that the image lies over it. The backgrounds fall through from
// pushed to hot when the pushed colour is 0, but the images below do not.
void CButtonUI::PaintStatusImage(HDC hDC) {
    if (IsEnabled()) {
        if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedBkColor != 0)
            CRenderEngine::DrawColor(hDC, m_rcItem, m_dwPushedBkColor);
        else if ((m_uButtonState & UISTATE_HOT) && m_dwHotBkColor != 0)
            CRenderEngine::DrawColor(hDC, m_rcItem, m_dwHotBkColor);
    }
    // One state alone picks the image, and if that image is empty or fails to draw, the normal
    // image is used. A pushed and hot button with only a hot image and a hot background gets the
    // hot background under the normal image.
    if (!IsEnabled()) {
        if (!m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage))
            return;
    } else if (m_uButtonState & UISTATE_PUSHED) {
        if (!m_sPushedImage.IsEmpty() && DrawImage(hDC, m_sPushedImage))
            return;
    } else if (m_uButtonState & UISTATE_HOT) {
        if (!m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage))
            return;
    } else if (IsFocused()) {
        if (!m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage))
            return;
    }
    if (!m_sNormalImage.IsEmpty())
        DrawImage(hDC, m_sNormalImage);
}
