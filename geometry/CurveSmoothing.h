#pragma once

#include <vector>

#include "geometry/Position3D.h"

// Smooth polylines sampled from cubic Bezier spans. Every routine appends points
// (z = 0, w = 1) to out and never clears it; only x and y of the inputs are used.

// An open smooth curve through all points in order (smoothness 0.6).
void SmoothCurveThroughPoints(const std::vector<Position3D>& points, std::vector<Position3D>& out);
// A curve from a to b whose inner control points lie 60 % of the way towards c.
void MakeCurveSegment(const Position3D& a, const Position3D& b, const Position3D& c, std::vector<Position3D>& out);
// A chain of cubic spans: end point, two control points, end point, ... (3m + 1 points).
void SmoothPenStroke(const std::vector<Position3D>& chain, std::vector<Position3D>& out);
// Control-point offsets (x, y) of cur before and after it; endKind -1 first point of an
// open curve, 1 last point, anything else an inner point.
void ComputeSmoothControlPoints(const Position3D& prev, const Position3D& cur, const Position3D& next, float* before,
                                float* after, int endKind, float k);
// The start point (unless the first step is zero), n inner samples and the end point.
void SampleCubicBezier(std::vector<Position3D>& out, double x0, double y0, double x1, double y1, double x2, double y2,
                       double x3, double y3, int n);
