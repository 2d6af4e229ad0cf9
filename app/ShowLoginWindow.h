// The login window's entry: runs it modally and answers 1 when the user signed in.
#pragma once

#include "foundation/CThreadPool.h"
#include "platform/ui/WinUser.h"

#include <string>

UINT ShowLoginWindow(HWND parent, const std::wstring& buttonText, CThreadPool* pool);
