#include "platform/ui/UIEdit.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"

CEditUI::CEditUI() {
    m_rcTextPadding = RECT{4, 3, 4, 3};
    m_dwBackColor = 0xFFFFFFFF;
}

LPCTSTR CEditUI::GetClass() const {
    return L"EditUI";
}

LPVOID CEditUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Edit") == 0)
        return static_cast<CEditUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

UINT CEditUI::GetControlFlags() const {
    return IsEnabled() ? 1u : 0u;
}

void CEditUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    if (!IsEnabled())
        m_uButtonState = 0;
}

void CEditUI::SetText(LPCTSTR pstrText) {
    m_sText = pstrText;
    Invalidate();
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
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        if (IsEnabled())
            m_uButtonState |= UISTATE_FOCUSED;
        CLabelUI::DoEvent(event);
        return;
    case UIEVENT_KILLFOCUS:
        m_uButtonState &= ~static_cast<UINT>(UISTATE_FOCUSED);
        CLabelUI::DoEvent(event);
        return;
    case UIEVENT_CHAR: {
        if (!IsEnabled() || !IsFocused() || m_bReadOnly)
            return;
        TCHAR ch = event.chKey;
        if (ch == VK_BACK) {
            if (m_sText.IsEmpty())
                return;
            m_sText = m_sText.Left(m_sText.GetLength() - 1);
        } else {
            if (ch < 0x20)
                return;
            if (m_bNumberOnly && (ch < L'0' || ch > L'9'))
                return;
            if (static_cast<UINT>(m_sText.GetLength()) >= m_uMaxChar)
                return;
            m_sText += ch;
        }
        Invalidate();
        if (m_pManager != nullptr)
            m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
        return;
    }
    case UIEVENT_KEYDOWN:
        if (event.chKey == VK_RETURN && IsEnabled()) {
            if (m_pManager != nullptr)
                m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
            return;
        }
        if (event.chKey == VK_BACK || event.chKey == VK_DELETE || event.chKey == VK_LEFT || event.chKey == VK_RIGHT)
            return;
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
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

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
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
    DWORD textColor = m_dwTextColor != 0 ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0);
    DWORD disabledColor =
        m_dwDisabledTextColor != 0 ? m_dwDisabledTextColor : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0);
    CDuiString text;
    DWORD color;
    if (!m_sText.IsEmpty() && m_sText != m_sTipValue) {
        text = m_bPasswordMode ? CDuiString(std::wstring(static_cast<size_t>(m_sText.GetLength()), m_cPasswordChar))
                               : m_sText;
        color = IsEnabled() ? textColor : disabledColor;
    } else {
        text = m_sTipValue;
        color = m_dwTipValueColor;
    }
    if (text.IsEmpty())
        return;
    RECT pad = GetTextPadding();
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
    CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, m_iFont, m_uTextStyle | DT_SINGLELINE);
}
