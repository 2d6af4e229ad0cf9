#pragma once

#include "geometry/Position3D.h"

#include <cstdint>
#include <vector>

class CGLCurve;

// One piece of a curve inside one vertical strip. Indices count points of the curve's point
// list; a piece whose four indices are -1 and that carries no points of its own is void
// (it was merged into another piece).
struct SegCurve {
    std::int32_t before = -1;  // the vertex just before the piece, outside the strip
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::int32_t after = -1;  // the vertex just after the piece, outside the strip
    bool hasStartPt = false;
    Position3D startPt{0.0f, 0.0f, 0.0f, 1.0f};  // where the piece enters the strip
    bool hasEndPt = false;
    Position3D endPt{0.0f, 0.0f, 0.0f, 1.0f};  // where the piece leaves it
    std::vector<Position3D> points;            // when not empty, replaces the vertex range
};

// The crossing points found on the borders of one strip.
struct SegCurveAddPoint {
    bool hasStartPt = false;
    Position3D startPt{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasEndPt = false;
    Position3D endPt{0.0f, 0.0f, 0.0f, 1.0f};
};

// Appends the points of a piece: its own points, or the curve's vertices first..last
// (wrapping over the curve's start), framed by its start and end points when set.
void SegCurve2Pts(const SegCurve& piece, const CGLCurve* curve, std::vector<Position3D>& points);
