// The scrolling body of a list that holds its rows; it hands events it does not use to the list.
#pragma once

#include "platform/ui/UIVerticalLayout.h"

class CListUI;

class CListBodyUI : public CVerticalLayoutUI {
public:
    explicit CListBodyUI(CListUI* pOwner);
    LPCTSTR GetClass() const override;
    void DoEvent(TEventUI& event) override;
    void SetScrollPos(SIZE szPos, bool bMsg = true) override;

private:
    CListUI* m_pOwner;  // the list that owns this body
};
