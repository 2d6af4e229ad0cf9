/*
 * Hands the DPI to the paint manager and asks for a new layout when it changes.
 * HandleCustomMessage calls SetDPI before it moves the window, so the new scale is already in
 * place when the window takes its suggested size.
 */
#include "foundation/controls/WndDPIBase.h"

#include <algorithm>

#include "platform/gdi/WinGdi.h"
#include "platform/win32/ScreenDpi.h"

WndDPIBase::WndDPIBase() {}

WndDPIBase::~WndDPIBase() {}

void WndDPIBase::SetDPI(unsigned newDpi) {
    if (newDpi == dpi)
        return;
    m_pm.SetDPI(static_cast<int>(newDpi));
    dpi = newDpi;
    if (m_pm.GetRoot() != nullptr)
        m_pm.GetRoot()->NeedUpdate();
}

unsigned WndDPIBase::GetDPI() const {
    return dpi;
}

LRESULT WndDPIBase::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg != WM_DPICHANGED)
        return 0;
    SetDPI(LOWORD(wParam));
    if (auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
        SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Asks for a layout even when SetDPI returned early because the value was unchanged.
    if (m_pm.GetRoot() != nullptr)
        m_pm.GetRoot()->NeedUpdate();
    bHandled = FALSE;  // the default processing sees the message too
    return 0;
}

double GetDPIScale() {
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    int horizontal = GetDeviceCaps(screen, LOGPIXELSX);
    int vertical = GetDeviceCaps(screen, LOGPIXELSY);
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    int mean = (horizontal + vertical) / 2;
    // At 143 DPI, 47 / 24 gives 1 step and a scale of 1.25; 144 gives 1.5. At 72 the result is
    // 0.75, raised below to 1.0.
    double scale = 1.0 + ((mean - 96) / 24) * 0.25;  // integer division truncates toward zero
    return std::max(scale, 1.0);
}
