/*
 * Answers monitor queries for a single screen whose corner is at 0, 0 and whose size is read from
 * GetDeviceCaps at each query. The work area is an optional override behind a mutex. It is stored
 * as given and clipped when GetMonitorInfoW reads it, so it follows a later change of the screen
 * size.
 */
#include "platform/ui/Monitor.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/win32/ScreenDpi.h"

namespace {

std::mutex workAreaLock;
std::optional<RECT> workArea;  // guarded by workAreaLock; none: the whole screen

// The one monitor's handle: any fixed non-null value.
HMONITOR PrimaryMonitor() {
    static int primary = 0;
    return reinterpret_cast<HMONITOR>(&primary);
}

RECT ScreenRect() {
    return RECT{0, 0, GetDeviceCaps(nullptr, HORZRES), GetDeviceCaps(nullptr, VERTRES)};
}

RECT Clip(const RECT& area, const RECT& bounds) {
    RECT clipped{std::clamp(area.left, bounds.left, bounds.right), std::clamp(area.top, bounds.top, bounds.bottom),
                 std::clamp(area.right, bounds.left, bounds.right), std::clamp(area.bottom, bounds.top, bounds.bottom)};
    // An area whose edges are reversed becomes empty instead of negative: left 500 and right 300
    // give right 500, a width of 0.
    clipped.right = std::max(clipped.right, clipped.left);
    clipped.bottom = std::max(clipped.bottom, clipped.top);
    return clipped;
}

}  // namespace

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    RECT window{};
    const RECT screen = ScreenRect();
    // Edges that merely touch do not meet: a window whose right edge is 0 lies off the left side.
    if (GetWindowRect(hwnd, &window) && window.left < screen.right && window.right > screen.left &&
        window.top < screen.bottom && window.bottom > screen.top)
        return PrimaryMonitor();
    return flags == MONITOR_DEFAULTTONULL ? nullptr : PrimaryMonitor();
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != PrimaryMonitor() || info == nullptr || info->cbSize < sizeof(MONITORINFO))
        return FALSE;
    const RECT screen = ScreenRect();
    info->rcMonitor = screen;
    {
        std::lock_guard lock(workAreaLock);
        info->rcWork = workArea ? Clip(*workArea, screen) : screen;
    }
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

namespace ardenix {

void SetWorkArea(const RECT& area) {
    std::lock_guard lock(workAreaLock);
    workArea = area;
}

void ResetWorkArea() {
    std::lock_guard lock(workAreaLock);
    workArea.reset();
}

}  // namespace ardenix
