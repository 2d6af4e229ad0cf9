#pragma once

#include "service/UserDraw.h"

// Empties the user-drawing part of a dialog's chosen record: its numbers -1, its area 0,
// its texts empty; the drawing's `drawId` and library record stay as they were.
void ResetUserDrawFields(UserDraw& record);
