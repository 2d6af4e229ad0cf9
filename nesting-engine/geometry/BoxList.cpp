/*
 * Moves rectilinear regions in place and measures how much two of them overlap.
 */
#include "nesting-engine/geometry/BoxList.h"

#include <algorithm>

void BoxListTranslate(BoxList& list, int64_t dx, int64_t dy) {
    for (auto& row : list.rows) {
        for (Box& box : row) {
            box.x0 += dx;
            box.x1 += dx;
            box.y0 += dy;
            box.y1 += dy;
        }
    }
}

void BoxListTranslateX(BoxList& list, int64_t dx) {
    BoxListTranslate(list, dx, 0);
}

void BoxListTranslateY(BoxList& list, int64_t dy) {
    BoxListTranslate(list, 0, dy);
}

// Relies on both row lists being sorted by y without overlaps: j only moves forward, so each row
// of b is passed once.
int64_t BoxListOverlapArea(const BoxList& a, const BoxList& b) {
    int64_t area = 0;
    size_t j = 0;
    for (const auto& rowA : a.rows) {
        if (rowA.empty())
            continue;
        const int64_t ya0 = rowA.front().y0, ya1 = rowA.front().y1;
        while (j < b.rows.size()) {
            const auto& rowB = b.rows[j];
            if (rowB.empty()) {
                ++j;
                continue;
            }
            const int64_t yb0 = rowB.front().y0, yb1 = rowB.front().y1;
            // This row of b lies wholly beyond the current row of a, so it is kept for the next
            // one.
            if (yb0 >= ya1)
                break;
            if (ya0 < yb1) {
                // Rows 0 to 10 and 5 to 20 share a height of 5; boxes 0 to 8 and 6 to 12 share a
                // width of 2, adding 10.
                const int64_t height = std::min(ya1, yb1) - std::max(ya0, yb0);
                for (const Box& boxA : rowA) {
                    for (const Box& boxB : rowB) {
                        const int64_t width = std::min(boxA.x1, boxB.x1) - std::max(boxA.x0, boxB.x0);
                        if (width > 0)
                            area += height * width;
                    }
                }
            }
            if (ya1 < yb1)
                break;  // this row of b reaches the next row of a
            ++j;
            // Both rows end at the same y, so both lists advance.
            if (ya1 == yb1)
                break;
        }
    }
    return area;
}
