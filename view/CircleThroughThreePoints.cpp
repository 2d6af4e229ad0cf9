/*
 * Finds the circle through three points in the XY plane by solving two perpendicular-bisector
 * equations with Cramer's rule.
 */
#include "view/CircleThroughThreePoints.h"

#include <cmath>
#include <limits>

void CircleThroughThreePoints(const Position3D& a, const Position3D& b, const Position3D& c, Position3D& centre,
                              double& radius) {
    // If two points coincide, both outputs keep the caller's values.
    if (a.isEqual(b) || b.isEqual(c) || a.isEqual(c))
        return;
    const double ax = a.X(), ay = a.Y(), bx = b.X(), by = b.Y(), qx = c.X(), qy = c.Y();
    const double a1 = 2.0 * (bx - ax);
    const double b1 = 2.0 * (by - ay);
    const double a2 = 2.0 * (qx - bx);
    const double b2 = 2.0 * (qy - by);
    const double k1 = bx * bx - ax * ax + by * by - ay * ay;
    const double k2 = qx * qx - bx * bx + qy * qy - by * by;
    const double det = a1 * b2 - b1 * a2;
    // Points on one line set only the radius, leaving centre unchanged.
    if (det == 0.0) {
        radius = std::numeric_limits<double>::infinity();
        return;
    }
    // For (0,0), (2,0), (0,2): det is 16, cx = 16 / 16 = 1 and cy = -16 / -16 = 1.
    const double cx = (b2 * k1 - k2 * b1) / det;
    const double cy = (a2 * k1 - k2 * a1) / -det;
    centre = Position3D(static_cast<float>(cx), static_cast<float>(cy), 0.0f, 1.0f);
    const double dx = static_cast<double>(centre.X()) - ax;
    const double dy = static_cast<double>(centre.Y()) - ay;
    radius = std::sqrt(dx * dx + dy * dy);
}
