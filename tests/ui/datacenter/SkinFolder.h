// The skin of the source tree as the toolkit's resource folder, for the page tests.
#pragma once

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIResourceManager.h"

inline void UseSourceSkin() {
    CPaintManagerUI::SetResourcePath(ARDENIX_SKIN_DIR);
}
