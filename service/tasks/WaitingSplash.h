// The wait splash a window shows while its task runs, and the window's slot for it. The
// window queues its task, then calls ShowWaitingSplash, which returns when the splash has
// closed; the window's handler of message 2022 (run inside the splash's modal loop) closes
// it through the slot. A close that comes before the splash exists (the task was quicker)
// is kept in the slot, and ShowWaitingSplash then returns at once.
//
// Thread rule: the slot's lock guards its members; Close may come from any thread, the
// splash itself lives on the window's thread.
#pragma once

#include "platform/ui/WinUser.h"

#include <mutex>
#include <string>

class WaitingSplashSlot {
public:
    // Posts WM_CLOSE to the splash when one is up; else keeps the close for the next splash.
    void Close();
    // The splash's window while it is up, else null.
    HWND GetSplash() const;

private:
    friend void ShowWaitingSplash(HWND parent, WaitingSplashSlot* slot, const std::wstring& text);

    // Takes a kept close; true when there was one.
    bool TakeKeptClose();
    // Stores the splash; false (nothing stored) when a close came meanwhile, which it takes.
    bool Enter(HWND window);
    // The splash has closed.
    void Leave();

    mutable std::mutex lock;
    HWND splash = nullptr;      // guarded by lock
    bool splashClosed = false;  // guarded by lock; Close has reached the splash that is up
    int keptCloses = 0;         // guarded by lock; closes that came before their splash
    // Guarded by lock: splashes closed otherwise (by the user) whose close is still to come.
    int unansweredSplashes = 0;
};

// Shows a CSplashWnd with the text over `parent` and runs its modal loop until it closes
// (the window's own messages keep being handled meanwhile): created as "msgwnd",
// WS_OVERLAPPEDWINDOW | WS_VISIBLE, 900 by 600, centred over the parent, its handle stored
// in the slot. Returns at once when the slot holds a kept close, or without a slot.
void ShowWaitingSplash(HWND parent, WaitingSplashSlot* slot, const std::wstring& text);
