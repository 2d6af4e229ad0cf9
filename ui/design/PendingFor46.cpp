/*
 * Answers four commands of the workspace window with false and changes nothing.
 */
#include "ui/design/DesignPlatformWnd.h"

bool DesignPlatformWnd::OpenCanvasSetting() {
    return false;
}

bool DesignPlatformWnd::GroupSelectedParts() {
    return false;
}

bool DesignPlatformWnd::UngroupSelectedParts() {
    return false;
}

bool DesignPlatformWnd::ClearDrawing() {
    return false;
}
