/*
 * Turns a B-spline's control points, knots and weights into a polyline. Control points and knots
 * are added first; Discretize then takes the file's knots if FileKnotsUsable accepts them, else
 * builds uniform ones, sets a point count from the length of the control polygon and calls
 * Evaluate at evenly spaced parameters. It works on copies of the controls, so it can run again
 * with another tolerance.
 */
#include "files/SplineObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinTolerance = 0.01;
constexpr double kTolerancePerLength = 0.005;
constexpr double kFloorTolerance = 0.03;
constexpr double kEndSnap = 5e-6;

// A control point multiplied by its weight. Blending x, y and w alike and dividing once at the end
// gives the rational curve.
struct Homogeneous {
    double x = 0.0, y = 0.0, w = 0.0;
};

// de Boor's evaluation of the rational B-spline of the given degree at t.
ImportPoint Evaluate(const std::vector<double>& knots, const std::vector<ImportPoint>& controls,
                     const std::vector<double>& weights, size_t degree, double t) {
    const size_t n = controls.size();
    // The span s with knots[s] <= t < knots[s + 1], kept inside [degree, n - 1].
    size_t s = static_cast<size_t>(
        std::upper_bound(knots.begin() + static_cast<long>(degree), knots.begin() + static_cast<long>(n), t) -
        knots.begin());
    // The search returns the first knot above t, one past the span. For t equal to knots[n] it
    // returns n, which gives span n - 1.
    s = std::clamp(s, degree + 1, n) - 1;
    // At the end of the range, the last span of non-zero length.
    while (s > degree && !(knots[s] < knots[s + 1]))
        --s;
    Homogeneous d[SplineObject::kMaxDegree + 1];
    for (size_t j = 0; j <= degree; ++j) {
        const size_t i = s - degree + j;
        const double w = weights[i];
        d[j] = {controls[i].x * w, controls[i].y * w, w};
    }
    for (size_t r = 1; r <= degree; ++r) {
        // j runs downwards so that d[j - 1] still holds the previous round's value.
        for (size_t j = degree; j >= r; --j) {
            const double lo = knots[j + s - degree];
            const double hi = knots[j + 1 + s - r];
            // Repeated knots make an interval of length zero; alpha 0 avoids the division.
            const double alpha = hi > lo ? (t - lo) / (hi - lo) : 0.0;
            d[j].x = (1.0 - alpha) * d[j - 1].x + alpha * d[j].x;
            d[j].y = (1.0 - alpha) * d[j - 1].y + alpha * d[j].y;
            d[j].w = (1.0 - alpha) * d[j - 1].w + alpha * d[j].w;
        }
    }
    const Homogeneous& p = d[degree];
    if (p.w == 0.0)
        return ImportPoint(0.0, 0.0, 0.0);
    return ImportPoint(p.x / p.w, p.y / p.w, 0.0);
}

}  // namespace

SplineObject::SplineObject(uint32_t splineDegree, uint32_t knotsInFile, uint32_t controls, int splineFlags)
    : degree(splineDegree), knotCount(knotsInFile), controlCount(controls), flags(splineFlags) {
    kind = kSpline;
    closed = splineFlags == kClosedFlags;
}

void SplineObject::AddControlPoint(const ImportPoint& p, double weight) {
    controlPoints.push_back(p);
    weights.push_back(weight);
}

void SplineObject::AddKnot(double value) {
    knots.push_back(value);
}

bool SplineObject::FileKnotsUsable() const {
    const size_t n = controlPoints.size();
    if (knots.size() != n + degree + 1)
        return false;
    if (!std::is_sorted(knots.begin(), knots.end()))
        return false;
    if (!std::all_of(knots.begin(), knots.end(), [](double k) { return std::isfinite(k); }))
        return false;
    // The curve runs from knots[degree] to knots[n], so that range must not be empty.
    return knots[n] > knots[degree];
}

void SplineObject::Discretize(double tolerance) {
    tolerance = std::max(tolerance, kMinTolerance);
    if (degree == 0 || degree > kMaxDegree)
        return;
    // Degree p needs p + 1 control points. These early returns leave points as it was.
    if (controlPoints.size() < degree + 1)
        return;
    const size_t order = degree + 1;

    std::vector<ImportPoint> controls = controlPoints;
    std::vector<double> controlWeights(controls.size(), 1.0);
    std::vector<double> knotVector;
    if (FileKnotsUsable()) {
        knotVector = knots;
        const bool weightsUsable =
            weights.size() == controls.size() &&
            std::all_of(weights.begin(), weights.end(), [](double w) { return std::isfinite(w) && w > 0.0; });
        if (weightsUsable)
            controlWeights = weights;
    } else {
        if (closed) {
            // Repeating the first points joins the ends: four points of degree 3 become seven, and
            // the range 3 to 7 has one span per original point.
            controls.insert(controls.end(), controlPoints.begin(), controlPoints.begin() + degree);
            controlWeights.assign(controls.size(), 1.0);
        }
        const size_t n = controls.size();
        knotVector.resize(n + order);
        knotVector[0] = 0.0;
        // Degree 3 with five controls gives 0 0 0 0 1 2 2 2 2 when open; the repeated end knots
        // make the curve start and end on its outer control points.
        for (size_t i = 1; i < n + order; ++i) {
            // Clamped uniform knots for an open spline, periodic ones for a closed one.
            if (closed)
                knotVector[i] = static_cast<double>(i);
            else
                knotVector[i] = knotVector[i - 1] + ((i + 1 > order && i + 1 < n + 2) ? 1.0 : 0.0);
        }
    }
    points.clear();

    double length = 0.0;
    for (size_t i = 1; i < controls.size(); ++i)
        length += controls[i - 1].Distance(controls[i]);
    // A length of 10 caps the tolerance at 0.05, for about 200 points. The floor comes last and
    // wins on very short curves.
    if (tolerance > kTolerancePerLength * length)
        tolerance = kTolerancePerLength * length;
    if (tolerance < kFloorTolerance)
        tolerance = kFloorTolerance;
    const double wanted = std::min(length / tolerance, 2e9);
    size_t m = std::isfinite(wanted) ? static_cast<size_t>(wanted) : kMaxOutputPoints;
    m = std::min(m, kMaxOutputPoints);
    // There are at least two controls, so m - 1 below is not zero. Coming after the cap, this can
    // exceed kMaxOutputPoints.
    m = std::max(m, controls.size());

    const size_t n = controls.size();
    const double first = knotVector[degree];
    const double last = knotVector[n];
    const double step = (last - first) / static_cast<double>(m - 1);
    points.reserve(m);
    for (size_t i = 0; i < m; ++i) {
        double t = first + step * static_cast<double>(i);
        // Rounding can leave the last parameter just short of the end; the snap puts it there.
        if (last - t < kEndSnap)
            t = last;
        points.push_back(Evaluate(knotVector, controls, controlWeights, degree, t));
    }
}
