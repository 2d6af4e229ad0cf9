// What the main window calls on the design platform page beyond every page's calls: its
// message handler runs before the other pages' and may end a message (answer 0). The data
// center's pages open library drawings in its tabs (CloudTabs).
#pragma once

#include "app/PageController.h"

class CloudDrawingTabGroup;

class DesignPage : public PageController {
public:
    // The drawing tabs library drawings open in; null while the page has none. Called on the
    // main window's thread.
    virtual CloudDrawingTabGroup* CloudTabs() { return nullptr; }
};
