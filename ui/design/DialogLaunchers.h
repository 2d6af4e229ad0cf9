// The launchers of the design platform's modal dialogs: each builds its dialog over the
// parent (the main window), centres it, scales it for the screen and runs it modally.
// Each returns the modal result, 0 when the dialog could not be shown. UI thread only.
#pragma once

#include "files/CProjectData.h"
#include "foundation/CThreadPool.h"
#include "platform/win32/WinDef.h"

UINT ShowCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool);
UINT ShowOpenFileShareDialog(HWND parent);
UINT ShowSaveCustomerFileDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool);
