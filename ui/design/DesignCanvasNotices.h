// The message 2022 that the design view's host posts to its parent after clicks and double
// clicks on the canvas (wParam, lParam).
#pragma once

#include "platform/win32/WinDef.h"

constexpr WPARAM kClickNotice = 213;
constexpr LPARAM kRightClicked = 100;
constexpr LPARAM kLeftClicked = 200;
constexpr LPARAM kPointPicked = 2000;  // a left click while a dialog waits for a point

constexpr WPARAM kDoubleClickNotice = 336;
constexpr LPARAM kDoubleClickOnSelection = 0;  // in part selection, a part selected
constexpr LPARAM kDoubleClickOnNothing = 1;    // in part selection, nothing selected
constexpr LPARAM kDoubleClickInPointMode = 2;  // in curve-point selection
