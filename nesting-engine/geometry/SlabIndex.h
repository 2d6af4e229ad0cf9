// A horizontal slab index of an integer shape's boundary: for any horizontal line, the x
// positions where the outline and the holes cross it, left to right.
#pragma once

#include "nesting-engine/geometry/IntShape.h"

#include <cstdint>
#include <vector>

struct SlabEdge {
    PackedPoint start;
    int32_t dx = 0;
    int32_t dy = 0;
};

// An edge crossing a band's reference y at x = numerator / denominator (denominator > 0).
struct SlabCrossing {
    int64_t numerator = 0;
    int64_t denominator = 1;
    uint32_t edge = 0;
};

struct SlabBand {
    int64_t y0 = 0;  // inclusive
    int64_t y1 = 0;  // exclusive
    int64_t referenceY = 0;
    std::vector<SlabCrossing> crossings;  // sorted by x at referenceY
};

struct SlabIndex {
    std::vector<SlabEdge> edges;
    std::vector<int64_t> events;        // ascending
    std::vector<char> horizontalEvent;  // per event: a horizontal edge lies at that y
    std::vector<SlabBand> bands;        // one per pair of consecutive events

    // Where the boundary crosses the line at y, left to right; empty outside the shape's band.
    std::vector<double> CrossingsAt(int64_t y) const;
};

SlabIndex BuildSlabIndex(const IntShape& shape);
