#pragma once

#include "geometry/Position3D.h"

#include <vector>

// The arc tool's sampling: 20 points on the circle through three points, from the start
// over the through point to the end. out is left empty when there is no such circle (two
// points coincide or the three lie on one line).
void ArcThroughThreePoints(const Position3D& start, const Position3D& through, const Position3D& end,
                           std::vector<Position3D>& out);
// 20 samples of the circle (cx, cy, r) from angle alpha over sweep (radians, negative
// clockwise), rotating step by step; out is left empty when the first sample misses start
// or the last misses end.
void ArcPoints(const Position3D& start, const Position3D& end, double cx, double cy, double r, double alpha,
               double sweep, std::vector<Position3D>& out);
