/*
 * Hands out references into the global data object, so an assignment through them changes the
 * shared state at once.
 */
#include "ui/design/DesignWorkspaceState.h"

#include "service/cache/AppGlobalData.h"

int& ActiveToolState() {
    return GetAppGlobalData().designPickState.activeToolState;
}

bool& PickPointMode() {
    return GetAppGlobalData().designPickState.pickMode;
}
