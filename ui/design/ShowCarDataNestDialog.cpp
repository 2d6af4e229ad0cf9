/*
 * Starts the nesting dialog through its launcher row and reduces the result to 1 or 0.
 */
#include "ui/design/ShowCarDataNestDialog.h"

#include "ui/design/DesignCarDataNest.h"
#include "ui/design/DesignDialogLaunchers.h"

int ShowCarDataNestDialog(HWND parent, CThreadPool* pool, bool) {
    return LaunchDialog(new DesignCarDataNest(pool), parent, kCarDataNestRow) == 1 ? 1 : 0;
}
