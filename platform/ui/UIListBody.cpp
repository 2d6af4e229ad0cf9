#include "platform/ui/UIListBody.h"

#include "platform/ui/UIList.h"

CListBodyUI::CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}

LPCTSTR CListBodyUI::GetClass() const {
    return L"ListBodyUI";
}

void CListBodyUI::DoEvent(TEventUI& event) {
    if (m_pOwner != nullptr)
        m_pOwner->DoEvent(event);
    else
        CVerticalLayoutUI::DoEvent(event);
}

void CListBodyUI::SetScrollPos(SIZE szPos, bool bMsg) {
    CVerticalLayoutUI::SetScrollPos(szPos, bMsg);
}
