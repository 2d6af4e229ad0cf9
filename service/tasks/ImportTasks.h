// The pool tasks of the library's import and add windows. First argument the window (as an
// ImportWindow* or AddRecordWindow*), second unused. They post message 2022 with lParam 0 to
// the window itself.
#pragma once

#include "platform/win32/WinDef.h"

// Converts the import folder (when there is one), then collects the lines of the import list
// marked for upload whose project file lies under the list's folder: 207, or 206 with the
// text of "MainWndDesignAddMessageFail".
int TaskDesignImportScan(WPARAM window, LPARAM);
// Sends the collected drawings in groups of 10 and writes "0" marks into the import list for
// the accepted ones: 209 when every group went through, else 208 with each failed group's
// text appended.
int TaskDesignImportUpload(WPARAM window, LPARAM);
// Adds the window's drawing with its project file, or changes an existing one: 209, or 208
// with the reason as the window's progress text.
int TaskDesignAddRecord(WPARAM window, LPARAM);
