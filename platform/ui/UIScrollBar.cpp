#include "platform/ui/UIScrollBar.h"

#include <algorithm>
#include <cwchar>

#include "platform/ui/UIContainer.h"

CScrollBarUI::CScrollBarUI() {}

LPCTSTR CScrollBarUI::GetClass() const {
    return L"ScrollBarUI";
}

LPVOID CScrollBarUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"ScrollBar") == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

CContainerUI* CScrollBarUI::GetOwner() const {
    return m_pOwner;
}
void CScrollBarUI::SetOwner(CContainerUI* pOwner) {
    m_pOwner = pOwner;
}
bool CScrollBarUI::IsHorizontal() const {
    return m_bHorizontal;
}
void CScrollBarUI::SetHorizontal(bool bHorizontal) {
    m_bHorizontal = bHorizontal;
}
int CScrollBarUI::GetScrollRange() const {
    return m_nRange;
}

void CScrollBarUI::SetScrollRange(int nRange) {
    m_nRange = std::max(nRange, 0);
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
}

int CScrollBarUI::GetScrollPos() const {
    return m_nScrollPos;
}

void CScrollBarUI::SetScrollPos(int nPos) {
    nPos = std::clamp(nPos, 0, m_nRange);
    if (nPos == m_nScrollPos)
        return;
    m_nScrollPos = nPos;
    if (m_pOwner != nullptr) {
        SIZE pos = m_pOwner->GetScrollPos();
        if (m_bHorizontal)
            pos.cx = nPos;
        else
            pos.cy = nPos;
        m_pOwner->SetScrollPos(pos);
    }
}

int CScrollBarUI::GetLineSize() const {
    return Scale(m_nLineSize);
}
void CScrollBarUI::SetLineSize(int nSize) {
    m_nLineSize = std::max(nSize, 1);
}

void CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (std::wcscmp(pstrName, L"linesize") == 0)
        SetLineSize(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"range") == 0)
        SetScrollRange(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"value") == 0)
        SetScrollPos(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"hor") == 0)
        SetHorizontal(UIAttr::ParseBool(pstrValue));
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}
