#include "app/CreateMainWindow.h"

#include "foundation/language/LanguagePack.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win32/ScreenDpi.h"

#include <memory>

namespace {

constexpr DWORD kMainWindowStyle = 0x10CF0000;  // visible overlapped window
constexpr int kCreateWidth = 900;
constexpr int kCreateHeight = 600;

// The DPI of the screen that holds the point (1, 1): this platform has one screen.
unsigned ScreenDpiAtOrigin() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96u;
}

}  // namespace

CMainWnd* CreateMainWindow(HWND parent, CThreadPool* pool) {
    return CreateMainWindow(parent, pool, GetProgramMainWindowPages());
}

CMainWnd* CreateMainWindow(HWND parent, CThreadPool* pool, const MainWindowPages& pages) {
    auto window = std::make_unique<CMainWnd>(pool, pages);
    if (window->Create(parent, GetLanguageText(L"MainWndDataCenter").c_str(), kMainWindowStyle, 0, 0, 0, kCreateWidth,
                       kCreateHeight) == nullptr) {
        return nullptr;
    }
    window->SetDPI(ScreenDpiAtOrigin());
    window->CenterWindow();
    CPaintManagerUI::MessageLoop();
    return window.release();
}
