// A list or combo row that shows one text.
#pragma once

#include "platform/ui/UIListElement.h"

class CListLabelElementUI : public CListElementUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void PaintBkColor(HDC hDC) override;
    void PaintText(HDC hDC) override;
};
