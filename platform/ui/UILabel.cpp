/*
 * Holds a text style, colours, a font index and a padding, set by calls or by attributes, and
 * draws the control's text with them. Measuring and painting both take the text from GetPaintText,
 * so a subclass that overrides it changes the two together. EstimateSize tells the parent's layout
 * how wide the label wants to be, and PaintText draws into the rectangle that layout gave it.
 */
#include "platform/ui/UILabel.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"

CLabelUI::CLabelUI() {}

LPCTSTR CLabelUI::GetClass() const {
    return L"LabelUI";
}

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Label") == 0)
        return static_cast<CLabelUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextStyle(UINT uStyle) {
    m_uTextStyle = uStyle;
    Invalidate();
}
UINT CLabelUI::GetTextStyle() const {
    return m_uTextStyle;
}
void CLabelUI::SetTextColor(DWORD dwTextColor) {
    m_dwTextColor = dwTextColor;
    Invalidate();
}
DWORD CLabelUI::GetTextColor() const {
    return m_dwTextColor;
}
void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}
DWORD CLabelUI::GetDisabledTextColor() const {
    return m_dwDisabledTextColor;
}
void CLabelUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}
int CLabelUI::GetFont() const {
    return m_iFont;
}
// The member keeps the padding as it was set; scaling happens on each read, so a value read here
// must not be passed back to SetTextPadding, or it would be scaled twice.
RECT CLabelUI::GetTextPadding() const {
    return ScaleRect(m_rcTextPadding);
}
void CLabelUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
}
bool CLabelUI::IsShowHtml() const {
    return m_bShowHtml;
}
void CLabelUI::SetShowHtml(bool bShowHtml) {
    m_bShowHtml = bShowHtml;
}

bool CLabelUI::GetAutoCalcWidth() const {
    return m_bAutoCalcWidth;
}
void CLabelUI::SetAutoCalcWidth(bool bAutoCalcWidth) {
    m_bAutoCalcWidth = bAutoCalcWidth;
    // The width a label asks for changes the place of its siblings, so the parent has to lay out
    // again; a repaint alone would not do.
    NeedParentUpdate();
}

SIZE CLabelUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CControlUI::EstimateSize(szAvailable);
    // A width of 0 means none was fixed, and PlaceLinear would stretch such a child. Filling it in
    // here makes the label count as fixed: a text 40 wide with paddings 4 and 6 asks for 50.
    if (m_bAutoCalcWidth && size.cx == 0) {
        RECT pad = GetTextPadding();
        size.cx = CRasterCanvas::MeasureTextWidth(m_pManager, GetPaintText(), m_iFont) + pad.left + pad.right;
    }
    return size;
}

void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    CDuiString value(pstrValue);
    if (name == L"align") {
        // All alignment bits go first so that two never stand together. DT_LEFT is 0, so any value
        // without "center" or "right" ends up left-aligned.
        m_uTextStyle &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (value.Find(L"center") >= 0)
            m_uTextStyle |= DT_CENTER;
        else if (value.Find(L"right") >= 0)
            m_uTextStyle |= DT_RIGHT;
    } else if (name == L"valign") {
        // DT_TOP is 0 as well, so here the fallback for other values has to be set explicitly: it
        // is vertical centring.
        m_uTextStyle &= ~static_cast<UINT>(DT_TOP | DT_VCENTER | DT_BOTTOM);
        if (value.Find(L"top") >= 0)
            m_uTextStyle |= DT_TOP;
        else if (value.Find(L"bottom") >= 0)
            m_uTextStyle |= DT_BOTTOM;
        else
            m_uTextStyle |= DT_VCENTER;
    } else if (name == L"endellipsis") {
        if (UIAttr::ParseBool(pstrValue))
            m_uTextStyle |= DT_END_ELLIPSIS;
        else
            m_uTextStyle &= ~static_cast<UINT>(DT_END_ELLIPSIS);
    } else if (name == L"wordbreak") {
        if (UIAttr::ParseBool(pstrValue)) {
            // DT_SINGLELINE and DT_WORDBREAK exclude each other, so each branch clears one before
            // it sets the other.
            m_uTextStyle &= ~static_cast<UINT>(DT_SINGLELINE);
            m_uTextStyle |= DT_WORDBREAK;
        } else {
            m_uTextStyle &= ~static_cast<UINT>(DT_WORDBREAK);
            m_uTextStyle |= DT_SINGLELINE;
        }
    } else if (name == L"font")
        SetFont(UIAttr::ParseInt(pstrValue));
    else if (name == L"textcolor")
        SetTextColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"disabledtextcolor")
        SetDisabledTextColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"textpadding")
        SetTextPadding(UIAttr::ParseRect(pstrValue));
    else if (name == L"showhtml")
        SetShowHtml(UIAttr::ParseBool(pstrValue));
    else if (name == L"autocalcwidth")
        SetAutoCalcWidth(UIAttr::ParseBool(pstrValue));
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

CDuiString CLabelUI::GetPaintText() const {
    return m_sText;
}

void CLabelUI::PaintText(HDC hDC) {
    CDuiString text = GetPaintText();
    if (text.IsEmpty())
        return;
    // Colour 0 stands for "not set" and falls back to the manager's default, so 0 itself cannot be
    // chosen as a label's own colour. Without a manager it stays 0.
    DWORD textColor = m_dwTextColor != 0 ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0);
    DWORD disabledColor =
        m_dwDisabledTextColor != 0 ? m_dwDisabledTextColor : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0);
    RECT pad = GetTextPadding();
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
    CRenderEngine::DrawText(hDC, m_pManager, rc, text, IsEnabled() ? textColor : disabledColor, m_iFont, m_uTextStyle);
}
