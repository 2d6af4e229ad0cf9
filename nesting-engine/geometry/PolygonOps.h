// Operations on integer point lists: simplification, cleaning, orientation, areas and offsets.
#pragma once

#include "nesting-engine/geometry/IntPolygon.h"
#include "nesting-engine/geometry/PackedPoint.h"

#include <cstdint>

// Douglas-Peucker with a squared tolerance of 224 (in the points' units). Up to 100 vertices
// are left unchanged; 101..299 lose only right-turning vertices. Where a chord cuts into the
// material (inside an outline, holeFlag 0; outside a hole, holeFlag 1) the result is pushed back
// out by the deepest cut, so that it covers the ring's material.
void SimplifyPolygon(PointList& points, int holeFlag);

// Drops repeated points and points on the line through their neighbours.
PointList CleanPolygon(const PointList& points);

// holeFlag 0: counter-clockwise; 1: clockwise.
void OrientPolygon(PointList& points, int holeFlag);

// Signed shoelace area, positive for counter-clockwise.
int64_t PolygonArea(const PointList& points);

// Area of the symmetric difference (even-odd filling).
int64_t XorArea(const PointList& a, const PointList& b);
int64_t XorArea(const IntPolygon& a, const IntPolygon& b);

// The largest ring of the offset by delta units, cleaned, oriented by holeFlag and starting
// at its lowest point (ties: least x); empty when the offset leaves nothing.
PointList IntegerOffset(const PointList& points, int64_t delta, int holeFlag);
