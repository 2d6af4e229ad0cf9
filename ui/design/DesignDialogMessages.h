// What the design platform and its text and size dialogs exchange: the dialogs' window handles
// (empty while a dialog is closed), the picked point the platform hands a waiting dialog with
// message 2024, and the codes of the message 2022 the dialogs send the main window.
// UI thread only.
#pragma once

#include "platform/ui/WinUser.h"

extern HWND CreateTextWndHandle;  // the text dialog DesignCreateTextWnd
extern HWND ModifySizeWndHandle;  // the size dialog DesignModifyEditSizeWnd

// Message 2024: a point picked on the design canvas, lParam the point's record, which the
// receiving dialog frees.
constexpr UINT kPickedPointMessage = WM_USER + 1000;
constexpr WPARAM kPickedPointForSize = 331;
constexpr WPARAM kPickedPointForText = 333;

// Message 2022 from the dialogs (wParam; lParam as told).
constexpr WPARAM kSizeAccepted = 229;    // lParam the scale's record, freed by the platform
constexpr WPARAM kSizeWaitsPoint = 330;  // lParam 1: pick the scaling centre; other: closed
constexpr WPARAM kTextAccepted = 332;
constexpr WPARAM kTextWaitsPoint = 333;  // lParam 1: pick the text position; other: no more

// Heap records passed as lParam, blocks of doubles; the receiver frees them with
// FreeDialogRecord (a null lParam is ignored).
// The picked point's world coordinates (millimetres), x then y.
LPARAM NewPickedPointRecord(double x, double y);
// The size dialog's scale: scaleX, scaleY, centreX, centreY.
LPARAM NewSizeScaleRecord(double scaleX, double scaleY, double centreX, double centreY);
void FreeDialogRecord(LPARAM record);
