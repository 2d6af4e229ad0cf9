// The login window's entry: runs it modally and answers 1 when the user signed in.
#pragma once

#include "foundation/threads/CThreadPool.h"
#include "platform/ui/WinUser.h"

#include <string>

// Creates the login window (LoginWnd) and runs it modally: 1 after a complete sign-in, 0 from
// its close button. title goes into a control "MessageTitle" when the layout has one.
UINT ShowLoginWindow(HWND parent, const std::wstring& title, CThreadPool* pool);
