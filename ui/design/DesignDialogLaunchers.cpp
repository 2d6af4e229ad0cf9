#include "ui/design/DesignDialogLaunchers.h"

#include "ui/design/DesignHistoryFileWnd.h"
#include "ui/design/DesignOpenFileShareWnd.h"
#include "ui/design/OpenCuttingDialog.h"

UINT ShowCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool) {
    return OpenCuttingDialog(parent, drawing, pool);
}

UINT ShowOpenFileShareDialog(HWND parent) {
    return LaunchDialog(new DesignOpenFileShareWnd(), parent, kOpenFileShareRow);
}

UINT ShowHistoryFileDialog(HWND parent) {
    return LaunchDialog(new DesignHistoryFileWnd(), parent, kHistoryFileRow);
}

// The dialogs below are not in this build yet: nothing is shown.

UINT ShowCreateTextDialog(HWND, double, double, double, double) {
    return 0;
}

UINT ShowDataMarkDialog(HWND, int, const CProjectData&) {
    return 0;
}

UINT ShowFilmSettingDialog(int, HWND) {
    return 0;
}

UINT ShowImportFileDialog(HWND) {
    return 0;
}

UINT ShowMarkBlockNameDialog(HWND) {
    return 0;
}

UINT ShowModifyEditSizeDialog(HWND, double, double, double, double) {
    return 0;
}

void ShowMoveStepDialog(int, HWND) {}

UINT ShowOffsetDialog(HWND) {
    return 0;
}

UINT ShowSaveCustomerFileDialog(HWND, const CProjectData&, CThreadPool*) {
    return 0;
}

UINT ShowSetBlockClrDialog(HWND) {
    return 0;
}
