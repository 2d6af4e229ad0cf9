// Modeless dialogs from the dialog templates of the program's resources (DialogTemplate.h):
// CreateDialogParamW makes a window of the dialog class with the template's styles and its
// size in dialog units, hands its messages to the dialog procedure and does the default
// handling of whatever the procedure leaves (answers FALSE to).
#pragma once

#include "platform/ui/WinUser.h"
#include "platform/win32/Resource.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

#define WM_SETFONT 0x0030
#define WM_INITDIALOG 0x0110
#define DS_FIXEDSYS 0x0008L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_CONTROL 0x0400L
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define DWLP_MSGRESULT 0

// The window class of every dialog.
inline constexpr const wchar_t* kDialogClassName = L"#32770";

// Creates the dialog of template `templateName` (a number or a name of type RT_DIALOG) as a
// child or owned window of parent, with proc as its dialog procedure. The procedure sees no
// creation messages; it gets WM_INITDIALOG (wParam null, lParam initParam) once the window
// exists, and the window is shown afterwards only when the template has WS_VISIBLE. Null when
// the template is missing or unreadable, the parent is not a window, proc is null, or the
// procedure destroys the window during WM_INITDIALOG. A child dialog sits at (0, 0).
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);

// Dialog units to pixels, with the base units of "MS Shell Dlg" at 8 points (6 by 13 pixels
// at 96 DPI, scaled with the screen's DPI): x * base / 4, y * base / 8.
BOOL MapDialogRect(HWND dialog, RECT* rect);

// The procedure's answer to the message being handled (DWLP_MSGRESULT) is not modelled: a
// procedure's nonzero answer is the message's result.
