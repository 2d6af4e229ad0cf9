#pragma once

#include "geometry/Position3D.h"

// The circle through a, b and c in the plane: centre (z 0) and radius. Nothing is
// written when two points are equal; collinear points give an infinite radius and
// leave the centre as it was.
void CircleThroughThreePoints(const Position3D& a, const Position3D& b, const Position3D& c, Position3D& centre,
                              double& radius);
