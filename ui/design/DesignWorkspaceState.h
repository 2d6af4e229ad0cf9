// The design workspace's process-wide values, one each per process and read and written on
// the UI thread only; both live in the global data object (service/cache/DesignPickState.h).
#pragma once

// The interactive tool in use: 0 none, 1 a drawing or measuring tool, 2 the pen.
int& ActiveToolState();
// While set, a left click on the design canvas picks a point for a waiting dialog.
bool& PickPointMode();
