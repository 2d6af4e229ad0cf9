// Opens a dialog of the design workspace over its parent (the main window) as its launcher's
// row says: the window's name, style and extended style, whether the main monitor's DPI is
// applied before the window is centred or after, and whether it runs modally.
#pragma once

#include "foundation/controls/WndDPIBase.h"

// Window styles of the launchers' rows.
inline constexpr DWORD kFramedPopupStyle =
    0x96C80000;                                        // popup, visible, clip siblings and children, frame, system menu
inline constexpr DWORD kPlainPopupStyle = 0x82000000;  // popup, clip children (the modal run shows it)
inline constexpr DWORD kVisiblePopupStyle = 0x90000000;  // popup, visible
inline constexpr DWORD kToolWindowExStyle = 0x80;
inline constexpr DWORD kTopmostToolWindowExStyle = 0x88;

struct DialogLaunchRow {
    const wchar_t* windowName;
    DWORD style;
    DWORD exStyle;
    bool dpiFirst;  // DPI, then centre (the window is centred with its scaled size)
    bool modal;
};

// Creates the dialog's window (its size from its layout), centres it and applies the main
// monitor's DPI in the row's order; then runs it modally and returns the value it closed with,
// or shows it with the keyboard focus and returns 1 at once. 0 when the window could not be
// made. The dialog belongs to its window from the call on: its final message deletes it, also
// when the creation fails.
UINT LaunchDialog(WndDPIBase* dialog, HWND parent, const DialogLaunchRow& row);
