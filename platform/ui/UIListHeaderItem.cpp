#include "platform/ui/UIListHeaderItem.h"

#include <cwchar>

#include "platform/ui/UIPaintManager.h"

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
    if (!CControlUI::Activate())
        return false;
    if (m_pManager != nullptr)
        m_pManager->SendNotify(this, DUI_MSGTYPE_HEADERCLICK);
    return true;
}

void CListHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (std::wcscmp(pstrName, L"sepwidth") == 0)
        SetSepWidth(UIAttr::ParseInt(pstrValue));
    else if (std::wcscmp(pstrName, L"sepimage") == 0)
        SetSepImage(pstrValue);
    else if (std::wcscmp(pstrName, L"dragable") == 0)
        SetDragable(UIAttr::ParseBool(pstrValue));
    else
        CButtonUI::SetAttribute(pstrName, pstrValue);
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC) {
    CButtonUI::PaintStatusImage(hDC);
    if (m_sSepImage.IsEmpty())
        return;
    RECT sep{m_rcItem.right - GetSepWidth(), m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    CRenderEngine::DrawImageString(hDC, m_pManager, sep, sep, m_sSepImage);
}
