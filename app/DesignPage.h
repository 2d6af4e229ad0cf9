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
    // Before the main window closes (its close button, the desktop's close): keeps each drawing
    // with edits not yet kept where the next start finds it (the drawing history); false when
    // that failed and the user chose to stay. Main window's thread.
    virtual bool KeepDrawingsForClose() { return true; }
};
