// Children stacked top to bottom: fixed heights as given, the rest of the height shared
// equally by the children without one; widths fill the area unless fixed.
#pragma once

#include "platform/ui/UIContainer.h"

class CVerticalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};
