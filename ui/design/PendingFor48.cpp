/*
 * Sends the cutting dialog to its launcher; the other two launchers return 0 and open no window.
 */
#include "ui/design/DialogLaunchers.h"
#include "ui/design/OpenCuttingDialog.h"

UINT ShowCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool) {
    return OpenCuttingDialog(parent, drawing, pool);
}

UINT ShowOpenFileShareDialog(HWND) {
    return 0;
}

UINT ShowSaveCustomerFileDialog(HWND, const CProjectData&, CThreadPool*) {
    return 0;
}
