// Whether a point of the window is on the part of a control that its page shows.
#pragma once

#include "platform/ui/UIControl.h"

// The control and every container around it are visible and hold the point strictly inside:
// a tile scrolled out of its list, or a list hidden under another strip, is not under it.
bool ShownAt(CControlUI* control, POINT point);
