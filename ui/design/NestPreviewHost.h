// The host window of the nesting dialog's preview: a child window that carries the nesting
// view's OpenGL canvas. Binds the view when it is created (film size from the setting FilmSize,
// millimetres), resizes and paints it, pans it with the middle button, releases it when it goes.
// UI thread only.
#pragma once

#include "platform/win32/WinDef.h"

class CGLDrawView;

// Creates the host as a visible child of the parent, bound to the view (not owned); null on
// failure.
HWND CreateNestPreviewHost(HINSTANCE instance, HWND parent, CGLDrawView& view);
