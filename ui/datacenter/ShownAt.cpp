/*
 * Walks from a control up through its parents and stops at the first one that is hidden or does
 * not hold the point.
 */
#include "ui/datacenter/ShownAt.h"

namespace {

bool StrictlyInside(const RECT& rc, POINT point) {
    // The edges do not count: between left 10 and right 20, x passes from 11 to 19.
    return point.x > rc.left && point.x < rc.right && point.y > rc.top && point.y < rc.bottom;
}

}  // namespace

bool ShownAt(CControlUI* control, POINT point) {
    for (CControlUI* at = control; at != nullptr; at = at->GetParent()) {
        if (!at->IsVisible() || !StrictlyInside(at->GetPos(), point)) {
            return false;
        }
    }
    return true;
}
