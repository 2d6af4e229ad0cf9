// The engine's integer ring and the constructor that normalises its orientation.
#pragma once

#include "nesting-engine/geometry/PackedPoint.h"

#include <cstdint>
#include <vector>

struct IntPolygon {
    PointList points;               // no repeated closing point
    std::vector<PointList> pieces;  // filled only by SplitConcaveRing
    int64_t minX = 0;
    int64_t maxX = 0;
    int64_t minY = 0;
    int64_t maxY = 0;
    int64_t area = 0;  // signed, positive for a counter-clockwise ring
};

// clockwise 0: an outline (counter-clockwise result); 1: a hole (clockwise result).
// The ring starts at its least-x point (ties: least y).
IntPolygon MakeIntPolygon(const PointList& points, int clockwise);
