/*
 * Turns a piece of a curve into a plain point list. Points carried by the piece replace the
 * caller's list and end the work; otherwise the curve's vertices are appended.
 */
#include "model/SegCurve.h"

#include "model/CGLCurve.h"

void SegCurve2Pts(const SegCurve& piece, const CGLCurve* curve, std::vector<Position3D>& points) {
    if (!piece.points.empty()) {
        points = piece.points;
        return;
    }
    if (!curve)
        return;
    const std::vector<Position3D> vertices = curve->GetGeomCurve().GetPolyLine1();
    if (vertices.empty())
        return;
    if (piece.hasStartPt)
        points.push_back(piece.startPt);
    const int f = piece.first;
    const int l = piece.last;
    const int n = static_cast<int>(vertices.size());
    if (f == l && f >= 0 && f < n) {
        points.push_back(vertices[f]);
    } else if (f >= 0 && f < l) {
        for (int i = f; i <= l && i < n; ++i)
            points.push_back(vertices[i]);
    } else if (f > l && l >= 0) {
        // Wraps over the curve's start: with 6 vertices, first 4 and last 1, the order is 4, 5, 0,
        // 1.
        for (int i = f; i < n; ++i)
            points.push_back(vertices[i]);
        for (int i = 0; i <= l && i < n; ++i)
            points.push_back(vertices[i]);
    }
    if (piece.hasEndPt)
        points.push_back(piece.endPt);
}
