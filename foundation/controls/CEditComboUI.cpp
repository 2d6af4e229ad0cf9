/*
 * Implements an edit field that paints its own text and opens a native edit window, CEditComboWnd,
 * while it is being used. m_pWindow is the link between the two: it is null while no editor is
 * open, and setters such as SetText and SetReadOnly store their value and also pass it to an open
 * editor. Focus or a mouse press opens the editor through OpenEditor, and hiding the control moves
 * the keyboard focus away to close it. PaintText reads caret and selection back from the focused
 * editor and draws them with the text.
 */
#include "foundation/controls/CEditComboUI.h"

#include <cwchar>
#include <optional>

#include "foundation/controls/CEditComboWnd.h"
#include "platform/ui/EditLayout.h"
#include "platform/ui/SystemEdit.h"
#include "platform/ui/UIPaintManager.h"

CEditComboUI::CEditComboUI() {
    m_rcTextPadding = RECT{4, 3, 4, 3};
    m_dwBackColor = 0xFFFFFFFF;
}

CEditComboUI::~CEditComboUI() {
    if (m_pWindow != nullptr && IsWindow(m_pWindow->GetHWND())) {
        // The local copy keeps the handle within reach once m_pWindow has been cleared.
        CEditComboWnd* window = m_pWindow;
        m_pWindow = nullptr;
        DestroyWindow(window->GetHWND());  // its final message must not reach this control any more
    }
}

LPCTSTR CEditComboUI::GetClass() const {
    return L"EditComboUI";
}

// The control is found under the name "Edit", not under the "EditComboUI" that GetClass returns;
// the result must be cast back to CEditComboUI.
LPVOID CEditComboUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Edit") == 0)
        return static_cast<CEditComboUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

UINT CEditComboUI::GetControlFlags() const {
    return IsEnabled() ? 1u : 0u;
}

HWND CEditComboUI::GetNativeWindow() const {
    return m_pWindow ? m_pWindow->GetHWND() : nullptr;
}

void CEditComboUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    // Drops the hot flag too, so a control that is enabled again looks hot only after the mouse
    // enters it anew. The focused and disabled flags are set afresh at the next paint.
    if (!IsEnabled())
        m_uButtonState = 0;
}

void CEditComboUI::SetText(LPCTSTR pstrText) {
    m_sText = pstrText;
    if (m_pWindow != nullptr)
        SetWindowTextW(m_pWindow->GetHWND(), m_sText);
    Invalidate();
}

void CEditComboUI::SetMaxChar(UINT uMax) {
    m_uMaxChar = uMax;
    // EM_LIMITTEXT restricts what the user types; text that is already longer is not cut.
    if (m_pWindow != nullptr)
        ::SendMessageW(m_pWindow->GetHWND(), EM_LIMITTEXT, m_uMaxChar, 0);
}
UINT CEditComboUI::GetMaxChar() const {
    return m_uMaxChar;
}

void CEditComboUI::SetReadOnly(bool bReadOnly) {
    if (m_bReadOnly == bReadOnly)
        return;
    m_bReadOnly = bReadOnly;
    if (m_pWindow != nullptr)
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETREADONLY, m_bReadOnly ? TRUE : FALSE, 0);
    Invalidate();
}
bool CEditComboUI::IsReadOnly() const {
    return m_bReadOnly;
}

// Changes the stored style bits and nothing else; an editor that is already open is not told.
void CEditComboUI::SetNumberOnly(bool bNumberOnly) {
    if (bNumberOnly)
        m_iWindowStyls |= ES_NUMBER;
    else
        m_iWindowStyls &= ~ES_NUMBER;
}
bool CEditComboUI::IsNumberOnly() const {
    return (m_iWindowStyls & ES_NUMBER) != 0;
}
int CEditComboUI::GetWindowStyls() const {
    return m_iWindowStyls;
}

void CEditComboUI::SetPasswordMode(bool bPasswordMode) {
    if (m_bPasswordMode == bPasswordMode)
        return;
    m_bPasswordMode = bPasswordMode;
    if (m_pWindow != nullptr) {
        HWND editor = m_pWindow->GetHWND();
        LONG_PTR style = GetWindowLongPtrW(editor, GWL_STYLE);
        // An open editor needs both changes, the style bit and the mask character; sending 0 as
        // the character makes the text readable again.
        SetWindowLongPtrW(editor, GWL_STYLE,
                          bPasswordMode ? (style | ES_PASSWORD) : (style & ~static_cast<LONG_PTR>(ES_PASSWORD)));
        ::SendMessageW(editor, EM_SETPASSWORDCHAR, bPasswordMode ? m_cPasswordChar : 0, 0);
    }
    Invalidate();
}
bool CEditComboUI::IsPasswordMode() const {
    return m_bPasswordMode;
}

void CEditComboUI::SetPasswordChar(TCHAR cPasswordChar) {
    if (m_cPasswordChar == cPasswordChar)
        return;
    m_cPasswordChar = cPasswordChar;
    // Outside password mode the character is just remembered, because sending it would mask an
    // editor that should show plain text.
    if (m_pWindow != nullptr && m_bPasswordMode)
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETPASSWORDCHAR, m_cPasswordChar, 0);
    Invalidate();
}
TCHAR CEditComboUI::GetPasswordChar() const {
    return m_cPasswordChar;
}

void CEditComboUI::SetNormalImage(LPCTSTR pStrImage) {
    m_sNormalImage = pStrImage;
    Invalidate();
}
void CEditComboUI::SetHotImage(LPCTSTR pStrImage) {
    m_sHotImage = pStrImage;
    Invalidate();
}
void CEditComboUI::SetFocusedImage(LPCTSTR pStrImage) {
    m_sFocusedImage = pStrImage;
    Invalidate();
}
void CEditComboUI::SetDisabledImage(LPCTSTR pStrImage) {
    m_sDisabledImage = pStrImage;
    Invalidate();
}
void CEditComboUI::SetTipValue(LPCTSTR pStrTipValue) {
    m_sTipValue = pStrTipValue;
    Invalidate();
}
// With m_bResourceText set, m_sTipValue is a key for the resource texts. If the lookup gives null,
// the key itself serves as the tip.
CDuiString CEditComboUI::GetTipValue() const {
    if (m_bResourceText)
        if (LPCTSTR text = CPaintManagerUI::GetResourceText(m_sTipValue))
            return text;
    return m_sTipValue;
}
void CEditComboUI::SetTipValueColor(DWORD dwColor) {
    m_dwTipValueColor = dwColor;
    Invalidate();
}
DWORD CEditComboUI::GetTipValueColor() const {
    return m_dwTipValueColor;
}
void CEditComboUI::SetNativeEditTextColor(DWORD dwColor) {
    m_dwEditTextColor = dwColor;
}
DWORD CEditComboUI::GetNativeEditTextColor() const {
    return m_dwEditTextColor;
}
void CEditComboUI::SetNativeEditBkColor(DWORD dwColor) {
    m_dwEditbkColor = dwColor;
}
DWORD CEditComboUI::GetNativeEditBkColor() const {
    return m_dwEditbkColor;
}

void CEditComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CLabelUI::SetPos(rc, bNeedInvalidate);
    if (m_pWindow != nullptr) {
        // Asked for after the base class has taken the new rectangle, so that CalPos can work from
        // it. The flags keep the window's stacking order and do not activate it.
        RECT pos = m_pWindow->CalPos();
        SetWindowPos(m_pWindow->GetHWND(), nullptr, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Nothing is destroyed or cleared in this method itself; without an open editor or a manager it
// does nothing.
void CEditComboUI::CloseEditorByFocus() {
    // Taking the keyboard focus away closes the editor.
    if (m_pWindow != nullptr && m_pManager != nullptr)
        ::SetFocus(m_pManager->GetPaintWindow());
}

void CEditComboUI::SetVisible(bool bVisible) {
    CLabelUI::SetVisible(bVisible);
    // Asks for the resulting state instead of trusting bVisible, as SetInternVisible does too, so
    // the editor is closed whenever the control ends up hidden.
    if (!IsVisible())
        CloseEditorByFocus();
}

void CEditComboUI::SetInternVisible(bool bVisible) {
    CLabelUI::SetInternVisible(bVisible);
    if (!IsVisible())
        CloseEditorByFocus();
}

SIZE CEditComboUI::EstimateSize(SIZE szAvailable) {
    if (GetFixedHeight() != 0)
        return CLabelUI::EstimateSize(szAvailable);
    // Without a fixed height the control is as high as its font plus 6, which equals the 3 above
    // and 3 below of the constructor's text padding. With no manager the font counts as 12, giving
    // 18.
    int fontHeight = m_pManager ? m_pManager->GetFontInfo(m_iFont)->iHeight : 12;
    return SIZE{GetFixedWidth(), fontHeight + 6};
}

// Does nothing while an editor is open, so callers may repeat it. m_pWindow is set before Init, so
// code that runs during the creation and asks this control already finds the editor.
void CEditComboUI::OpenEditor() {
    if (m_pWindow != nullptr)
        return;
    m_pWindow = new CEditComboWnd;
    m_pWindow->Init(this);
    // No window came into being, so the object is deleted here and the pointer reset; the next
    // focus or press can then try again.
    if (m_pWindow->GetHWND() == nullptr) {
        delete m_pWindow;
        m_pWindow = nullptr;
    }
    Invalidate();
}

void CEditComboUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETCURSOR:
        if (IsEnabled())
            return;  // the text beam
        break;
    case UIEVENT_WINDOWSIZE:
        if (m_pWindow != nullptr && m_pManager != nullptr)
            m_pManager->SetFocusNeeded(this);
        break;
    // While the editor is open the wheel event ends here and does not reach CLabelUI.
    case UIEVENT_SCROLLWHEEL:
        if (m_pWindow != nullptr)
            return;
        break;
    // Opens the editor and then still lets CLabelUI handle the focus change.
    case UIEVENT_SETFOCUS:
        if (IsEnabled() && m_pWindow == nullptr)
            OpenEditor();
        break;
    case UIEVENT_KILLFOCUS:
        if (IsEnabled())
            Invalidate();
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
        if (!IsEnabled())
            return;
        if (m_pManager != nullptr)
            m_pManager->ReleaseCapture();
        // A control can have the focus without an editor, for example after a failed creation. No
        // new focus event comes then, so the press has to open it.
        if (IsFocused() && m_pWindow == nullptr)
            OpenEditor();
        if (m_pWindow != nullptr) {
            RECT pad = GetTextPadding();
            // Converts the mouse position to the editor's coordinates: x = 120 in a control
            // starting at 100 with left padding 4 becomes 16. A press inside the padding gives a
            // negative value such as -2, which the WORD cast keeps as 0xFFFE, to be read back as a
            // signed 16-bit number.
            POINT pt{event.ptMouse.x - m_rcItem.left - pad.left, event.ptMouse.y - m_rcItem.top - pad.top};
            // A double click goes on as one, so that it selects a word there.
            ::SendMessageW(m_pWindow->GetHWND(), event.Type == UIEVENT_DBLCLICK ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN,
                           event.wParam, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
        }
        return;
    // These events stop here, even for a disabled control, so the label's handling never sees
    // them.
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_BUTTONUP:
    case UIEVENT_CONTEXTMENU:
        return;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        if (IsEnabled()) {
            m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
            Invalidate();
        }
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CEditComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    // Just the exact lower-case "true" switches a flag on; "TRUE" or "1" switches it off.
    // pstrValue is read before the name is looked at, so it must not be null for any attribute.
    bool isTrue = std::wcscmp(pstrValue, L"true") == 0;
    // Two values have a fallback: an empty "passwordchar" means '*', and a "maxchar" that does not
    // start with a number becomes 0. Names not found here go to CLabelUI.
    if (name == L"readonly")
        SetReadOnly(isTrue);
    else if (name == L"numberonly")
        SetNumberOnly(isTrue);
    else if (name == L"password")
        SetPasswordMode(isTrue);
    else if (name == L"passwordchar")
        SetPasswordChar(*pstrValue ? pstrValue[0] : L'*');
    else if (name == L"maxchar")
        SetMaxChar(static_cast<UINT>(std::wcstoul(pstrValue, nullptr, 10)));
    else if (name == L"normalimage")
        SetNormalImage(pstrValue);
    else if (name == L"hotimage")
        SetHotImage(pstrValue);
    else if (name == L"focusedimage")
        SetFocusedImage(pstrValue);
    else if (name == L"disabledimage")
        SetDisabledImage(pstrValue);
    else if (name == L"tipvalue")
        SetTipValue(pstrValue);
    else if (name == L"tipvaluecolor")
        SetTipValueColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"nativetextcolor")
        SetNativeEditTextColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"nativebkcolor")
        SetNativeEditBkColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"resourcetext")
        m_bResourceText = isTrue;
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CEditComboUI::PaintStatusImage(HDC hDC) {
    // Focus and enabled state are read afresh at each paint, while the hot flag is kept up by the
    // mouse events.
    if (IsFocused())
        m_uButtonState |= UISTATE_FOCUSED;
    else
        m_uButtonState &= ~static_cast<UINT>(UISTATE_FOCUSED);
    if (!IsEnabled())
        m_uButtonState |= UISTATE_DISABLED;
    else
        m_uButtonState &= ~static_cast<UINT>(UISTATE_DISABLED);

    // Disabled comes before focused, and focused before hot. Just the first matching state is
    // tried: a focused control without a focused image gets the normal image, even under the
    // mouse. An image that fails to draw falls back in the same way.
    if (m_uButtonState & UISTATE_DISABLED) {
        if (!m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage))
            return;
    } else if (m_uButtonState & UISTATE_FOCUSED) {
        if (!m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage))
            return;
    } else if (m_uButtonState & UISTATE_HOT) {
        if (!m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage))
            return;
    }
    if (!m_sNormalImage.IsEmpty())
        DrawImage(hDC, m_sNormalImage);
}

void CEditComboUI::PaintText(HDC hDC) {
    // A colour of 0 means not set and is replaced by the manager's default, here and for the
    // disabled colour.
    DWORD textColor = m_dwTextColor != 0 ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0);
    DWORD disabledColor =
        m_dwDisabledTextColor != 0 ? m_dwDisabledTextColor : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0);
    CDuiString tip = GetTipValue();
    CDuiString text;
    DWORD color;
    // Text equal to m_sTipValue is treated like empty text and appears as the tip, in the tip's
    // colour. The comparison uses the stored value, not the resource text it may stand for.
    if (!m_sText.IsEmpty() && m_sText != m_sTipValue) {
        // One mask character for each character of the text, so caret and selection positions from
        // the editor also fit the masked string.
        text = m_bPasswordMode ? CDuiString(std::wstring(static_cast<size_t>(m_sText.GetLength()), m_cPasswordChar))
                               : m_sText;
        color = IsEnabled() ? textColor : disabledColor;
    } else {
        text = tip;
        color = IsEnabled() ? m_dwTipValueColor : disabledColor;
    }
    // With an open editor the method goes on even for empty text, because the caret may have to be
    // drawn.
    if (text.IsEmpty() && m_pWindow == nullptr)
        return;
    RECT pad = GetTextPadding();
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
    // While the editor is open and has the keyboard, its caret and selection show on the text.
    std::optional<SystemEditState> editing;
    // An editor that is open but lacks the keyboard focus leaves editing empty, and the text is
    // then drawn without caret or selection.
    if (m_pWindow != nullptr && ::GetFocus() == m_pWindow->GetHWND())
        editing = GetSystemEditState(m_pWindow->GetHWND());
    // Plain drawing covers the control that is not being edited, and the tip. If the tip shows
    // during editing, the code goes on below to add the caret.
    if (!editing || text == tip) {
        if (!text.IsEmpty())
            CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, m_iFont, m_uTextStyle | DT_SINGLELINE);
        if (!editing)
            return;
        // The tip is already drawn and is not part of the edited text. Emptying the string puts
        // the caret where typing will start and keeps the tip from being painted a second time.
        text = L"";
        color = textColor;
    }
    TEditLayout layout =
        ardenix::LayoutEditText(m_pManager, rc, text.str(), m_iFont, m_uTextStyle, editing->caret, m_firstShown);
    // The layout starts from the value of the last paint and returns the one to use next, so the
    // visible part of a long text carries over between paints.
    m_firstShown = layout.first;
    ardenix::PaintEditText(hDC, m_pManager, layout, text.str(), editing->selectionStart, editing->selectionEnd, true,
                           editing->caret, color, m_iFont, m_uTextStyle);
}
