// The program's skin for window tests: the toolkit reads layouts and images from the skin
// folder of the sources (resources/skin) with its index res.xml, as the program reads them
// from its archive. Link the target program_skin.
#pragma once

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIResourceManager.h"

inline void UseProgramSkin() {
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ARDENIX_SKIN_DIR);
    CResourceManager::GetInstance()->LoadResource(L"res.xml");
}
