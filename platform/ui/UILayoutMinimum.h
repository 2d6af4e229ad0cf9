// The smallest size a layout can be given and still show every control at its fixed or minimum
// size: what a window larger than the screen's work area may shrink to. A container that
// scrolls along an axis needs nothing along it but its inset.
#pragma once

#include "platform/ui/UIControl.h"

namespace UILayout {

SIZE MinimumSize(CControlUI* pControl);

}  // namespace UILayout
