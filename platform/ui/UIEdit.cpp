/*
 * Turns keys, characters and the mouse into edits of m_edit and paints the result. The text exists
 * twice, in m_sText for the control and in the buffer for editing: SyncBuffer carries the first
 * into the second, and Apply carries a changed buffer back and notifies. A key or character
 * therefore runs in a fixed order: SyncBuffer, the buffer's own call, Apply with its outcome.
 * Layout gives the pixel positions shared by hit testing, painting and the IME, and keeps the
 * scroll in m_firstShown from one call to the next.
 */
#include "platform/ui/UIEdit.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/WinCursor.h"
#include "platform/ui/WindowHost.h"

CEditUI::CEditUI() {
    m_rcTextPadding = RECT{4, 3, 4, 3};
    m_dwBackColor = 0xFFFFFFFF;
}

LPCTSTR CEditUI::GetClass() const {
    return L"EditUI";
}

LPVOID CEditUI::GetInterface(LPCTSTR pstrName) {
    // The result travels as a void pointer, so a caller asking for "Edit" must cast it back to
    // exactly CEditUI.
    if (std::wcscmp(pstrName, L"Edit") == 0)
        return static_cast<CEditUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

UINT CEditUI::GetControlFlags() const {
    return IsEnabled() ? 1u : 0u;
}

void CEditUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    // Asked after the base call, since IsEnabled has to give the new state. Clearing every flag
    // here matters because MOUSELEAVE does nothing while disabled and could not remove the hot
    // flag later.
    if (!IsEnabled())
        m_uButtonState = 0;
}

// Sets both copies of the text and scrolls back to the start. It does not pass through Apply, so a
// text set by the program sends no "textchanged"; ReplaceSel does send it when the buffer reports
// a change.
void CEditUI::SetText(LPCTSTR pstrText) {
    m_sText = pstrText;
    m_edit.SetText(m_sText.str());
    m_firstShown = 0;
    Invalidate();
}

void CEditUI::SetSel(long nStartChar, long nEndChar) {
    SyncBuffer();
    m_edit.SetSelection(nStartChar, nEndChar);
    Invalidate();
}

void CEditUI::SetSelAll() {
    SetSel(0, -1);
}

void CEditUI::ReplaceSel(LPCTSTR lpszReplace) {
    SyncBuffer();
    Apply(m_edit.ReplaceSelection(lpszReplace ? lpszReplace : L""));
}

void CEditUI::SyncBuffer() {
    // The buffer is loaded only when the texts differ, so ordinary typing, where Apply has already
    // made them equal, does not load it again.
    if (m_edit.Text() != m_sText.str())
        m_edit.SetText(m_sText.str());
    // The setters of these limits only store their values; they reach the buffer here, before the
    // next edit or paint.
    m_edit.SetLimit(m_uMaxChar);
    m_edit.SetReadOnly(m_bReadOnly);
    m_edit.SetNumberOnly(m_bNumberOnly);
    // Zero stands for no password character, so the buffer shows the plain text when the mode is
    // off.
    m_edit.SetPasswordChar(m_bPasswordMode ? m_cPasswordChar : 0);
}

TEditLayout CEditUI::Layout() {
    RECT pad = GetTextPadding();
    // The text area is the item less its padding: with the default 4, 3, 4, 3 an item of 0, 0,
    // 100, 24 leaves 4, 3, 96, 21. PaintText computes the same rectangle for the tip, so the two
    // must stay alike.
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
    TEditLayout layout = ardenix::LayoutEditText(m_pManager, rc, m_edit.ShownText(), m_iFont, m_uTextStyle,
                                                 m_edit.Caret(), m_firstShown);
    // The layout may have moved the first shown character for the caret's sake. Storing it makes
    // the next call start from the same scroll, so a click is measured against what is on screen.
    m_firstShown = layout.first;
    return layout;
}

void CEditUI::TellCaretPlace() {
    if (m_pManager == nullptr)
        return;
    std::shared_ptr<ardenix::IWindowHost> host = ardenix::WindowHost();
    if (!host)
        return;
    TEditLayout layout = Layout();
    // The layout is in client coordinates and the host gets screen ones. A caret at 10, 3 in a
    // window whose client area starts at 200, 100 becomes 210, 103, and the rectangle is one pixel
    // wide and as high as the text band.
    POINT at{layout.XOf(m_edit.Caret()), layout.bandTop};
    ::ClientToScreen(m_pManager->GetPaintWindow(), &at);
    host->SetTextInputRect(m_pManager->GetPaintWindow(),
                           RECT{at.x, at.y, at.x + 1, at.y + (layout.bandBottom - layout.bandTop)});
}

void CEditUI::Apply(EditOutcome outcome) {
    // Nothing visible happened, so there is neither a repaint nor a notification.
    if (outcome == EditOutcome::Ignored || outcome == EditOutcome::Unchanged)
        return;
    Invalidate();
    TellCaretPlace();
    // A moved caret or selection ends here; only a changed text goes on to the control's copy and
    // the notification.
    if (outcome != EditOutcome::Changed)
        return;
    // Stored before the notification, so that a handler reading the control's text gets the new
    // one, and the next SyncBuffer finds both copies equal.
    m_sText = m_edit.Text().c_str();
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

void CEditUI::SetMaxChar(UINT uMax) {
    m_uMaxChar = uMax;
}
UINT CEditUI::GetMaxChar() const {
    return m_uMaxChar;
}
void CEditUI::SetReadOnly(bool bReadOnly) {
    m_bReadOnly = bReadOnly;
    Invalidate();
}
bool CEditUI::IsReadOnly() const {
    return m_bReadOnly;
}
void CEditUI::SetPasswordMode(bool bPasswordMode) {
    m_bPasswordMode = bPasswordMode;
    Invalidate();
}
bool CEditUI::IsPasswordMode() const {
    return m_bPasswordMode;
}
void CEditUI::SetPasswordChar(TCHAR cPasswordChar) {
    m_cPasswordChar = cPasswordChar;
    Invalidate();
}
TCHAR CEditUI::GetPasswordChar() const {
    return m_cPasswordChar;
}
void CEditUI::SetNumberOnly(bool bNumberOnly) {
    m_bNumberOnly = bNumberOnly;
}
bool CEditUI::IsNumberOnly() const {
    return m_bNumberOnly;
}
void CEditUI::SetTipValue(LPCTSTR pStrTipValue) {
    m_sTipValue = pStrTipValue;
    Invalidate();
}
LPCTSTR CEditUI::GetTipValue() {
    return m_sTipValue;
}
void CEditUI::SetTipValueColor(DWORD dwColor) {
    m_dwTipValueColor = dwColor;
    Invalidate();
}
DWORD CEditUI::GetTipValueColor() const {
    return m_dwTipValueColor;
}
void CEditUI::SetNormalImage(LPCTSTR pStrImage) {
    m_sNormalImage = pStrImage;
    Invalidate();
}
void CEditUI::SetHotImage(LPCTSTR pStrImage) {
    m_sHotImage = pStrImage;
    Invalidate();
}
void CEditUI::SetFocusedImage(LPCTSTR pStrImage) {
    m_sFocusedImage = pStrImage;
    Invalidate();
}
void CEditUI::SetDisabledImage(LPCTSTR pStrImage) {
    m_sDisabledImage = pStrImage;
    Invalidate();
}

void CEditUI::DoEvent(TEventUI& event) {
    // With the mouse disabled, mouse events belong to the parent; the bounds themselves are
    // exclusive markers.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        // A disabled field takes neither the flag nor a selection, though the base class still
        // hears of the focus.
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_FOCUSED;
            SyncBuffer();
            // As a dialog's edit reached by Tab: the whole text, ready to be typed over. The
            // focus given by a click or by the program keeps the caret where it was.
            if (::GetKeyState(VK_TAB) < 0)
                m_edit.SetSelection(0, -1);
            Invalidate();
            TellCaretPlace();
        }
        CLabelUI::DoEvent(event);
        return;
    case UIEVENT_KILLFOCUS:
        m_uButtonState &= ~static_cast<UINT>(UISTATE_FOCUSED);
        // A drag ends with the focus, so a later mouse move cannot extend the selection without a
        // new press.
        m_bDragging = false;
        Invalidate();
        CLabelUI::DoEvent(event);
        return;
    case UIEVENT_CHAR: {
        if (!IsEnabled() || !IsFocused())
            return;
        SyncBuffer();
        Apply(m_edit.Char(event.chKey));
        return;
    }
    case UIEVENT_KEYDOWN: {
        // Return is handled before the focus test and never reaches the buffer or the base class,
        // whether or not a manager is there to be notified.
        if (event.chKey == VK_RETURN && IsEnabled()) {
            if (m_pManager != nullptr)
                m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
            return;
        }
        if (!IsEnabled() || !IsFocused())
            break;
        SyncBuffer();
        const bool control = ::GetKeyState(VK_CONTROL) < 0;
        EditOutcome outcome = m_edit.Key(static_cast<UINT>(event.wParam), ::GetKeyState(VK_SHIFT) < 0, control);
        // Unchanged also counts as handled: Apply does nothing with it, but the key goes no
        // further.
        if (outcome != EditOutcome::Ignored) {
            Apply(outcome);
            return;
        }
        // Backspace and the Ctrl+letters the field takes come again as characters.
        if (event.chKey == VK_BACK || (control && (event.chKey == 'A' || event.chKey == 'C' || event.chKey == 'V' ||
                                                   event.chKey == 'X' || event.chKey == 'Z')))
            return;
        break;
    }
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (IsEnabled()) {
            SyncBuffer();
            // Layout must follow SyncBuffer, as the position is looked up in the text the buffer
            // shows.
            const size_t at = Layout().PositionAt(event.ptMouse.x);
            if (event.Type == UIEVENT_DBLCLICK) {
                // A double click selects a word and cancels the drag its first press began, so
                // small movements afterwards leave the word selected.
                m_edit.SelectWordAt(at);
                m_bDragging = false;
            } else {
                // Shift is taken from the event or from the keyboard, whichever reports it, and
                // tells the buffer to extend the selection instead of starting a new one.
                m_edit.Press(at, (event.wKeyState & MK_SHIFT) != 0 || ::GetKeyState(VK_SHIFT) < 0);
                m_bDragging = true;
            }
            Apply(EditOutcome::Moved);
        }
        return;
    case UIEVENT_MOUSEMOVE:
        if (m_bDragging && IsEnabled()) {
            // The old ends are kept for comparison, so that movement within one character causes
            // no repaint.
            const size_t caret = m_edit.Caret(), anchor = m_edit.Anchor();
            m_edit.DragTo(Layout().PositionAt(event.ptMouse.x));
            if (m_edit.Caret() != caret || m_edit.Anchor() != anchor)
                Apply(EditOutcome::Moved);
        }
        return;
    case UIEVENT_BUTTONUP:
        m_bDragging = false;
        return;
    case UIEVENT_RBUTTONDOWN:
    case UIEVENT_CONTEXTMENU:
        return;
    case UIEVENT_SETCURSOR:
        if (IsEnabled()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
            return;
        }
        break;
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

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // Names not listed here go to the label. The number for "maxchar" is read as decimal, and a
    // value with no leading digits gives 0; an empty "passwordchar" gives the asterisk.
    CDuiString name(pstrName);
    if (name == L"readonly")
        SetReadOnly(UIAttr::ParseBool(pstrValue));
    else if (name == L"numberonly")
        SetNumberOnly(UIAttr::ParseBool(pstrValue));
    else if (name == L"password")
        SetPasswordMode(UIAttr::ParseBool(pstrValue));
    else if (name == L"passwordchar")
        SetPasswordChar(pstrValue && *pstrValue ? pstrValue[0] : L'*');
    else if (name == L"maxchar")
        SetMaxChar(static_cast<UINT>(std::wcstoul(pstrValue, nullptr, 10)));
    else if (name == L"tipvalue")
        SetTipValue(pstrValue);
    else if (name == L"tipvaluecolor")
        SetTipValueColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"normalimage")
        SetNormalImage(pstrValue);
    else if (name == L"hotimage")
        SetHotImage(pstrValue);
    else if (name == L"focusedimage")
        SetFocusedImage(pstrValue);
    else if (name == L"disabledimage")
        SetDisabledImage(pstrValue);
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

// Tries the pictures from the most specific state down: disabled, focused, hot, normal. A state
// whose picture is unset or fails to draw falls through to the next, so a focused field with only
// a hot and a normal picture shows the hot one under the mouse.
void CEditUI::PaintStatusImage(HDC hDC) {
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage))
        return;
    if (IsFocused() && !m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage))
        return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage))
        return;
    if (!m_sNormalImage.IsEmpty())
        DrawImage(hDC, m_sNormalImage);
}

void CEditUI::PaintText(HDC hDC) {
    // A colour of 0 means not set: the manager's default replaces it, or 0 stays when there is no
    // manager.
    DWORD textColor = m_dwTextColor != 0 ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0);
    DWORD disabledColor =
        m_dwDisabledTextColor != 0 ? m_dwDisabledTextColor : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0);
    SyncBuffer();
    const bool focused = IsFocused() && IsEnabled();
    RECT pad = GetTextPadding();
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
    // The test uses the real text, not the password characters. A focused field whose text equals
    // the tip is painted as ordinary text, so the user can edit it.
    if (m_sText.IsEmpty() || (m_sText == m_sTipValue && !focused)) {
        // The tip while empty (the caret of a focused field over it), or a text equal to it.
        if (!m_sTipValue.IsEmpty())
            CRenderEngine::DrawText(hDC, m_pManager, rc, m_sTipValue, m_dwTipValueColor, m_iFont,
                                    m_uTextStyle | DT_SINGLELINE);
        if (!focused)
            return;
    }
    const std::wstring shown = m_edit.ShownText();
    TEditLayout layout = Layout();
    const bool withSelection = focused && m_edit.HasSelection();
    // An empty range, 0 to 0, stands for no selection. An unfocused field keeps its selection in
    // the buffer but does not show it.
    ardenix::PaintEditText(hDC, m_pManager, layout, shown, withSelection ? m_edit.SelectionStart() : 0,
                           withSelection ? m_edit.SelectionEnd() : 0, focused, m_edit.Caret(),
                           IsEnabled() ? textColor : disabledColor, m_iFont, m_uTextStyle);
}
