// The base of the program's windows: keeps the layout scaled for the screen's DPI, at
// creation (SetDPI) and when the window moves to a screen of another DPI (WM_DPICHANGED).
#pragma once

#include "platform/ui/UIWindowImplBase.h"

class WndDPIBase : public WindowImplBase {
public:
    WndDPIBase();
    ~WndDPIBase() override;

    // Applies a DPI to the paint manager when it differs from the one applied last.
    void SetDPI(unsigned dpi);
    unsigned GetDPI() const;

protected:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    unsigned dpi = 0;  // 0 until the first SetDPI; UI thread only
};

// The layout scale of the screen: 1.0 + ((mean DPI - 96) div 24) x 0.25, at least 1.0.
double GetDPIScale();
