// The program's entry: start-up checks, the update hand-over, the login and the main window,
// then shut-down in a fixed order. Returns 0 on every path.
#pragma once

#include "platform/win32/WinDef.h"

int wWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
