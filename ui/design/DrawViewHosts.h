// The host windows of the five drawing views (app/DrawViews.h): child dialogs without
// controls, made from the program's empty dialog templates, whose dialog procedures hand the
// window's messages to their view: GL set-up and tear-down, size, paint, the mouse with
// capture and, for the design view, the cursor and the notices (message 2022) to the parent.
// No procedure takes the keyboard or the wheel. UI thread only.
#pragma once

#include "platform/ui/WinDialog.h"

// Dialog templates of the hosts, and the cursor of the design view's curve-point snap.
inline constexpr int kDesignViewHostTemplate = 101;
inline constexpr int kPreviewViewHostTemplate = 103;
inline constexpr int kPatternViewHostTemplate = 104;
inline constexpr int kCarPictureViewHostTemplate = 131;
inline constexpr int kSnapCurvePointCursor = 109;

// Each creates its host as a child of parent and shows it; null when the dialog cannot be
// made (nothing is shown then).
HWND CreateDesignViewHost(HINSTANCE instance, HWND parent);
HWND CreateCuttingViewHost(HINSTANCE instance, HWND parent);
HWND CreateNestViewHost(HINSTANCE instance, HWND parent);
HWND CreateModelPickViewHost(HINSTANCE instance, HWND parent);
HWND CreateCarPictureViewHost(HINSTANCE instance, HWND parent);

// The dialog procedures: TRUE for WM_ERASEBKGND, FALSE for every other message (also those
// they handle), so that the default dialog handling still runs.
INT_PTR CALLBACK DesignViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CuttingViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK NestViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ModelPickViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CarPictureViewHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
