// The column heads of a list, left to right.
#pragma once

#include "platform/ui/UIHorizontalLayout.h"

class CListHeaderUI : public CHorizontalLayoutUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    SIZE EstimateSize(SIZE szAvailable) override;
};
