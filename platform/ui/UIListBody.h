// The scrolling body of a list that holds its rows; it hands events it does not use to the list.
// Rows are as wide as the list's columns when those outgrow the body, and the header scrolls
// sideways with it. A line is a row, a wheel notch three.
#pragma once

#include "platform/ui/UIVerticalLayout.h"

class CListUI;

class CListBodyUI : public CVerticalLayoutUI {
public:
    explicit CListBodyUI(CListUI* pOwner);
    LPCTSTR GetClass() const override;
    void DoEvent(TEventUI& event) override;
    void SetScrollPos(SIZE szPos, bool bMsg = true) override;
    int GetScrollStepSize() const override;
    int GetWheelStepSize() const override;

protected:
    SIZE PlaceItems(const RECT& rcArea) override;

private:
    CListUI* m_pOwner;  // the list that owns this body
};
