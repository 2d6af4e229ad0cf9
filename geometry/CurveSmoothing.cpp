/*
 * Turns point lists into polylines by building cubic Bezier spans and sampling them in the plane.
 * SmoothCurveThroughPoints derives the inner control points from neighbouring points,
 * MakeCurveSegment from the guide point c, and SmoothPenStroke reads them from its input. All
 * three choose a sample count by the distance between the span's end points and reach
 * SampleCubicBezier through sampleSpan. No state is kept between calls, and consecutive sampled
 * spans can repeat the point they share.
 */
#include "geometry/CurveSmoothing.h"

#include <cmath>

namespace {

constexpr float kSmoothness = 0.6f;
// Span length above which a span gets the finer sampling.
constexpr double kLongSpan = 500.0;
constexpr int kLongSpanSamples = 20;
constexpr int kSpanSamples = 15;
// Segments shorter than this are kept straight.
constexpr double kShortestCurve = 0.1;
// Segments up to this length get one sample about every kShortSampleStep.
constexpr double kShortCurve = 0.6;
constexpr double kShortSampleStep = 0.05;
constexpr float kSameTol = 1e-6f;

int samplesFor(double length) {
    return length > kLongSpan ? kLongSpanSamples : kSpanSamples;
}

bool near3(const Position3D& a, const Position3D& b) {
    return std::fabs(a.X() - b.X()) <= kSameTol && std::fabs(a.Y() - b.Y()) <= kSameTol &&
           std::fabs(a.Z() - b.Z()) <= kSameTol;
}

Position3D planar(double x, double y) {
    return Position3D(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f);
}

void sampleSpan(std::vector<Position3D>& out, const Position3D& p0, const Position3D& p1, const Position3D& p2,
                const Position3D& p3, int n) {
    SampleCubicBezier(out, p0.X(), p0.Y(), p1.X(), p1.Y(), p2.X(), p2.Y(), p3.X(), p3.Y(), n);
}

}  // namespace

void SampleCubicBezier(std::vector<Position3D>& out, double x0, double y0, double x1, double y1, double x2, double y2,
                       double x3, double y3, int n) {
    const int steps = n == 0 ? 1 : n;
    // The n inner samples cut the parameter range into n + 1 steps: n = 15 gives h = 1/16, and the
    // end point follows after the loop.
    const double h = 1.0 / (n + 1);
    const double h2 = h * h, h3 = h2 * h;
    const double ax = (x1 - x2) * 3 - x0 + x3, ay = (y1 - y2) * 3 - y0 + y3;
    const double bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
    // Forward differences of a*t^3 + 3*b*t^2 + 3*(p1 - p0)*t + p0: d1 is the first step, d2 the
    // change of d1 and d3 the constant change of d2, so the loop needs additions only.
    double d1x = (x1 - x0) * 3 * h + bx * 3 * h2 + ax * h3;
    double d1y = (y1 - y0) * 3 * h + by * 3 * h2 + ay * h3;
    double d2x = bx * 6 * h2 + ax * 6 * h3, d2y = by * 6 * h2 + ay * 6 * h3;
    const double d3x = ax * 6 * h3, d3y = ay * 6 * h3;
    if (!(d1x == 0 && d1y == 0))
        out.push_back(planar(x0, y0));
    double x = x0, y = y0;
    for (int i = 0; i < steps; ++i) {
        // The order matters: the point moves by the old d1, then d1 takes the old d2, then d2
        // takes d3. Any other order leaves the curve.
        x += d1x;
        y += d1y;
        d1x += d2x;
        d1y += d2y;
        d2x += d3x;
        d2y += d3y;
        out.push_back(planar(x, y));
    }
    // The given end point is used instead of the running sum, so rounding cannot open a gap to the
    // next span.
    out.push_back(planar(x3, y3));
}

void ComputeSmoothControlPoints(const Position3D& prev, const Position3D& cur, const Position3D& next, float* before,
                                float* after, int endKind, float k) {
    const float m1x = (prev.X() + cur.X()) / 2, m1y = (prev.Y() + cur.Y()) / 2;
    const float m2x = (cur.X() + next.X()) / 2, m2y = (cur.Y() + next.Y()) / 2;
    const float mmx = (m1x + m2x) / 2, mmy = (m1y + m2y) / 2;
    // The two offsets are opposite, which keeps the tangent continuous at cur. For prev (0,0), cur
    // (10,10), next (20,0) and k 0.6 the midpoints are (5,5) and (15,5), giving before (-3,0) and
    // after (3,0).
    before[0] = k * (m1x - mmx);
    before[1] = k * (m1y - mmy);
    after[0] = k * (m2x - mmx);
    after[1] = k * (m2y - mmy);
    // At an end of an open curve the offset points straight at the only real neighbour, so the
    // other one has no influence on it.
    if (endKind == 1) {
        before[0] = k * (prev.X() - cur.X()) / 2;
        before[1] = k * (prev.Y() - cur.Y()) / 2;
    } else if (endKind == -1) {
        after[0] = k * (next.X() - cur.X()) / 2;
        after[1] = k * (next.Y() - cur.Y()) / 2;
    }
}

void SmoothCurveThroughPoints(const std::vector<Position3D>& points, std::vector<Position3D>& out) {
    const size_t n = points.size();
    if (n < 2)
        return;
    std::vector<Position3D> control(2 * n);
    for (size_t i = 0; i < n; ++i) {
        // The neighbours wrap around only to keep the indices valid; the spans below never read
        // the first point's before or the last point's after.
        const Position3D& prev = points[(i + n - 1) % n];
        const Position3D& cur = points[i];
        const Position3D& next = points[(i + 1) % n];
        const int endKind = i == 0 ? -1 : (i == n - 1 ? 1 : 0);
        float before[2], after[2];
        ComputeSmoothControlPoints(prev, cur, next, before, after, endKind, kSmoothness);
        control[2 * i] = Position3D(cur.X() + before[0], cur.Y() + before[1], 0.0f, 1.0f);
        control[2 * i + 1] = Position3D(cur.X() + after[0], cur.Y() + after[1], 0.0f, 1.0f);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Position3D& p0 = points[i];
        const Position3D& p3 = points[i + 1];
        sampleSpan(out, p0, control[2 * i + 1], control[2 * i + 2], p3, samplesFor(p0.distanceTo(p3)));
    }
}

void MakeCurveSegment(const Position3D& a, const Position3D& b, const Position3D& c, std::vector<Position3D>& out) {
    const double d = a.distanceTo(b);
    if (d < kShortestCurve) {
        out.push_back(a);
        out.push_back(b);
        return;
    }
    const Position3D p1(a.X() + 0.6f * (c.X() - a.X()), a.Y() + 0.6f * (c.Y() - a.Y()), 0.0f, 1.0f);
    const Position3D p2(b.X() + 0.6f * (c.X() - b.X()), b.Y() + 0.6f * (c.Y() - b.Y()), 0.0f, 1.0f);
    int samples = kSpanSamples;
    // Between the two short limits the count follows the length: d = 0.33 gives 6 samples.
    if (d > kLongSpan)
        samples = kLongSpanSamples;
    else if (d <= kShortCurve)
        samples = static_cast<int>(d / kShortSampleStep);
    sampleSpan(out, a, p1, p2, b, samples);
}

void SmoothPenStroke(const std::vector<Position3D>& chain, std::vector<Position3D>& out) {
    // Only whole spans: a trailing group without its end point is not read.
    const size_t spans = chain.empty() ? 0 : (chain.size() - 1) / 3;
    for (size_t s = 0; s < spans; ++s) {
        const Position3D& p0 = chain[3 * s];
        const Position3D& p1 = chain[3 * s + 1];
        const Position3D& p2 = chain[3 * s + 2];
        const Position3D& p3 = chain[3 * s + 3];
        // Control points lying on their end points mean a straight span, so its ends are enough
        // and no sampling is done.
        if (near3(p1, p0) && near3(p2, p3)) {
            if (out.empty() || !out.back().isEqual(p0))
                out.push_back(p0);
            // out cannot be empty here, because the step above pushes p0 in that case.
            if (!near3(out.back(), p2))
                out.push_back(p2);
            continue;
        }
        sampleSpan(out, p0, p1, p2, p3, samplesFor(p0.distanceTo(p3)));
    }
}
