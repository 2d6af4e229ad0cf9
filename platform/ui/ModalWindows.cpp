/*
 * Keeps a mutex-guarded multiset of window handles, so a window entered twice still counts as
 * modal until it has been left twice.
 */
#include "platform/ui/ModalWindows.h"

#include <mutex>
#include <set>

namespace {

std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

// Guarded by Guard().
std::multiset<HWND>& Modal() {
    static std::multiset<HWND> windows;
    return windows;
}

}  // namespace

void EnterModalLoop(HWND hwnd) {
    std::lock_guard<std::mutex> lock(Guard());
    Modal().insert(hwnd);
}

void LeaveModalLoop(HWND hwnd) {
    std::lock_guard<std::mutex> lock(Guard());
    // Erasing by iterator drops one entry; erasing by value would drop the nested ones too.
    if (auto found = Modal().find(hwnd); found != Modal().end())
        Modal().erase(found);
}

bool RunsModalLoop(HWND hwnd) {
    std::lock_guard<std::mutex> lock(Guard());
    return Modal().count(hwnd) != 0;
}
