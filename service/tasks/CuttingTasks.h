// The cutting dialog's pool tasks. First argument: the dialog as a CuttingDialog*; second: 0.
#pragma once

#include "platform/win32/WinDef.h"

// Checks that the service answers, makes the plotter text of the pieces on the cutting
// view's film and fills the cut's record: (302, 16) when ready, else (300, 16) with the text
// stored. 1 when ready.
int TaskCuttingPrepare(WPARAM dialog, LPARAM value);
// Sends the plot text through the dialog (which posts its own result); an empty text posts
// (300, 16) and touches no port. 1 when sent.
int TaskCuttingSend(WPARAM dialog, LPARAM value);
