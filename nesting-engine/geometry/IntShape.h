// Integer shapes (an outline with its holes) and their rotations and orientation variants.
#pragma once

#include "nesting-engine/geometry/IntPolygon.h"

#include <vector>

struct IntShape {
    IntPolygon outline;             // counter-clockwise
    std::vector<IntPolygon> holes;  // clockwise
};

IntShape CopyShape(const IntShape& shape);

// Each point turned about the origin, kept even: 2 trunc(v / 2).
PointList RotateIntPolygon(const PointList& points, double cosine, double sine);
IntShape RotateIntShape(const IntShape& shape, double angle);

// Orientation codes 0..7, about the centre (a, b): 0 identity, 1 quarter turn counter-clockwise,
// 2 half turn, 3 quarter turn clockwise, 4 mirror in the horizontal line, 5 mirror in the rising
// diagonal, 6 mirror in the vertical line, 7 mirror in the falling diagonal.
PackedPoint OrientPoint(PackedPoint p, int code, PackedPoint centre);
PointList OrientPoints(const PointList& points, int code, PackedPoint centre);
IntShape OrientShape(const IntShape& shape, int code, PackedPoint centre);

// The codes a rotation mode allows (mirroring is never allowed).
std::vector<int> OrientationCodes(int rotationMode);

// Splits a large, strongly concave outline into pieces for the no-fit polygons.
void DecomposeOutline(IntShape& shape);
