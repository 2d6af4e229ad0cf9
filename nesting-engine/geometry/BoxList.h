// Axis-aligned boxes and rectilinear regions made of rows of boxes, in engine units.
#pragma once

#include <cstdint>
#include <vector>

struct Box {
    int64_t x0 = 0;  // smallest x
    int64_t x1 = 0;  // largest x
    int64_t y0 = 0;  // smallest y
    int64_t y1 = 0;  // largest y

    friend bool operator==(const Box&, const Box&) = default;
};

// Rows sorted by y without overlapping; the boxes of a row share its y0 and y1 and are sorted
// by x0 without overlapping.
struct BoxList {
    std::vector<std::vector<Box>> rows;
};

void BoxListTranslate(BoxList& list, int64_t dx, int64_t dy);
void BoxListTranslateX(BoxList& list, int64_t dx);
void BoxListTranslateY(BoxList& list, int64_t dy);

// Area of the intersection of two regions, by one sweep over both row lists.
int64_t BoxListOverlapArea(const BoxList& a, const BoxList& b);
