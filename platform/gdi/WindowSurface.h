// Headless windows that OpenGL draws into. Each has a size, a pixel format once one
// is set, the buffer that GL renders into and the buffer that SwapBuffers shows;
// tests read the shown pixels back.
#pragma once

#include "platform/win32/WinDef.h"

#include <cstdint>
#include <vector>

HWND CreateSurfaceWindow(int width, int height);
void DestroySurfaceWindow(HWND window);
// Gives a window of the window table a surface (and its own device context) under its
// handle, so that GL can draw into it; the table calls it on creation. False when the
// handle has one already.
bool AttachWindowSurface(HWND window, int width, int height);
// The next make-current on the window's device context uses the new size.
void SetSurfaceWindowSize(HWND window, int width, int height);
// The pixels shown by the last SwapBuffers, RGBA, top row first; false for an unknown window.
bool ReadWindowPixels(HWND window, int& width, int& height, std::vector<std::uint8_t>& rgba);

// The window functions of platform/ui/WinUser.h answer for surface windows too, through these.
BOOL GetSurfaceWindowRect(HWND window, RECT* rect);
BOOL IsSurfaceWindow(HWND window);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL IsWindow(HWND window);
