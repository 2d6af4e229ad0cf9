/*
 * Evaluates, searches and splits cubic Bezier spans and keeps the two handles of an anchor in
 * line. SplitBezierAt relies on NearestBezierParameter, which in turn measures distances to
 * BezierPoint samples.
 */
#include "view/PenGeometry.h"

#include "geometry/Vector3D.h"

#include <cmath>

namespace {
constexpr int kSamplesPerRound = 100;
constexpr double kCloseEnough = 1.0;
constexpr double kFinestStep = 1e-5;
constexpr double kCollinearAngle = 0.04;

Position3D Lerp(const Position3D& a, const Position3D& b, double t) {
    return Position3D(static_cast<float>(a.X() + (b.X() - a.X()) * t), static_cast<float>(a.Y() + (b.Y() - a.Y()) * t),
                      static_cast<float>(a.Z() + (b.Z() - a.Z()) * t), 1.0f);
}
}  // namespace

Position3D BezierPoint(double t, const Position3D& p0, const Position3D& c1, const Position3D& c2,
                       const Position3D& p3) {
    const double u = 1.0 - t;
    const double a = u * u * u;
    const double b = 3.0 * t * u * u;
    const double c = 3.0 * t * t * u;
    const double d = t * t * t;
    return Position3D(static_cast<float>(a * p0.X() + b * c1.X() + c * c2.X() + d * p3.X()),
                      static_cast<float>(a * p0.Y() + b * c1.Y() + c * c2.Y() + d * p3.Y()),
                      static_cast<float>(a * p0.Z() + b * c1.Z() + c * c2.Z() + d * p3.Z()), 1.0f);
}

double NearestBezierParameter(const Position3D& p, const Position3D& p0, const Position3D& c1, const Position3D& c2,
                              const Position3D& p3, double lo, double hi) {
    // Over 0 to 1 the steps are 0.01, 0.0002 and 0.000004, so the third round is the last. A best
    // of 0.37 in the first round narrows the second to 0.36 to 0.38.
    for (;;) {
        const double step = (hi - lo) / kSamplesPerRound;
        double bestT = lo;
        double bestD = 0.0;
        for (int i = 0; i < kSamplesPerRound; ++i) {
            const double t = lo + i * step;
            const double d = p.distanceTo(BezierPoint(t, p0, c1, c2, p3));
            if (i == 0 || d < bestD) {
                bestD = d;
                bestT = t;
            }
            // Earlier samples of the round were at least 1.0 away, so bestT is this t.
            if (d < kCloseEnough)
                return bestT;
        }
        if (step < kFinestStep)
            return bestT;
        lo = bestT - step;
        hi = bestT + step;
    }
}

void SplitBezierAt(const Position3D& foot, const Position3D& p0, const Position3D& c1, const Position3D& c2,
                   const Position3D& p3, std::vector<Position3D>& out) {
    const double t = NearestBezierParameter(foot, p0, c1, c2, p3);
    // De Casteljau's construction: with x values 0, 0, 10, 10 and t 0.5, q is 0, 5, 10 and r is
    // 2.5, 7.5.
    const Position3D q0 = Lerp(p0, c1, t);
    const Position3D q1 = Lerp(c1, c2, t);
    const Position3D q2 = Lerp(c2, p3, t);
    const Position3D r0 = Lerp(q0, q1, t);
    const Position3D r1 = Lerp(q1, q2, t);
    out.push_back(q0);
    out.push_back(r0);
    // The given foot stands in for the computed curve point, so both new spans, p0 Q0 R0 foot and
    // foot R1 Q2 p3, meet exactly there.
    out.push_back(foot);
    out.push_back(r1);
    out.push_back(q2);
}

bool AreHandlesCollinear(const Position3D& handle, const Position3D& anchor, const Position3D& opposite) {
    // Without a distance between them the opposite handle has no direction to compare.
    if (anchor.isEqual(opposite))
        return false;
    // Both vectors run from the opposite side towards the handle, so a straight line gives an
    // angle near 0, while handles on the same side give nearly pi and fail.
    const Vector3D out = (handle - anchor).normalized();
    const Vector3D in = (anchor - opposite).normalized();
    return out.AngleTo(in) < kCollinearAngle;
}

Position3D ScaleOppositeHandle(const Position3D& newHandle, const Position3D& oldHandle, const Position3D& anchor,
                               const Position3D& opposite) {
    // oldHandle must differ from anchor, as their distance is the divisor. Lengths of 10 and 5
    // give 0.5, so a new handle 20 to the right puts the opposite one 10 to the left.
    const double ratio = anchor.distanceTo(opposite) / oldHandle.distanceTo(anchor);
    return Position3D(static_cast<float>(anchor.X() - (newHandle.X() - anchor.X()) * ratio),
                      static_cast<float>(anchor.Y() - (newHandle.Y() - anchor.Y()) * ratio), 0.0f, 1.0f);
}
