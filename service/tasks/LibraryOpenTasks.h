// The drawing-library pages' open tasks. First argument the page as a DrawingLibraryPage*,
// second unused. Each opens the selected drawings as tabs of their page's kind on the design
// platform and posts message 2022 to the main window: 200 when a tab was opened or
// selected, else 300 with the text of "MainWndDesignOpenFileFail" stored first. lParam 210
// design list, 211 review, 222 share, 227 test.
#pragma once

#include "platform/win32/WinDef.h"

int TaskDesignOpenDrawing(WPARAM page, LPARAM);
int TaskReviewOpenDrawing(WPARAM page, LPARAM);
int TaskShareOpenDrawing(WPARAM page, LPARAM);
int TaskTestOpenDrawing(WPARAM page, LPARAM);
