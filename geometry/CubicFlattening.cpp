/*
 * Turns a cubic Bezier curve into chord ends by halving it until both control points are close
 * enough to the chord. FlattenCubic rejects input that is not finite, then Split recurses over the
 * first half before the second, so the points land in out in curve order.
 */
#include "geometry/CubicFlattening.h"

#include <algorithm>
#include <cmath>

namespace {

PlanePoint Mid(const PlanePoint& a, const PlanePoint& b) {
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

// Squared distance of p from the line through a and b; infinite when a and b coincide.
double SquaredLineDistance(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = dx * dx + dy * dy;
    if (chord == 0.0)
        return p.x == a.x && p.y == a.y ? 0.0 : HUGE_VAL;
    // Squared cross product over squared chord length avoids a square root: for p (1, 2) and a
    // line from (0, 0) to (4, 0) it gives 64 / 16 = 4.
    const double cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
    return cross * cross / chord;
}

void Split(const PlanePoint& p0, const PlanePoint& c1, const PlanePoint& c2, const PlanePoint& p3,
           double squaredTolerance, int depthLeft, std::vector<PlanePoint>& out) {
    const double measure = std::max(SquaredLineDistance(c1, p0, p3), SquaredLineDistance(c2, p0, p3));
    // The negated test also ends the recursion when overflow has made measure NaN. Only p3 is
    // added, since p0 is the end of the piece before.
    if (depthLeft <= 0 || !(measure > squaredTolerance)) {
        out.push_back(p3);
        return;
    }
    const PlanePoint a = Mid(p0, c1);
    const PlanePoint b = Mid(c1, c2);
    const PlanePoint c = Mid(c2, p3);
    const PlanePoint ab = Mid(a, b);
    const PlanePoint bc = Mid(b, c);
    // For (0, 0), (0, 4), (4, 4), (4, 0) the middle is (2, 3), a point on the curve that both
    // halves share.
    const PlanePoint middle = Mid(ab, bc);
    Split(p0, a, ab, middle, squaredTolerance, depthLeft - 1, out);
    Split(middle, bc, c, p3, squaredTolerance, depthLeft - 1, out);
}

bool Finite(const PlanePoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

bool FlattenCubic(const PlanePoint& p0, const PlanePoint& c1, const PlanePoint& c2, const PlanePoint& p3,
                  double tolerance, int maxDepth, std::vector<PlanePoint>& out) {
    if (!Finite(p0) || !Finite(c1) || !Finite(c2) || !Finite(p3) || !std::isfinite(tolerance))
        return false;
    Split(p0, c1, c2, p3, tolerance * tolerance, maxDepth, out);
    return true;
}
