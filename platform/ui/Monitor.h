// The monitors: one, the screen of platform/win32/ScreenDpi.h, with a work area (the screen
// less what a task bar would take). Headless the work area is the whole screen unless a test
// sets another (ardenix::SetWorkArea).
#pragma once

#include "platform/ui/WinUser.h"

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags = 0;
};
using LPMONITORINFO = MONITORINFO*;

// The monitor the window's rectangle meets; for a window that meets none (or a handle that
// names none) null with MONITOR_DEFAULTTONULL, else the primary monitor.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// Fills the screen rectangle and the work area; FALSE for an unknown monitor or a size
// field too small.
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
#define GetMonitorInfo GetMonitorInfoW

namespace ardenix {
// The work area of the primary monitor from now on (screen coordinates), clipped to the screen.
void SetWorkArea(const RECT& area);
// Back to the whole screen.
void ResetWorkArea();
}  // namespace ardenix
