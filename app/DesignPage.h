// What the main window calls on the design platform page beyond every page's calls: its
// message handler runs before the other pages' and may end a message (answer 0).
#pragma once

#include "app/PageController.h"

class DesignPage : public PageController {};
