// The one hand-over of a task's step to a window's thread: a blocking send of a private
// message that the window's handler serves (inside any modal loop too), running the step
// there. The window's thread must never wait for the task's thread, or both would wait.
#pragma once

#include "platform/ui/WinUser.h"

#include <functional>

constexpr UINT kWindowStepMessage = WM_USER + 999;

// Runs `step` on the thread that owns `window` and returns once it has run (at once on
// that thread itself). False when the window is gone or does not serve steps: the step did
// not run.
bool RunOnWindowThread(HWND window, const std::function<void()>& step);
// The same with a timed send: false, the step not run, when the window's thread has not
// begun it within timeoutMs, and at once when the window is destroyed before it ran.
bool RunOnWindowThreadWithin(HWND window, UINT timeoutMs, const std::function<void()>& step);

// For the window's message handler: runs the step a kWindowStepMessage carries and sets
// `result`. False for any other message.
bool ServeWindowStep(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
