/*
 * Pairs each splash with one Close, whichever comes first. ShowWaitingSplash takes a kept close or
 * registers its window with Enter, runs the modal loop and ends with Leave; the counters carry
 * closes and splashes that missed each other.
 */
#include "service/tasks/WaitingSplash.h"

#include "app/splash/CSplashWnd.h"

namespace {

constexpr DWORD kSplashStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;  // 0x10CF0000
constexpr int kSplashWidth = 900;
constexpr int kSplashHeight = 600;

}  // namespace

void WaitingSplashSlot::Close() {
    std::lock_guard<std::mutex> guard(lock);
    // The flag limits a splash to one WM_CLOSE; a further Close goes to the counters.
    if (splash != nullptr && !splashClosed) {
        splashClosed = true;
        PostMessageW(splash, WM_CLOSE, 0, 0);
    } else if (unansweredSplashes > 0) {
        --unansweredSplashes;  // the close of a splash the user has closed already
    } else {
        ++keptCloses;
    }
}

HWND WaitingSplashSlot::GetSplash() const {
    std::lock_guard<std::mutex> guard(lock);
    return splash;
}

bool WaitingSplashSlot::TakeKeptClose() {
    std::lock_guard<std::mutex> guard(lock);
    if (keptCloses == 0) {
        return false;
    }
    --keptCloses;
    return true;
}

bool WaitingSplashSlot::Enter(HWND window) {
    std::lock_guard<std::mutex> guard(lock);
    // Catches a Close that arrived after TakeKeptClose found none but before the window was
    // stored.
    if (keptCloses > 0) {
        --keptCloses;
        return false;
    }
    splash = window;
    splashClosed = false;
    return true;
}

void WaitingSplashSlot::Leave() {
    std::lock_guard<std::mutex> guard(lock);
    // Without this count, the task's late Close would be kept and suppress the next splash. User
    // closes first: 0 to 1; then Close: 1 to 0.
    if (!splashClosed) {
        ++unansweredSplashes;
    }
    splash = nullptr;
    splashClosed = false;
}

void ShowWaitingSplash(HWND parent, WaitingSplashSlot* slot, const std::wstring& text) {
    if (slot == nullptr || slot->TakeKeptClose()) {
        return;
    }
    // The splash deletes itself when its window is gone, also when its creation fails.
    auto* splash = new CSplashWnd(text);
    const HWND window = splash->Create(parent, L"msgwnd", kSplashStyle, 0, 0, 0, kSplashWidth, kSplashHeight);
    if (window == nullptr) {
        return;
    }
    splash->CenterWindow();
    if (!slot->Enter(window)) {
        DestroyWindow(window);
        return;
    }
    splash->ShowModal();  // the object is gone when this returns
    slot->Leave();
}
