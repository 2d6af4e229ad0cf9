/*
 * Tests whether a point is near a segment or polyline, and where two segments cross. The band and
 * polyline tests build a rectangle round a segment, let IsPointInQuad decide whether the point is
 * inside, and only then project it on the segment for a squared distance. The 3D distance and the
 * intersection stand on their own.
 */
#include "model/CurveHitFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr float kSegmentBandHalfWidth = 30.0f;
constexpr float kMissDistance = 100000.0f;
constexpr double kIntersectEps = 1e-6;

int Sign(double v) {
    if (std::fabs(v) <= kIntersectEps)
        return 0;
    return v > 0 ? 1 : -1;
}

double Cross(double ux, double uy, double vx, double vy) {
    return ux * vy - uy * vx;
}
}  // namespace

// Even-odd test with a ray towards +x; the corners must go round the quad in order, in either
// direction.
int IsPointInQuad(float x, float y, const float xs[4], const float ys[4]) {
    int crossings = 0;
    for (int edge = 0; edge < 4; ++edge) {
        const int i = (edge + 3) % 4;  // edges 3->0, 0->1, 1->2, 2->3
        const int j = edge;
        // Using > for both ends keeps a corner level with the point from counting twice where the
        // outline passes through, and skips level edges, which would make the divisor zero.
        if ((ys[i] > y) != (ys[j] > y)) {
            const float xAt = xs[i] + (y - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]);
            if (xAt > x)
                ++crossings;
        }
    }
    return crossings % 2;
}

// dist2 and foot are written only on a hit. With a = (0, 0), b = (10, 0) and p = (4, 3), the band
// spans y from -30 to 30, t is 40 / 100 = 0.4, the foot is (4, 0) and dist2 is 9.
int IsPtInSegmentBand(const double p[2], const double a[2], const double b[2], double& dist2, double foot[2]) {
    const float dx = static_cast<float>(a[0] - b[0]), dy = static_cast<float>(a[1] - b[1]);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
        return 0;
    const float nx = dy / length * kSegmentBandHalfWidth, ny = -dx / length * kSegmentBandHalfWidth;
    const float ax = static_cast<float>(a[0]), ay = static_cast<float>(a[1]);
    const float bx = static_cast<float>(b[0]), by = static_cast<float>(b[1]);
    const float xs[4] = {ax + nx, ax - nx, bx - nx, bx + nx};
    const float ys[4] = {ay + ny, ay - ny, by - ny, by + ny};
    const float px = static_cast<float>(p[0]), py = static_cast<float>(p[1]);
    if (!IsPointInQuad(px, py, xs, ys))
        return 0;
    const float ex = bx - ax, ey = by - ay;
    const float squared = ex * ex + ey * ey;
    const float dot = (px - ax) * ex + (py - ay) * ey;
    const float t = std::clamp(squared == 0.0f ? dot : dot / squared, 0.0f, 1.0f);
    foot[0] = ax + t * ex;
    foot[1] = ay + t * ey;
    dist2 = (foot[0] - px) * (foot[0] - px) + (foot[1] - py) * (foot[1] - py);
    return 1;
}

// Takes the first segment whose band holds p, which need not be the nearest. The two ends are
// tried first with a square test and a fixed dist of 1; on a segment dist is the squared distance,
// and on a miss it stays at kMissDistance.
int IsPtNearScreenPolyline(const CPoint& p, const std::vector<int>& pts, float tol, float& dist) {
    dist = kMissDistance;
    const std::size_t count = pts.size() / 2;
    auto nearPoint = [&](std::size_t i) {
        return std::fabs(static_cast<float>(p.x - pts[2 * i])) < tol &&
               std::fabs(static_cast<float>(p.y - pts[2 * i + 1])) < tol;
    };
    if (count >= 1 && nearPoint(0)) {
        dist = 1.0f;
        return 1;
    }
    if (count >= 2 && nearPoint(count - 1)) {
        dist = 1.0f;
        return 1;
    }
    const float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float sx = static_cast<float>(pts[2 * i]), sy = static_cast<float>(pts[2 * i + 1]);
        const float ex = static_cast<float>(pts[2 * i + 2]), ey = static_cast<float>(pts[2 * i + 3]);
        const float length = std::sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey));
        if (length == 0.0f)
            continue;
        const float nx = (sy - ey) / length * tol, ny = -(sx - ex) / length * tol;
        const float xs[4] = {sx + nx, sx - nx, ex - nx, ex + nx};
        const float ys[4] = {sy + ny, sy - ny, ey - ny, ey + ny};
        if (!IsPointInQuad(px, py, xs, ys))
            continue;
        const float dx = ex - sx, dy = ey - sy;
        const float squared = dx * dx + dy * dy;
        const float dot = (px - sx) * dx + (py - sy) * dy;
        const float t = std::clamp(squared == 0.0f ? dot : dot / squared, 0.0f, 1.0f);
        const float fx = sx + t * dx - px, fy = sy + t * dy - py;
        dist = fx * fx + fy * fy;
        return 1;
    }
    return 0;
}

float PointSegmentDistanceSquared(const float p[3], const float a[3], const float b[3]) {
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const float dot = (p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1] + (p[2] - a[2]) * d[2];
    // A segment of zero length has a dot of 0 too, so t is 0 and the distance is measured to a.
    const float t = std::clamp(squared > 0.0f ? dot / squared : dot, 0.0f, 1.0f);
    float result = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float e = a[i] + t * d[i] - p[i];
        result += e * e;
    }
    return result;
}

// Returns 1 for a true crossing, 0 when an end of one segment lies on the other, with that end in
// out, and -1 otherwise with out untouched.
int IntersectSegments2D(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]) {
    const double abx = b[0] - a[0], aby = b[1] - a[1];
    const double cdx = d[0] - c[0], cdy = d[1] - c[1];
    const double d1 = Cross(abx, aby, c[0] - a[0], c[1] - a[1]);
    const double d2 = Cross(abx, aby, d[0] - a[0], d[1] - a[1]);
    const int s1 = Sign(d1), s2 = Sign(d2);
    const int s3 = Sign(Cross(cdx, cdy, a[0] - c[0], a[1] - c[1]));
    const int s4 = Sign(Cross(cdx, cdy, b[0] - c[0], b[1] - c[1]));
    if (s1 * s2 == -1 && s3 * s4 == -1) {
        // d1 and d2 have opposite signs here, so the divisor is not zero. For a = (0, 0), b = (4,
        // 0), c = (1, -1), d = (1, 3), d1 is -4 and d2 is 12, which gives (16 / 16, 0 / 16) = (1,
        // 0).
        out[0] = (c[0] * d2 - d[0] * d1) / (d2 - d1);
        out[1] = (d2 * c[1] - d1 * d[1]) / (d2 - d1);
        return 1;
    }
    auto dot = [](const double u[2], const double v[2], const double o[2]) {
        return (u[0] - o[0]) * (v[0] - o[0]) + (u[1] - o[1]) * (v[1] - o[1]);
    };
    auto take = [&](const double p[2]) {
        out[0] = p[0];
        out[1] = p[1];
        return 0;
    };
    // On the line, a dot of zero or less puts the end between the other two points. Overlapping
    // segments on one line give the first end that fits, in the order c, d, a, b.
    if (s1 == 0 && dot(b, a, c) <= kIntersectEps)
        return take(c);
    if (s2 == 0 && dot(a, b, d) <= kIntersectEps)
        return take(d);
    if (s3 == 0 && dot(d, c, a) <= kIntersectEps)
        return take(a);
    if (s4 == 0 && dot(d, c, b) <= kIntersectEps)
        return take(b);
    return -1;
}
