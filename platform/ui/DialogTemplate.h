// The dialog templates of the program's resources (type RT_DIALOG), in a small text format of
// our own, one statement a line:
//
//   DIALOGEX 310 176                      width and height in dialog units
//   STYLE WS_CHILD | DS_SETFONT | DS_FIXEDSYS
//   EXSTYLE 0                             optional
//   FONT 8 "MS Shell Dlg"                 optional: points and face
//   CAPTION "text"                        optional
//
// Lines starting with "//" and blank lines are skipped. The templates hold no controls.
#pragma once

#include <string>

#include "platform/ui/WinUser.h"

struct DialogTemplate {
    int width = 0;  // dialog units
    int height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int fontPoints = 0;
    std::wstring fontFace;
    std::wstring caption;
};

// Reads a template; false with a reason for unknown statements or style names, missing or
// out-of-range sizes (0 to 10000), a text over 64 KiB, or anything after a statement.
bool ParseDialogTemplate(const std::string& text, DialogTemplate& out, std::string& error);
