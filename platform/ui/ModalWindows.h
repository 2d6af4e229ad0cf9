// The windows whose modal loop (CWindowWnd::ShowModal) runs now. The desktop host reads it on
// its own thread to give such a window the keyboard, whatever its style; a mutex guards it.
#pragma once

#include "platform/ui/WinUser.h"

void EnterModalLoop(HWND hwnd);
void LeaveModalLoop(HWND hwnd);
bool RunsModalLoop(HWND hwnd);
