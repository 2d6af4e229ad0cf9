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
