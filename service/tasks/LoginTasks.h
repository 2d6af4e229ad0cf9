// The login window's pool tasks. First argument: the login window's handle (HWND), which
// reaches the window through the table of open login windows; second: 0.
#pragma once

#include "platform/win32/WinDef.h"

// Signs the user in and prepares the signed-in data; only a complete sign-in posts message
// 2022 (199) to the login window. 1 when it completed.
int TaskLogin(WPARAM loginWindow, LPARAM value);
// Sends a new account; the outcome shows in the window's labels, nothing is posted. 0 always.
int TaskRegister(WPARAM loginWindow, LPARAM value);
