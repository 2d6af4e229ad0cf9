// The system's single-line edit window class "Edit", headless: it keeps its text, limit,
// password character, read-only state and caret, types characters from WM_CHAR and tells its
// parent of changes with WM_COMMAND (EN_UPDATE, EN_CHANGE) as the real control does.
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
    // The background brush its parent answered to WM_CTLCOLOREDIT at the last paint (0: system colours).
    HGDIOBJ lastBrush = nullptr;
};
std::optional<SystemEditState> GetSystemEditState(HWND hwnd);
// The text as the window paints it: password characters in place of the text in password mode.
std::wstring GetSystemEditDisplayText(HWND hwnd);
