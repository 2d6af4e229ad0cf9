#include "ui/design/ActiveToolState.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DialogLaunchers.h"
#include "ui/design/OpenCuttingDialog.h"

int& ActiveToolState() {
    static int state = 0;
    return state;
}

void DesignPlatformWnd::ShowEditTools(bool show, bool, bool) {
    for (const wchar_t* name : {L"ProjectFiles", L"ProjectModify", L"ToolsEnterEditCurve"})
        if (CControlUI* control = Control(name))
            control->SetVisible(show);
}

UINT ShowCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool) {
    return OpenCuttingDialog(parent, drawing, pool);
}

UINT ShowOpenFileShareDialog(HWND) {
    return 0;
}

UINT ShowSaveCustomerFileDialog(HWND, const CProjectData&, CThreadPool*) {
    return 0;
}
