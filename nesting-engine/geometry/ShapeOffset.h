// Integer shapes made from millimetre shapes: rounding to engine units, offsets by the gap
// and the contact margin.
#pragma once

#include "nesting-engine/geometry/BoxList.h"
#include "nesting-engine/geometry/EngineShape.h"
#include "nesting-engine/geometry/IntShape.h"

#include <vector>

// Rounded at scale (units per mm), offset by distance mm; outlines end counter-clockwise,
// holes (holeFlag 1) clockwise. Empty when the offset removes the polygon. An outline off the
// grid grows, and a hole shrinks, by one more unit, so that the ring covers the material.
PointList OffsetOutline(const CurvePolygon& polygon, double scale, double distance, int holeFlag);

// True when the shape is made of straight segments whose points all lie on the grid of scale:
// rounding leaves it exact.
bool ShapeOnGrid(const EngineShape& shape, double scale);

struct ShapeRings {
    PointList outline;
    std::vector<PointList> holes;
};

// The outline grown by distance and the holes shrunk by it; vanished holes are dropped.
ShapeRings ShapeOutlines(const EngineShape& shape, double scale, double distance);

struct ScaledPoints {
    PointList points;  // even coordinates
    Box box;
    PointD centre;  // centre of the turned outline's bounding box, full scale, unrounded
};

// The outline at full scale with even coordinates, first turned by angle (radians) when
// its magnitude is 1e-6 or more.
ScaledPoints ScaledOutline(const EngineShape& shape, double scale, double angle);

// An outline-only shape from integer points, first grown by distance units when above 5e-4.
IntShape ShapeFromPoints(const PointList& points, double distance);

// Outline grown and holes shrunk by distance mm, worked at half scale and doubled.
IntShape OffsetShape(const EngineShape& shape, double scale, double distance);

// The outline grown and the holes shrunk by units, with mitred corners (squared only where
// sharper than about 40 degrees), so that the shape gains no short edges. A hole that vanishes
// is dropped; the outline stays as it was when the offset fails.
void GrowShape(IntShape& shape, int64_t units);

// As OffsetShape, less four squares of side trunc(scale * distance) lying diagonally beyond the
// corners of box.
IntShape CornerCutShape(const EngineShape& shape, double scale, double distance, const Box& box);
