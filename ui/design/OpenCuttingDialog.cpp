/*
 * Builds the cutting dialog and launches it with its fixed row; the shorter overload supplies the
 * program's own views.
 */
#include "ui/design/OpenCuttingDialog.h"

#include "ui/design/DesignCutting.h"
#include "ui/design/DesignDialogLaunchers.h"

UINT OpenCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool) {
    return OpenCuttingDialog(parent, drawing, pool, ProgramCuttingDialogViews());
}

UINT OpenCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool, const CuttingDialogViews& views) {
    // LaunchDialog takes over the new dialog, so nothing is deleted here.
    return LaunchDialog(new DesignCutting(drawing, pool, views), parent, kCuttingRow);
}
