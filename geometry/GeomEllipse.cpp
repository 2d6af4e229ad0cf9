/*
 * Samples circles, ellipses and arcs into the inherited point list from a centre, major axis, axis
 * ratio and two angles. The sampling constructors call Create and then setRect, because Create
 * itself leaves the box alone. Later transforms change the parameters and move the existing points
 * through the base class; they do not sample again.
 */
#include "geometry/GeomEllipse.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Chords are about a tenth of the radius, never shorter than kMinStep.
constexpr double kStepPerRadius = 0.1;
constexpr double kMinStep = 0.01;
constexpr double kMaxSteps = 4000.0;
constexpr double kManyTurns = 1e6 * kTwoPi;

// Brings a finite angle into 0 to 2 pi with both ends allowed: -pi/2 becomes 3 pi/2, but 2 pi
// stays, so a full turn does not shrink to nothing.
double inRange(double angle) {
    // Step by whole turns as below; a value this large would take for ever (or never
    // change), and one that is not finite cannot be brought into range at all.
    if (!std::isfinite(angle))
        return angle;
    if (std::fabs(angle) > kManyTurns)
        angle = std::fmod(angle, kTwoPi);
    while (angle > kTwoPi)
        angle -= kTwoPi;
    while (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

// Takes degrees and returns radians.
double degrees(double d) {
    return d * std::numbers::pi / 180.0;
}

}  // namespace

GeomEllipse::GeomEllipse() : m_endAngle(kTwoPi) {
    m_type = GeomTypeEllipse;
}

GeomEllipse::GeomEllipse(const Position3D& c, double r)
    : m_center(c), m_majorAxis(static_cast<float>(r), 0, 0, 0), m_endAngle(kTwoPi) {
    m_type = GeomTypeEllipse;
    // A radius of 10 asks for a step of 1, which Create turns into 0.1 radians.
    Create(r * kStepPerRadius);
    setRect();
}

GeomEllipse::GeomEllipse(const Position3D& c, double r, double startDeg, double endDeg, bool reverse)
    : m_center(c), m_majorAxis(static_cast<float>(r), 0, 0, 0), m_startAngle(degrees(startDeg)),
      m_endAngle(degrees(endDeg)), m_reverse(reverse) {
    m_type = GeomTypeEllipse;
    Create(r * kStepPerRadius);
    setRect();
}

GeomEllipse::GeomEllipse(const Position3D& c, const Vector3D& axis, double ratio, double start, double end)
    : m_center(c), m_majorAxis(axis), m_ratio(ratio), m_startAngle(start), m_endAngle(end) {
    m_type = GeomTypeEllipse;
    Create(axis.length() * kStepPerRadius);
    setRect();
}

GeomEllipse::GeomEllipse(const Position3D& c, const Vector3D& axis, double ratio)
    : GeomEllipse(c, axis, ratio, 0.0, kTwoPi) {}

GeomEllipse& GeomEllipse::operator=(const GeomEllipse& o) {
    if (this == &o)
        return *this;
    m_center = o.m_center;
    m_majorAxis = o.m_majorAxis;
    m_ratio = o.m_ratio;
    m_startAngle = o.m_startAngle;
    m_endAngle = o.m_endAngle;
    m_reverse = o.m_reverse;
    m_points = o.m_points;
    setRect();
    return *this;
}

void GeomEllipse::Create(double step) {
    const double s = step < kMinStep ? kMinStep : step;
    m_points.clear();
    double a1 = inRange(m_startAngle);
    double a2 = inRange(m_endAngle);
    const float axisLength = m_majorAxis.length();
    // A zero axis would make the perimeter below zero and the step a division by it, so the centre
    // alone is stored.
    if (axisLength == 0.0f) {
        m_points = {m_center.X(), m_center.Y(), m_center.Z()};
        return;
    }
    const double rotation = m_majorAxis.Angle();
    const double a = axisLength;
    const double b = a * m_ratio;
    // Approximation that is exact for a circle (a equals b) and for a flat ellipse (b is 0); a =
    // 2, b = 1 gives about 10.28.
    const double perimeter = (a - b) * 4 + b * kTwoPi;
    // Puts the end after the start: an arc from 270 to 90 degrees becomes 270 to 450, a span of
    // 180.
    if (!(a2 > a1))
        a2 += kTwoPi;
    const double span = m_reverse ? kTwoPi - (a2 - a1) : a2 - a1;
    double dTheta = s * kTwoPi / perimeter;
    if (span / dTheta > kMaxSteps)
        dTheta = span / kMaxSteps;
    // An arc shorter than one step is halved so that it still gets a point between its ends.
    if (dTheta > span)
        dTheta = span * 0.5;

    // Theta is the ellipse parameter, which equals the direction from the centre only when the
    // ratio is 1. The point is turned before the centre is added, so the centre itself does not
    // swing round the origin.
    const auto append = [&](double theta) {
        Position3D q(static_cast<float>(std::cos(theta) * a), static_cast<float>(std::sin(theta) * b), 0.0f, 1.0f);
        q.Rotate(rotation);
        const Position3D p = q + m_center;
        m_points.push_back(p.X());
        m_points.push_back(p.Y());
        m_points.push_back(p.Z());
    };
    // A step that is not positive (a degenerate ratio) would never reach the end angle.
    const bool canStep = dTheta > 0.0 && std::isfinite(dTheta);
    if (!m_reverse) {
        if (!(a2 > a1))
            a2 += kTwoPi;
        if (a2 > a1 && canStep)
            for (double theta = a1; theta < a2; theta += dTheta)
                append(theta);
    } else {
        // Clockwise runs count down, so the start must lie above the end: from 0 to 90 degrees it
        // starts at 360 and covers 270.
        if (!(a1 > a2))
            a1 += kTwoPi;
        if (canStep)
            for (double theta = a1; theta > a2; theta -= dTheta)
                append(theta);
    }
    // The loops stop short of the end angle, so it is added here and the arc ends exactly there,
    // perhaps with a shorter last chord.
    append(a2);
}

std::unique_ptr<GeomCurve> GeomEllipse::Copy() const {
    auto copy = std::make_unique<GeomEllipse>();
    copy->m_center = m_center;
    copy->m_majorAxis = m_majorAxis;
    copy->m_ratio = m_ratio;
    copy->m_startAngle = m_startAngle;
    copy->m_endAngle = m_endAngle;
    copy->m_reverse = m_reverse;
    // Copied rather than sampled again, since the matrix Translate moves points without changing
    // the parameters.
    copy->m_points = m_points;
    copy->m_rect = m_rect;
    return copy;
}

void GeomEllipse::Translate(const Vector3D& v) {
    m_center.Translate(v);
    GeomCurve::Translate(v);
}

void GeomEllipse::Translate(const Matrix4D& m) {
    GeomCurve::Translate(m);
}

void GeomEllipse::Rotate(const Position3D& c, double angle) {
    m_startAngle = inRange(m_startAngle + angle);
    m_endAngle = inRange(m_endAngle + angle);
    m_center.Rotate(c, angle);
    m_majorAxis.Rotate(c, angle);
    GeomCurve::Rotate(c, angle);
}

void GeomEllipse::Rotate(double angle) {
    m_startAngle = inRange(m_startAngle + angle);
    m_endAngle = inRange(m_endAngle + angle);
    m_center.Rotate(angle);
    m_majorAxis.Rotate(angle);
    GeomCurve::Rotate(angle);
}

void GeomEllipse::Scale(const Position3D& c, const Position3D& f) {
    m_center.Scale(c, f);
    m_majorAxis.Scale(c, f);
    GeomCurve::Scale(c, f);
}

void GeomEllipse::Scale(const Position3D& f) {
    m_center.Scale(f);
    m_majorAxis.Scale(f);
    GeomCurve::Scale(f);
}

void GeomEllipse::Mirror(const Position3D& p1, const Position3D& p2) {
    m_center.Mirror(p1, p2);
    m_majorAxis.Mirror(p1, p2);
    // Reflecting an angle t in a line of direction beta gives 2 * beta - t: with beta at 90
    // degrees, 30 becomes 150. With beta at 0 it becomes -30, which inRange turns into 330.
    const double beta = (p2 - p1).Angle();
    m_startAngle = inRange(2 * beta - m_startAngle);
    m_endAngle = inRange(2 * beta - m_endAngle);
    m_reverse = !m_reverse;
    GeomCurve::Mirror(p1, p2);
}
