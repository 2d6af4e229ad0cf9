#include "service/tasks/LoginWindowTable.h"

#include "service/tasks/WindowStep.h"

#include <map>
#include <mutex>

namespace {

std::mutex tableLock;
std::map<HWND, LoginPage*> openWindows;  // guarded by tableLock; the pages are not owned

LoginPage* PageOf(HWND window) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto found = openWindows.find(window);
    return found == openWindows.end() ? nullptr : found->second;
}

}  // namespace

void AddLoginWindow(HWND window, LoginPage* page) {
    if (window == nullptr || page == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(tableLock);
    openWindows[window] = page;
}

void RemoveLoginWindow(HWND window) {
    std::lock_guard<std::mutex> guard(tableLock);
    openWindows.erase(window);
}

bool IsLoginWindowOpen(HWND window) {
    return PageOf(window) != nullptr;
}

bool RunOnLoginWindow(HWND window, const std::function<void(LoginPage&)>& step) {
    if (!step || !IsLoginWindowOpen(window)) {
        return false;
    }
    bool ran = false;
    RunOnWindowThreadWithin(window, kLoginStepTimeoutMs, [&] {
        // On the window's thread the page cannot leave the table while the step runs: it
        // leaves on this thread too.
        if (LoginPage* page = PageOf(window)) {
            step(*page);
            ran = true;
        }
    });
    return ran;
}
