/*
 * Answers the history file launcher with 0 and opens no window.
 */
#include "ui/design/DesignDialogLaunchers.h"

UINT ShowHistoryFileDialog(HWND) {
    return 0;
}
