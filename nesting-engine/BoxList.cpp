/*
 * Shifts all boxes of a region in place by one offset, so box sizes, gaps and the order of the
 * rows stay unchanged.
 */
#include "nesting-engine/BoxList.h"

void BoxListTranslate(BoxList& list, int64_t dx, int64_t dy)
{
    for (auto& row : list.rows) {
        for (Box& box : row) {
            box.x0 += dx;
            box.x1 += dx;
            box.y0 += dy;
            box.y1 += dy;
        }
    }
}

void BoxListTranslateX(BoxList& list, int64_t dx)
{
    BoxListTranslate(list, dx, 0);
}

void BoxListTranslateY(BoxList& list, int64_t dy)
{
    BoxListTranslate(list, 0, dy);
}
