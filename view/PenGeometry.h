#pragma once

#include "geometry/Position3D.h"

#include <vector>

// The Bezier routines of the pen tool, on points in world units.

Position3D BezierPoint(double t, const Position3D& p0, const Position3D& c1, const Position3D& c2,
                       const Position3D& p3);
// The span parameter nearest to p: 100 samples per round, refined around the best until
// the step falls below 1e-5; a sample closer than 1.0 is taken at once.
double NearestBezierParameter(const Position3D& p, const Position3D& p0, const Position3D& c1, const Position3D& c2,
                              const Position3D& p3, double lo = 0.0, double hi = 1.0);
// Splits the span at the parameter nearest to foot: appends Q0, R0, foot, R1, Q2.
void SplitBezierAt(const Position3D& foot, const Position3D& p0, const Position3D& c1, const Position3D& c2,
                   const Position3D& p3, std::vector<Position3D>& out);
// The handle and the opposite handle on one line through the anchor (within 0.04 rad).
bool AreHandlesCollinear(const Position3D& handle, const Position3D& anchor, const Position3D& opposite);
// The opposite handle on the line through the anchor, keeping its length ratio.
Position3D ScaleOppositeHandle(const Position3D& newHandle, const Position3D& oldHandle, const Position3D& anchor,
                               const Position3D& opposite);
