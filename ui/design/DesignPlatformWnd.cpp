#include "ui/design/DesignPlatformWnd.h"

DesignPlatformWnd::DesignPlatformWnd(CMainWnd* window) : mainWnd(window) {}

DesignPlatformWnd::~DesignPlatformWnd() = default;

void DesignPlatformWnd::InitWindow() {}

void DesignPlatformWnd::Notify(TNotifyUI&) {}

LRESULT DesignPlatformWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 1;
}
