// The login windows that are open, by window handle. The sign-in and registration tasks hold
// a window's handle, never its object, and reach the object only through this table on the
// window's own thread: a task whose window has closed touches nothing.
#pragma once

#include "service/tasks/LoginPage.h"

#include <functional>

// How long a task's step may wait for the window's thread to take it.
constexpr UINT kLoginStepTimeoutMs = 10000;

// Window's thread: a login window enters once its window exists and leaves before its
// object goes; both on the thread that owns the window.
void AddLoginWindow(HWND window, LoginPage* page);
void RemoveLoginWindow(HWND window);
// Any thread: whether the window is in the table now.
bool IsLoginWindowOpen(HWND window);
// Any thread: runs step with the window's page on the window's thread while the window is in
// the table, and returns once it ran. False, nothing run, when the window has left it, is
// destroyed meanwhile, or its thread does not take the step within kLoginStepTimeoutMs.
bool RunOnLoginWindow(HWND window, const std::function<void(LoginPage&)>& step);
