/*
 * Keeps a value between two bounds and paints the part of the bar it has reached. The setters of
 * the bounds pass the stored value through SetValue again, so it fits after either bound moves.
 * Painting turns the value into a share of the control's rectangle and draws the foreground image
 * there.
 */
#include "platform/ui/UIProgress.h"

#include <algorithm>
#include <cwchar>

#include "platform/ui/UIPaintManager.h"

LPCTSTR CProgressUI::GetClass() const {
    return L"ProgressUI";
}

LPVOID CProgressUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Progress") == 0)
        return static_cast<CProgressUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

bool CProgressUI::IsHorizontal() const {
    return m_bHorizontal;
}
void CProgressUI::SetHorizontal(bool bHorizontal) {
    m_bHorizontal = bHorizontal;
    Invalidate();
}
int CProgressUI::GetMinValue() const {
    return m_nMin;
}
void CProgressUI::SetMinValue(int nMin) {
    m_nMin = nMin;
    SetValue(m_nValue);
}
int CProgressUI::GetMaxValue() const {
    return m_nMax;
}
void CProgressUI::SetMaxValue(int nMax) {
    m_nMax = nMax;
    SetValue(m_nValue);
}
int CProgressUI::GetValue() const {
    return m_nValue;
}
void CProgressUI::SetValue(int nValue) {
    // The upper bound is raised to the minimum when the maximum lies below it, because std::clamp
    // needs ordered bounds; min 50 with max 20 gives the value 50.
    m_nValue = std::clamp(nValue, m_nMin, std::max(m_nMin, m_nMax));
    Invalidate();
}
LPCTSTR CProgressUI::GetForeImage() const {
    return m_sForeImage;
}
void CProgressUI::SetForeImage(LPCTSTR pStrImage) {
    m_sForeImage = pStrImage;
    Invalidate();
}

// The order of attributes matters: with the default maximum of 100, a value of 150 set before a
// max of 200 is cut to 100 and stays there.
void CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"hor")
        SetHorizontal(UIAttr::ParseBool(pstrValue));
    else if (name == L"min")
        SetMinValue(UIAttr::ParseInt(pstrValue));
    else if (name == L"max")
        SetMaxValue(UIAttr::ParseInt(pstrValue));
    else if (name == L"value")
        SetValue(UIAttr::ParseInt(pstrValue));
    else if (name == L"foreimage")
        SetForeImage(pstrValue);
    else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CProgressUI::PaintStatusImage(HDC hDC) {
    // An empty range has no share to show, and would divide by zero below.
    if (m_nMax <= m_nMin)
        return;
    // In 64 bits: the range of two ints and its product with a length overflow int.
    const long long done = static_cast<long long>(m_nValue) - m_nMin;
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    RECT bar = m_rcItem;
    // With bounds 0 and 100, value 30 and a width of 200, the bar is 200 * 30 / 100 = 60 pixels
    // wide. A vertical bar grows from the bottom up.
    if (m_bHorizontal)
        bar.right = bar.left + static_cast<LONG>((m_rcItem.right - m_rcItem.left) * done / range);
    else
        bar.top = bar.bottom - static_cast<LONG>((m_rcItem.bottom - m_rcItem.top) * done / range);
    if (!m_sForeImage.IsEmpty())
        CRenderEngine::DrawImageString(hDC, m_pManager, bar, bar, m_sForeImage);
}
