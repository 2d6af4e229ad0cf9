/*
 * Keeps a floating tool window at a fixed offset from its owner window. AttachToOwner sets the
 * offset, FollowOwner applies it again after the owner moves, and HandleCustomMessage updates it
 * when the bar itself moves.
 */
#include "app/CToolWndBase.h"

#include "platform/gdi/WinGdi.h"
#include "platform/win32/ScreenDpi.h"

CToolWndBase::CToolWndBase() = default;

CToolWndBase::~CToolWndBase() = default;

// With the owner's corner at 100, 50 on the screen, an x of 449 and a y of 708 put the bar at 549,
// 758.
void CToolWndBase::AttachToOwner(HWND owner, int x, int y) {
    ownerWindow = owner;
    RECT bar{};
    RECT ownerRect{};
    GetWindowRect(m_hWnd, &bar);
    GetWindowRect(owner, &ownerRect);
    SetWindowPos(m_hWnd, nullptr, ownerRect.left + x, ownerRect.top + y, bar.right - bar.left, bar.bottom - bar.top,
                 SWP_SHOWWINDOW);
    // Kept after the move, which reported the same offset already.
    offsetX = x;
    offsetY = y;
}

void CToolWndBase::FollowOwner() {
    RECT ownerRect{};
    // Does nothing without a bar window or a valid owner.
    if (m_hWnd == nullptr || !GetWindowRect(ownerWindow, &ownerRect))
        return;
    SetWindowPos(m_hWnd, HWND_TOP, ownerRect.left + offsetX, ownerRect.top + offsetY, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CToolWndBase::HandleCustomMessage(UINT uMsg, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    // A bar moved by itself thus keeps its new place relative to the owner.
    if (uMsg == WM_WINDOWPOSCHANGED && ownerWindow != nullptr) {
        RECT bar{};
        RECT ownerRect{};
        if (GetWindowRect(m_hWnd, &bar) && GetWindowRect(ownerWindow, &ownerRect)) {
            offsetX = bar.left - ownerRect.left;
            offsetY = bar.top - ownerRect.top;
        }
    }
    return 0;
}

void CToolWndBase::ApplyScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    // Falls back to 96 when no resolution is reported.
    SetDPI(dpi > 0 ? static_cast<unsigned>(dpi) : 96u);
}

void ShowToolWindow(CToolWndBase* window) {
    if (window != nullptr)
        window->ShowWindow(true, true);
}

void HideToolWindow(CToolWndBase* window) {
    if (window != nullptr)
        window->ShowWindow(false, true);
}
