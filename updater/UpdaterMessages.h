// What the download thread tells the progress window, always with SendMessageW.
#pragma once

#include "platform/ui/WinUser.h"

// lParam: the percentage downloaded.
inline constexpr UINT UM_DOWNLOAD_PROGRESS = WM_USER + 101;
// lParam: 200.
inline constexpr UINT UM_DOWNLOAD_SUCCEEDED = WM_USER + 103;
// lParam: 0.
inline constexpr UINT UM_DOWNLOAD_FAILED = WM_USER + 104;
