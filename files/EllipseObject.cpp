/*
 * Turns ellipses, arcs and circles into points along the curve. All three are described by the
 * same values: a centre, a major axis vector, an axis ratio, and start and end angles in radians.
 * The constructors only fill these in, and Discretize works from them, replacing any earlier
 * points.
 */
#include "files/EllipseObject.h"

#include <cmath>

namespace {

// The angle normalisation lets values up to this through before wrapping.
constexpr double kAngleWrapLimit = 6.28319530717958;
constexpr double kClosedSweepTolerance = 0.001;
// Chord step as a share of the minor axis over the perimeter estimate.
constexpr double kStepFactor = 0.35;
constexpr double kMaxSteps = 2000.0;

// An end angle of exactly one full turn is left as it is; wrapping it to 0 would lose the sweep.
// Minus a quarter turn becomes three quarters.
double NormalizedAngle(double angle) {
    if (angle > kAngleWrapLimit)
        angle = std::fmod(angle, kImportTwoPi);
    if (angle < 0.0) {
        angle = std::fmod(angle, kImportTwoPi);
        if (angle < 0.0)
            angle += kImportTwoPi;
    }
    return angle;
}

}  // namespace

EllipseObject::EllipseObject(const ImportPoint& centrePoint, const ImportPoint& axis, double axisRatio, double start,
                             double end)
    : center(centrePoint), majorAxis(axis), ratio(axisRatio), startAngle(start), endAngle(end) {
    kind = kEllipse;
    // A full turn in either direction counts as closed.
    closed = std::fabs(std::fabs(end - start) - kImportTwoPi) < kClosedSweepTolerance;
}

ArcObject::ArcObject(const ImportPoint& centrePoint, double radius, double startDegrees, double endDegrees,
                     bool isReversed) {
    center = centrePoint;
    majorAxis = ImportPoint(radius, 0.0, 0.0);
    ratio = 1.0;
    startAngle = startDegrees * kImportPi / 180.0;
    endAngle = endDegrees * kImportPi / 180.0;
    reversed = isReversed;
    kind = kArc;
    closed = false;
}

// The radius comes from the first point; the second gives just a direction.
ArcObject::ArcObject(const ImportPoint& centrePoint, const ImportPoint& first, const ImportPoint& second,
                     bool isReversed) {
    center = centrePoint;
    majorAxis = ImportPoint(centrePoint.Distance(first), 0.0, 0.0);
    ratio = 1.0;
    startAngle = (first - centrePoint).Angle();
    endAngle = (second - centrePoint).Angle();
    reversed = isReversed;
    kind = kArc;
    closed = false;
}

CircleObject::CircleObject(const ImportPoint& centrePoint, double radius) {
    center = centrePoint;
    majorAxis = ImportPoint(radius, 0.0, 0.0);
    ratio = 1.0;
    startAngle = 0.0;
    endAngle = kImportTwoPi;
    kind = kCircle;
    closed = true;
}

void EllipseObject::Discretize(double) {
    points.clear();
    const double a = majorAxis.Magnitude();
    // A negative ratio describes the same ellipse.
    const double b = a * std::fabs(ratio);
    double start = NormalizedAngle(startAngle);
    double end = NormalizedAngle(endAngle);
    // A zero radius would make the perimeter below zero and divide by it.
    if (a == 0.0) {
        points.push_back(center);
        return;
    }
    const double phi = majorAxis.Angle();
    // For a circle this is 0.35 / 2π, about 0.056 radians whatever the radius, or some 113 steps
    // per turn.
    const double perimeter = kImportTwoPi * b + 4.0 * (a - b);
    double step = kStepFactor * b / perimeter;
    // From 350 to 10 degrees, end becomes 370 and the sweep 20; reversed, it is the other 340.
    // Equal angles make a full turn.
    if (end <= start)
        end += kImportTwoPi;
    const double sweep = reversed ? kImportTwoPi - (end - start) : end - start;
    // Also catches a ratio of 0, where the step would be 0 and the loop would not advance.
    if (!(step > 0.0) || sweep / step > kMaxSteps)
        step = sweep / kMaxSteps;
    // A short arc still gets a middle point.
    if (step > sweep)
        step = sweep / 2.0;

    const auto at = [&](double t) {
        const ImportPoint local(a * std::cos(t), b * std::sin(t), center.z);
        const ImportPoint turned = local.Rotated(phi);
        return ImportPoint(turned.x + center.x, turned.y + center.y, turned.z);
    };
    // The step bounds the count; the guard keeps rounding from adding more.
    const int maxPoints = static_cast<int>(kMaxSteps) + 2;
    points.reserve(static_cast<size_t>(sweep / step) + 2);
    if (!reversed) {
        for (double t = start; t < end && static_cast<int>(points.size()) < maxPoints; t += step)
            points.push_back(at(t));
    } else {
        // Start must lie above end, as t counts down here.
        if (start <= end)
            start += kImportTwoPi;
        for (double t = start; t > end && static_cast<int>(points.size()) < maxPoints; t -= step)
            points.push_back(at(t));
    }
    // The loops stop short of the end, so it is added exactly, free of the rounding summed up in
    // t.
    points.push_back(at(end));
}
