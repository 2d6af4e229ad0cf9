// The layout step shared by the vertical and horizontal layouts.
#pragma once

#include <vector>

#include "platform/ui/UIControl.h"

namespace UILayout {
// Places the non-floating visible children along one axis within area, shifted back by the
// scroll offset; returns the length the content needs along the axis and the largest cross size.
SIZE PlaceLinear(const std::vector<CControlUI*>& items, const RECT& area, int childPadding, SIZE scroll, bool vertical);
}  // namespace UILayout
