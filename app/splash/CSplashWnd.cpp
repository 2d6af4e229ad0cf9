/*
 * Keeps the splash text and its label in step across threads, and ties the object's life to that
 * of its window. A text set before the window exists waits in splashText until InitWindow
 * publishes the handle and thread id and shows it. Later texts go straight to ShowText or travel
 * as a heap copy through the message queue to HandleCustomMessage. OnFinalMessage withdraws the
 * handle and ends the object.
 */
#include "app/splash/CSplashWnd.h"

#include <memory>

namespace {

// A copy of a new text for the label, posted from another thread; the window frees it.
constexpr UINT kSplashTextMessage = WM_USER + 267;
constexpr UINT kCloseButtonResult = 16;

}  // namespace

CSplashWnd::CSplashWnd(const CDuiString& text) : splashText(text.str()) {}

CSplashWnd::~CSplashWnd() = default;

void CSplashWnd::SetSplashText(const CDuiString& text) {
    HWND target = nullptr;
    bool onWindowThread = false;
    {
        // The text is stored and the handle read under one lock, so a text set while InitWindow
        // runs is either picked up there or finds the handle already set.
        std::lock_guard<std::mutex> guard(textLock);
        splashText = text.str();
        target = window;
        onWindowThread = uiThread == std::this_thread::get_id();
    }
    if (target == nullptr) {
        return;  // InitWindow shows the kept text
    }
    if (onWindowThread) {
        ShowText(text.str());
        return;
    }
    PostSplashText(target, text.str());
}

void CSplashWnd::PostSplashText(HWND splash, const std::wstring& text) {
    if (splash == nullptr) {
        return;
    }
    auto copy = std::make_unique<std::wstring>(text);
    // Ownership passes to the queue only when the post succeeds; on failure the unique_ptr still
    // frees the copy.
    if (::PostMessageW(splash, kSplashTextMessage, 0, reinterpret_cast<LPARAM>(copy.get()))) {
        copy.release();  // the window frees it
    }
}

void CSplashWnd::InitWindow() {
    promptLabel = m_pm.FindControl(L"SplashLabel");
    std::wstring text;
    {
        std::lock_guard<std::mutex> guard(textLock);
        window = m_hWnd;
        uiThread = std::this_thread::get_id();
        text = splashText;
    }
    ShowText(text);
}

void CSplashWnd::ShowText(const std::wstring& text) {
    if (promptLabel != nullptr) {
        promptLabel->SetText(text.c_str());
    }
}

LPCTSTR CSplashWnd::GetWindowClassName() const {
    return L"SplashWnd";
}

void CSplashWnd::OnFinalMessage(HWND hWnd) {
    {
        // The inner block releases textLock before the delete below destroys the mutex with the
        // object.
        std::lock_guard<std::mutex> guard(textLock);
        window = nullptr;
    }
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}

void CSplashWnd::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"SplashCloseBtn") {
        return;
    }
    ::PostMessageW(GetParent(m_hWnd), kSplashClosedMessage, 0, 0);
    Close(kCloseButtonResult);
}

CDuiString CSplashWnd::GetSkinFile() {
    return L"splash.xml";
}

LRESULT CSplashWnd::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LRESULT built = WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
    if (built != 0) {
        return built;
    }
    // The layout's size replaces the size the window was created with.
    const SIZE layoutSize = m_pm.GetInitSize();
    if (layoutSize.cx > 0 && layoutSize.cy > 0) {
        // SWP_NOMOVE makes the two zeros ignored as a position, so only the size changes.
        SetWindowPos(m_hWnd, nullptr, 0, 0, layoutSize.cx, layoutSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT CSplashWnd::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT CSplashWnd::HandleCustomMessage(UINT uMsg, WPARAM, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    if (uMsg == kSplashTextMessage) {
        // Takes back the ownership that PostSplashText released; the copy is freed when this block
        // ends.
        std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(lParam));
        ShowText(*text);
        bHandled = TRUE;
    }
    return 0;
}
