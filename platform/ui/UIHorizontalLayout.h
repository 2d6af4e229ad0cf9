// Children placed left to right: fixed widths as given, the rest of the width shared equally
// by the children without one; heights fill the area unless fixed.
#pragma once

#include "platform/ui/UIContainer.h"

class CHorizontalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

protected:
    SIZE PlaceItems(const RECT& rcArea) override;
};
