#include "view/ArcSampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int kArcSamples = 20;
// An end sample farther than this share of the radius from its click is refused: the
// step-by-step rotation keeps well inside it.
constexpr double kEndTolerance = 1e-4;

// The circle through a, b and c in double precision; false when two points coincide or
// the three are collinear.
bool CircleThrough(const Position3D& a, const Position3D& b, const Position3D& c, double& cx, double& cy, double& r) {
    if (a.isEqual(b) || b.isEqual(c) || a.isEqual(c))
        return false;
    const double a1 = 2.0 * (double(b.X()) - a.X());
    const double b1 = 2.0 * (double(b.Y()) - a.Y());
    const double a2 = 2.0 * (double(c.X()) - b.X());
    const double b2 = 2.0 * (double(c.Y()) - b.Y());
    const double k1 = double(b.X()) * b.X() - double(a.X()) * a.X() + double(b.Y()) * b.Y() - double(a.Y()) * a.Y();
    const double k2 = double(c.X()) * c.X() - double(b.X()) * b.X() + double(c.Y()) * c.Y() - double(b.Y()) * b.Y();
    const double denominator = a1 * b2 - b1 * a2;
    if (denominator == 0.0)
        return false;
    cx = (b2 * k1 - k2 * b1) / denominator;
    cy = (a2 * k1 - k2 * a1) / -denominator;
    r = std::hypot(a.X() - cx, a.Y() - cy);
    return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r);
}

bool Near(double x, double y, const Position3D& p, double tolerance) {
    return std::fabs(x - p.X()) <= tolerance && std::fabs(y - p.Y()) <= tolerance;
}
}  // namespace

void ArcThroughThreePoints(const Position3D& start, const Position3D& through, const Position3D& end,
                           std::vector<Position3D>& out) {
    double cx = 0.0, cy = 0.0, r = 0.0;
    if (!CircleThrough(start, through, end, cx, cy, r))
        return;
    const double turn = (double(through.X()) - start.X()) * (double(end.Y()) - through.Y()) -
                        (double(through.Y()) - start.Y()) * (double(end.X()) - through.X());
    const double startAngle = std::atan2(start.Y() - cy, start.X() - cx);
    const double endAngle = std::atan2(end.Y() - cy, end.X() - cx);
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // Counter-clockwise when the three points turn left, so the arc passes the through point.
    double sweep = std::fmod(endAngle - startAngle, kTwoPi);
    if (turn > 0.0 && sweep <= 0.0)
        sweep += kTwoPi;
    else if (turn < 0.0 && sweep >= 0.0)
        sweep -= kTwoPi;
    ArcPoints(start, end, cx, cy, r, startAngle, sweep, out);
}

void ArcPoints(const Position3D& start, const Position3D& end, double cx, double cy, double r, double alpha,
               double sweep, std::vector<Position3D>& out) {
    const double delta = sweep / (kArcSamples - 1);
    const double t = std::tan(delta);
    const double k = std::cos(delta);
    double x = r * std::cos(alpha);
    double y = r * std::sin(alpha);
    std::vector<Position3D> samples;
    samples.reserve(kArcSamples);
    for (int i = 0; i < kArcSamples; ++i) {
        samples.emplace_back(static_cast<float>(cx + x), static_cast<float>(cy + y), 0.0f, 1.0f);
        const double nx = (x - y * t) * k;
        const double ny = (y + x * t) * k;
        x = nx;
        y = ny;
    }
    const double tolerance = kEndTolerance * std::max(1.0, r);
    if (!Near(samples.front().X(), samples.front().Y(), start, tolerance) ||
        !Near(samples.back().X(), samples.back().Y(), end, tolerance))
        return;
    // The clicks themselves are the ends, so the arc starts and ends exactly on them.
    samples.front() = Position3D(start.X(), start.Y(), 0.0f, 1.0f);
    samples.back() = Position3D(end.X(), end.Y(), 0.0f, 1.0f);
    out.insert(out.end(), samples.begin(), samples.end());
}
