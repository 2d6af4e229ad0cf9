/*
 * Opens the design workspace's dialogs by pairing a newly built dialog object with its launch row
 * and passing back what LaunchDialog returns. The cutting dialog is the exception and goes through
 * OpenCuttingDialog. The objects are made with new and not deleted here; the remark dialog, for
 * one, deletes itself after its final window message. A dialog and its row have to be changed
 * together.
 */
#include "ui/design/DesignDialogLaunchers.h"

#include "ui/design/DesignCreateTextWnd.h"
#include "ui/design/DesignDataMark.h"
#include "ui/design/DesignFilmSetting.h"
#include "ui/design/DesignHistoryFileWnd.h"
#include "ui/design/DesignImportFileUserWnd.h"
#include "ui/design/DesignMarkBlockName.h"
#include "ui/design/DesignModifyEditSizeWnd.h"
#include "ui/design/DesignMoveStep.h"
#include "ui/design/DesignOffset.h"
#include "ui/design/DesignOpenFileShareWnd.h"
#include "ui/design/DesignSaveCustomerFile.h"
#include "ui/design/DesignSetBlockClr.h"
#include "ui/design/OpenCuttingDialog.h"

UINT ShowCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool) {
    return OpenCuttingDialog(parent, drawing, pool);
}

UINT ShowFilmSettingDialog(int unit, HWND parent) {
    return LaunchDialog(new DesignFilmSetting(unit), parent, kFilmSettingRow);
}

UINT ShowImportFileDialog(HWND parent) {
    return LaunchDialog(new DesignImportFileUserWnd(), parent, kImportFileRow);
}

UINT ShowMarkBlockNameDialog(HWND parent) {
    return LaunchDialog(new DesignMarkBlockName, parent, kMarkBlockNameRow);
}

UINT ShowMoveStepDialog(int unit, HWND parent) {
    return LaunchDialog(new DesignMoveStep(unit), parent, kMoveStepRow);
}

UINT ShowOffsetDialog(HWND parent) {
    return LaunchDialog(new DesignOffset, parent, kOffsetRow);
}

UINT ShowSetBlockClrDialog(HWND parent) {
    return LaunchDialog(new DesignSetBlockClr, parent, kSetBlockClrRow);
}

UINT ShowOpenFileShareDialog(HWND parent) {
    return LaunchDialog(new DesignOpenFileShareWnd(), parent, kOpenFileShareRow);
}

UINT ShowHistoryFileDialog(HWND parent) {
    return LaunchDialog(new DesignHistoryFileWnd(), parent, kHistoryFileRow);
}

// The kind selects which list is refreshed after a successful save. The dialog copies the record,
// so the caller's drawing need not outlive the construction.
UINT ShowDataMarkDialog(HWND parent, int kind, const CProjectData& drawing) {
    return LaunchDialog(new DesignDataMark(kind, drawing), parent, kDataMarkRow);
}

UINT ShowSaveCustomerFileDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool) {
    return LaunchDialog(new DesignSaveCustomerFile(drawing, pool), parent, kSaveCustomerFileRow);
}

UINT ShowCreateTextDialog(HWND parent, double a, double b, double c, double d) {
    return LaunchDialog(new DesignCreateTextWnd(a, b, c, d), parent, kCreateTextRow);
}

// All four values are doubles passed by position, so a swapped size and centre would still
// compile; keep the order width, height, centre X, centre Y.
UINT ShowModifyEditSizeDialog(HWND parent, double width, double height, double centreX, double centreY) {
    return LaunchDialog(new DesignModifyEditSizeWnd(width, height, centreX, centreY), parent, kModifyEditSizeRow);
}
