// Cursors: the system cursors and the program's cursor resources, and the one cursor shown.
// A cursor resource (type RT_GROUP_CURSOR) is a whole .cur file: its first image gives the
// size and the hot spot. Nothing is drawn headless; the shown cursor is readable.
#pragma once

#include "platform/ui/WinUser.h"
#include "platform/win32/Resource.h"

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)

// A system cursor (instance null and an IDC_ number) or a cursor resource of the program
// (any other instance). The same cursor gives the same handle every time; handles stay valid
// for the life of the process. Null (ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_INVALID_DATA)
// for a cursor that is missing or not a readable .cur file.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Shows a cursor (null hides it); the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace ardenix {
struct CursorInfo {
    bool system = false;
    int id = 0;  // the IDC_ number or the resource number (0 for a named resource)
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
};
// False for a handle that LoadCursorW did not give.
bool GetCursorDetails(HCURSOR cursor, CursorInfo& info);
}  // namespace ardenix

#define LoadCursor LoadCursorW
