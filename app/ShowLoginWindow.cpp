#include "app/ShowLoginWindow.h"

#include "app/LoginWnd.h"
#include "foundation/language/LanguagePack.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win32/ScreenDpi.h"

namespace {

// The primary monitor's DPI: the mean of the screen's two logical DPIs.
unsigned PrimaryMonitorDpi() {
    HDC screen = GetDC(nullptr);
    const int horizontal = GetDeviceCaps(screen, LOGPIXELSX);
    const int vertical = GetDeviceCaps(screen, LOGPIXELSY);
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return static_cast<unsigned>((horizontal + vertical) / 2);
}

}  // namespace

UINT ShowLoginWindow(HWND parent, const std::wstring& title, CThreadPool* pool) {
    auto* window = new LoginWnd(pool);  // deletes itself when its window is gone
    if (window->Create(parent, GetLanguageText(L"LoginOk").c_str(), WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                       WS_EX_WINDOWEDGE) == nullptr) {
        return 0;  // its final message deleted the object
    }
    window->SetDPI(PrimaryMonitorDpi());
    window->CenterWindow();
    if (!title.empty()) {
        if (CControlUI* caption = window->GetPaintManagerUI()->FindControl(L"MessageTitle")) {
            caption->SetText(title.c_str());
        }
    }
    return window->ShowModal();
}
