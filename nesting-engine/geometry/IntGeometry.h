// Small geometric operations on integer point lists shared by the kernel, the part and sheet
// models and the no-fit polygons. Engine units: 1000 per millimetre.
#pragma once

#include "nesting-engine/geometry/IntPolygon.h"
#include "nesting-engine/geometry/PackedPoint.h"

#include <cstdint>
#include <utility>
#include <vector>

struct PointsBoxResult {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

using PieceList = std::vector<PointList>;

// Convex hull of a simple polygon's points in order (Melkman), counter-clockwise.
// Fewer than three points are returned as they are.
PointList ConvexHull(const PointList& points);

// |signed area|, truncated; 0 for fewer than three points.
int64_t AbsArea(const PointList& points);

// Starts from the widest inverted box, so an empty list gives left > right.
PointsBoxResult PointsBox(const PointList& points);

// Replaces the ring by the largest (by box area) ring of its offset by distance units,
// or empties it when the offset leaves nothing.
void OffsetKeepLargest(PointList& ring, double distance);

std::pair<PieceList, PieceList> SplitAtMidX(const PointList& ring);
std::pair<PieceList, PieceList> SplitAtMidY(const PointList& ring);

// Fills ring.pieces when the ring is large (80 mm by 80 mm and 10000 mm² at least) and
// strongly concave (below 0.7 of its hull's area).
void SplitConcaveRing(IntPolygon& ring);
