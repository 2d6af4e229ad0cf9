// The cutting dialog's launcher (ShowCuttingDialog opens it on the program's views): built
// with the open drawing's record and the shared pool, titled "DesignCuttingWnd", a framed popup
// tool window scaled for the main monitor's DPI, then centred, run modally. Returns the modal
// result: 1 after a send or a failed recording, 0 after Cancel, 16 after the close button, 0
// when the window cannot be created.
#pragma once

#include "files/records/CProjectData.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/win32/WinDef.h"
#include "ui/design/CuttingDialogViews.h"

UINT OpenCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool);
// The same with other views (tests).
UINT OpenCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool, const CuttingDialogViews& views);
