// Opens the nesting dialog as the design workspace does (its row is in DesignDialogLaunchers.h):
// on the program's views, a modeless tool window over the parent (the main window), centred,
// then scaled for the main monitor's DPI. The dialog deletes itself when its window ends.
#pragma once

#include "foundation/threads/CThreadPool.h"
#include "ui/design/DesignCarDataNest.h"

// 1 once the window is shown (the call does not wait for it); 0 when the window could not be
// made (the dialog has then ended with it). The flag is not read. `opened`, when given,
// receives the dialog (null on failure).
int ShowCarDataNestDialog(HWND parent, CThreadPool* pool, bool flag, DesignCarDataNest** opened = nullptr);
