// What the cutting dialog draws on: the design workspace's view (the drawing to cut), the
// cutting preview view and the launcher of the preview's host window. The program's are the
// process-wide views and the cutting preview host; tests hand in their own.
#pragma once

#include "platform/win32/WinDef.h"

class CGLDrawView;

struct CuttingDialogViews {
    CGLDrawView* design = nullptr;
    CGLDrawView* preview = nullptr;
    // Creates the preview's host as a child of the dialog and shows it; null on failure.
    HWND (*createPreviewHost)(HINSTANCE instance, HWND parent) = nullptr;
};

// The program's views and host launcher.
CuttingDialogViews ProgramCuttingDialogViews();
