#include "ui/design/ShowCarDataNestDialog.h"

#include "ui/design/DesignDialogLaunchers.h"

int ShowCarDataNestDialog(HWND parent, CThreadPool* pool, bool, DesignCarDataNest** opened) {
    if (opened)
        *opened = nullptr;
    auto* dialog = new DesignCarDataNest(pool);
    if (LaunchDialog(dialog, parent, kCarDataNestRow) != 1)
        return 0;
    if (opened)
        *opened = dialog;
    return 1;
}
