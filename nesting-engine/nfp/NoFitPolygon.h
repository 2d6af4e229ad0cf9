#pragma once
// The no-fit polygon of a pair of shapes: the positions of the moving shape's reference point,
// relative to the fixed shape's, at which the two overlap. Inside collides, the boundary
// touches, outside and inside an inner ring are free.

#include "nesting-engine/geometry/IntPolygon.h"
#include "nesting-engine/geometry/IntShape.h"
#include "nesting-engine/geometry/PackedPoint.h"

#include <cstdint>
#include <vector>

// Owned by the caller; only the rings' points are set.
struct NoFitPolygon {
    IntPolygon outer;               // counter-clockwise
    std::vector<IntPolygon> inner;  // clockwise: inner-fit regions of holes, holes of a union
};

// The NFP of moving around fixed, in fixed's coordinates.
NoFitPolygon ComputeNfp(const IntShape& fixed, const IntShape& moving);

// The positions of moving's reference point at which it lies inside the hole ring; each
// region is a clockwise ring.
std::vector<PointList> InnerFitRegions(const IntPolygon& hole, const IntPolygon& moving, int64_t movingMinX,
                                       int64_t movingMaxX, int64_t movingMinY, int64_t movingMaxY);

// Each point transformed by an orientation code (1 to 7) about (a, b); code 0 gives an empty ring.
PointList TransformRing(const PointList& points, int64_t a, int64_t b, int code);
