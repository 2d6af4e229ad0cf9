// The tab kind of the library or cloud drawing last opened into the design view (the kinds of
// DrawingTabKind, 4 a cloud drawing); -1 before any. UI thread only.
#pragma once

int& CurrentDrawingKind();
