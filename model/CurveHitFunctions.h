#pragma once

#include "platform/win32/WinDef.h"

#include <vector>

// Small geometric tests shared by the curve hit tests and the editing operations.

// 1 when (x, y) lies inside the quadrilateral (crossing count), else 0.
int IsPointInQuad(float x, float y, const float xs[4], const float ys[4]);
// 1 when p lies in the band of half width 30 around a-b; then the squared distance to
// the segment and its nearest point. 0 for a zero-length segment.
int IsPtInSegmentBand(const double p[2], const double a[2], const double b[2], double& dist2, double foot[2]);
// 1 when p lies within tol pixels of the screen polyline (x, y int pairs). dist is 1.0
// for a hit at an end point, the squared pixel distance for a hit on a segment and
// 100000.0 for a miss.
int IsPtNearScreenPolyline(const CPoint& p, const std::vector<int>& pts, float tol, float& dist);
float PointSegmentDistanceSquared(const float p[3], const float a[3], const float b[3]);
// 1 when a-b and c-d cross (out = the crossing), 0 when they touch (out = the touching
// end point), -1 when apart (out untouched).
int IntersectSegments2D(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]);
