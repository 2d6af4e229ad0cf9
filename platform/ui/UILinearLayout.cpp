/*
 * Works in two passes over the same children. The first adds up what the fixed children, paddings
 * and gaps take, which gives the share of each stretching child; the second walks a cursor along
 * the axis and calls SetPos on each child. Hidden and floating children are skipped in both, so
 * the caller has to place the floating ones.
 */
#include "platform/ui/UILinearLayout.h"

#include <algorithm>

namespace UILayout {

SIZE PlaceLinear(const std::vector<CControlUI*>& items, const RECT& area, int childPadding, SIZE scroll,
                 bool vertical) {
    const int length = vertical ? area.bottom - area.top : area.right - area.left;
    const int cross = vertical ? area.right - area.left : area.bottom - area.top;
    auto along = [&](SIZE s) { return vertical ? s.cy : s.cx; };
    auto across = [&](SIZE s) { return vertical ? s.cx : s.cy; };

    // First pass: fixed lengths and the number of stretching children.
    int fixedTotal = 0;
    int stretchCount = 0;
    int placed = 0;
    for (CControlUI* control : items) {
        if (!control->IsVisible() || control->IsFloat())
            continue;
        RECT pad = control->GetPadding();
        SIZE estimate = control->EstimateSize(SIZE{area.right - area.left, area.bottom - area.top});
        int minLen = vertical ? control->GetMinHeight() : control->GetMinWidth();
        int maxLen = vertical ? control->GetMaxHeight() : control->GetMaxWidth();
        // An estimate of 0 along the axis marks a child that stretches; its minimum is counted for
        // now and taken out again below.
        if (along(estimate) == 0) {
            ++stretchCount;
            fixedTotal += minLen;
        } else {
            fixedTotal += std::clamp(static_cast<int>(along(estimate)), minLen, std::max(minLen, maxLen));
        }
        fixedTotal += vertical ? pad.top + pad.bottom : pad.left + pad.right;
        ++placed;
    }
    if (placed > 1)
        fixedTotal += (placed - 1) * childPadding;
    // EstimateSize is asked again here and in the second pass with the same size, so it has to
    // give the same answer each time, or the shares and the positions would disagree.
    int stretchMin = 0;
    for (CControlUI* control : items)
        if (control->IsVisible() && !control->IsFloat() &&
            along(control->EstimateSize(SIZE{area.right - area.left, area.bottom - area.top})) == 0)
            stretchMin += vertical ? control->GetMinHeight() : control->GetMinWidth();
    // fixedTotal holds the minimums of the stretching children, which must not reduce the space to
    // share. With length 300, one child fixed at 100, two stretching with minimums 0 and 20 and
    // gaps of 10, fixedTotal is 140 and stretchMin 20, so each gets (300 - 120) / 2 = 90. A
    // remainder of the division stays unused.
    int stretchEach = stretchCount > 0 ? std::max(0, (length - (fixedTotal - stretchMin)) / stretchCount) : 0;

    // Second pass: positions.
    int cursor = (vertical ? area.top : area.left) - (vertical ? scroll.cy : scroll.cx);
    int crossStart = (vertical ? area.left : area.top) - (vertical ? scroll.cx : scroll.cy);
    int used = 0;
    int crossMax = 0;
    bool first = true;
    for (CControlUI* control : items) {
        if (!control->IsVisible() || control->IsFloat())
            continue;
        RECT pad = control->GetPadding();
        SIZE estimate = control->EstimateSize(SIZE{area.right - area.left, area.bottom - area.top});
        int minLen = vertical ? control->GetMinHeight() : control->GetMinWidth();
        int maxLen = vertical ? control->GetMaxHeight() : control->GetMaxWidth();
        int len = along(estimate) == 0 ? stretchEach : static_cast<int>(along(estimate));
        // std::clamp needs its low bound not above its high one, so a maximum below the minimum
        // gives way to the minimum. The limits apply after sharing: a child with share 90 and
        // minimum 120 gets 120 while the others keep 90.
        len = std::clamp(len, minLen, std::max(minLen, maxLen));
        int padBefore = vertical ? pad.top : pad.left;
        int padAfter = vertical ? pad.bottom : pad.right;
        int crossBefore = vertical ? pad.left : pad.top;
        int crossAfter = vertical ? pad.right : pad.bottom;
        int minCross = vertical ? control->GetMinWidth() : control->GetMinHeight();
        int maxCross = vertical ? control->GetMaxWidth() : control->GetMaxHeight();
        // Without a size of its own across the axis, a child fills the area less its padding.
        int crossLen = across(estimate) == 0 ? cross - crossBefore - crossAfter : static_cast<int>(across(estimate));
        crossLen = std::clamp(crossLen, minCross, std::max(minCross, maxCross));
        if (!first) {
            cursor += childPadding;
            used += childPadding;
        }
        first = false;
        int start = cursor + padBefore;
        RECT rc = vertical ? RECT{crossStart + crossBefore, start, crossStart + crossBefore + crossLen, start + len}
                           : RECT{start, crossStart + crossBefore, start + len, crossStart + crossBefore + crossLen};
        control->SetPos(rc, false);
        cursor += padBefore + len + padAfter;
        used += padBefore + len + padAfter;
        crossMax = std::max(crossMax, crossBefore + crossLen + crossAfter);
    }
    // The scroll offset moved only the cursor, not the sums, so the result is the same at any
    // scroll position.
    return vertical ? SIZE{crossMax, used} : SIZE{used, crossMax};
}

}  // namespace UILayout
