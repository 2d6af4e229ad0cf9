// Opens the nesting dialog as the design workspace does (its row is in DesignDialogLaunchers.h):
// on the program's views, a modeless tool window over the parent (the main window), centred,
// then scaled for the main monitor's DPI. The dialog deletes itself when its window ends, so
// nothing of it is handed back: its window is the one way to it while it lives.
#pragma once

#include "foundation/threads/CThreadPool.h"
#include "platform/win32/WinDef.h"

// 1 once the window is shown (the call does not wait for it); 0 when the window could not be
// made (the dialog has then ended with it). The flag is not read.
int ShowCarDataNestDialog(HWND parent, CThreadPool* pool, bool flag);
