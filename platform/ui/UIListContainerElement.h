// A list row that holds controls (cells) left to right. Clicks select it through its list,
// a double click activates it ("itemactivate"); other events go to the list.
#pragma once

#include "platform/ui/UIHorizontalLayout.h"
#include "platform/ui/UIListItemImpl.h"

class CListContainerElementUI : public CListItemImpl<CHorizontalLayoutUI> {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void PaintBkColor(HDC hDC) override;
};
