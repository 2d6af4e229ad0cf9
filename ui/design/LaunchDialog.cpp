#include "ui/design/LaunchDialog.h"

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/WinUser.h"

UINT LaunchDialog(WndDPIBase* dialog, HWND parent, const DialogLaunchRow& row) {
    if (dialog == nullptr)
        return 0;
    if (parent != nullptr && !IsWindow(parent)) {
        delete dialog;  // no window was made, so no final message comes
        return 0;
    }
    // A window that fails in its creation has ended, and the dialog with it.
    if (dialog->Create(parent, row.windowName, row.style, row.exStyle) == nullptr)
        return 0;
    const unsigned dpi = CPaintManagerUI::GetMainMonitorDPI();
    if (row.dpiFirst) {
        dialog->SetDPI(dpi);
        dialog->CenterWindow();
    } else {
        dialog->CenterWindow();
        dialog->SetDPI(dpi);
    }
    if (row.modal)
        return dialog->ShowModal();
    dialog->ShowWindow(true, true);
    return 1;
}
