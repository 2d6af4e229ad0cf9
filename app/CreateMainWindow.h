// Start-up's main window: creates it with the program's pages, scales it for the screen,
// centres it and runs the message loop until the window has gone.
#pragma once

#include "app/CMainWnd.h"

// Returns the window object after the loop has ended (the caller deletes it); null when the
// window could not be created.
CMainWnd* CreateMainWindow(HWND parent, CThreadPool* pool);
// The same with the given pages.
CMainWnd* CreateMainWindow(HWND parent, CThreadPool* pool, const MainWindowPages& pages);
