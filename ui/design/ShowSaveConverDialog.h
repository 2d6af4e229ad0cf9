// Opens the overwrite-saved-drawing dialog over the save dialog, as its launcher row says: a
// framed modal window, scaled for the main monitor's DPI, then centred. 1 after an overwrite,
// 0 after cancel or close, or when the window could not be made.
#pragma once

#include "files/records/CProjectData.h"
#include "foundation/threads/CThreadPool.h"
#include "ui/design/DesignDialogLaunchers.h"

inline constexpr DialogLaunchRow kSaveConverRow{L"DesignSaveConverDlg", kFramedPopupStyle, kWindowEdgeExStyle, true,
                                                true};

UINT ShowSaveConverDialog(HWND parent, const CProjectData& project, CThreadPool* pool, bool saveCarType);
