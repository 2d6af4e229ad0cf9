#include "ui/design/DesignPlatformWnd.h"

bool DesignPlatformWnd::SaveDesignData() {
    return false;
}

bool DesignPlatformWnd::StartCutting() {
    return false;
}

bool DesignPlatformWnd::OpenShareFile() {
    return false;
}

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
