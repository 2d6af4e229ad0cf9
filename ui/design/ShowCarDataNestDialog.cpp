#include "ui/design/ShowCarDataNestDialog.h"

#include "platform/gdi/WinGdi.h"
#include "platform/win32/ScreenDpi.h"

namespace {

constexpr DWORD kFramedPopup = 0x96C80000;  // popup, visible, clip siblings and children, frame, system menu
constexpr DWORD kToolWindow = 0x80;

unsigned MainScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int horizontal = GetDeviceCaps(screen, LOGPIXELSX);
    const int vertical = GetDeviceCaps(screen, LOGPIXELSY);
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return static_cast<unsigned>((horizontal + vertical) / 2);
}

}  // namespace

int ShowCarDataNestDialog(HWND parent, CThreadPool* pool, bool, DesignCarDataNest** opened) {
    if (opened)
        *opened = nullptr;
    auto* dialog = new DesignCarDataNest(pool);
    // A window that fails on creation has already ended, and the dialog with it.
    if (dialog->Create(parent, L"CarDataNestWnd", kFramedPopup, kToolWindow) == nullptr)
        return 0;
    dialog->CenterWindow();
    dialog->SetDPI(MainScreenDpi());
    ::ShowWindow(dialog->GetHWND(), SW_SHOW);
    if (opened)
        *opened = dialog;
    return 1;
}
