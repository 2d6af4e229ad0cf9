// The system's single-line edit window class "Edit": its text, limit, password character,
// read-only and number styles, caret and selection in a CEditBuffer, edited by the keys
// (WM_KEYDOWN, WM_CHAR), the mouse (a press places the caret at the point, measured in the font
// of WM_SETFONT; a drag selects; a double click selects a word), the clipboard messages
// (WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO) and EM_GETSEL, EM_SETSEL, EM_REPLACESEL,
// EM_UNDO; it tells its parent of changes with WM_COMMAND (EN_UPDATE, EN_CHANGE) as the real
// control does. It paints nothing itself: its owner shows the text (GetSystemEditState).
#pragma once

#include <optional>
#include <string>

#include "platform/ui/WinUser.h"

LRESULT SystemEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What an edit window shows and holds, for tests and the test driver.
struct SystemEditState {
    std::wstring text;
    wchar_t passwordChar = 0;
    UINT limit = 0;
    bool readOnly = false;
    bool modified = false;
    size_t caret = 0;
    size_t selectionStart = 0, selectionEnd = 0;
    // The background brush its parent answered to WM_CTLCOLOREDIT at the last paint (0: system colours).
    HGDIOBJ lastBrush = nullptr;
};
std::optional<SystemEditState> GetSystemEditState(HWND hwnd);
// The text as the window paints it: password characters in place of the text in password mode.
std::wstring GetSystemEditDisplayText(HWND hwnd);
