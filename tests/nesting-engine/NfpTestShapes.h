/*
 * Ring builders supply plain point lists that Shape turns into an IntShape for ComputeNfp.
 * OverlapArea then intersects the same two shapes directly, so its answer does not depend on the
 * NFP, while InsideNfp reads the NFP's answer for the same shift. The two can be compared where
 * BoundaryDistance shows that the point is clear of the boundary's rounding. No state is kept
 * here, but StarRing advances the caller's generator, so the order of calls decides which shapes a
 * seed yields.
 */
#pragma once
// Shapes for the no-fit polygon tests and an independent overlap check through Clipper.

#include "nesting-engine/geometry/IntPolygon.h"
#include "nesting-engine/geometry/IntShape.h"
#include "nesting-engine/geometry/PackedPoint.h"
#include "nesting-engine/nfp/NoFitPolygon.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace nfptest {

using Ring = std::vector<PackedPoint>;

inline PackedPoint P(int64_t x, int64_t y) {
    return PackedPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// Corners run counterclockwise when x0 < x1 and y0 < y1, which makes SignedArea positive.
inline Ring Rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return Ring{P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
}

inline IntShape Shape(const Ring& outline, const std::vector<Ring>& holes = {}) {
    IntShape shape;
    shape.outline = MakeIntPolygon(outline, 0);
    for (const Ring& hole : holes) {
        shape.holes.push_back(MakeIntPolygon(hole, 1));
    }
    return shape;
}

// Points at sorted angles around the origin; equal radii give a convex ring, varied radii a
// concave ring that is star-shaped about the origin.
inline Ring StarRing(std::mt19937_64& random, int count, double radiusX, double radiusY, double minRatio) {
    // An angle strays at most 0.35 of a step, so neighbours stay at least 0.3 of a step apart and
    // keep their angular order.
    std::uniform_real_distribution<double> jitter(-0.35, 0.35);
    std::uniform_real_distribution<double> ratio(minRatio, 1.0);
    Ring ring;
    for (int k = 0; k < count; ++k) {
        const double angle = (k + jitter(random)) * 2.0 * M_PI / count;
        const double r = ratio(random);
        ring.push_back(P(std::llround(std::cos(angle) * radiusX * r), std::llround(std::sin(angle) * radiusY * r)));
    }
    return ring;
}

inline Ring RegularRing(int count, double radius, double phase) {
    Ring ring;
    for (int k = 0; k < count; ++k) {
        const double angle = phase + k * 2.0 * M_PI / count;
        ring.push_back(P(std::llround(std::cos(angle) * radius), std::llround(std::sin(angle) * radius)));
    }
    return ring;
}

inline ClipperLib::Path ToPath(const Ring& ring, int64_t dx = 0, int64_t dy = 0) {
    ClipperLib::Path path;
    for (PackedPoint p : ring) {
        path.emplace_back(p.x + dx, p.y + dy);
    }
    return path;
}

inline ClipperLib::Paths ShapePaths(const IntShape& shape, int64_t dx = 0, int64_t dy = 0) {
    ClipperLib::Paths paths{ToPath(shape.outline.points, dx, dy)};
    for (const IntPolygon& hole : shape.holes) {
        paths.push_back(ToPath(hole.points, dx, dy));
    }
    return paths;
}

// Area in which the two shapes overlap when moving is shifted by (dx, dy).
inline double OverlapArea(const IntShape& fixed, const IntShape& moving, int64_t dx, int64_t dy) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(ShapePaths(fixed), ClipperLib::ptSubject, true);
    clipper.AddPaths(ShapePaths(moving, dx, dy), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    // Even-odd filling leaves holes empty whichever way their rings run. Shapes that only touch
    // give no area.
    clipper.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    double area = 0;
    for (const ClipperLib::Path& path : result) {
        // Clipper's area is signed, so holes in the intersection are subtracted.
        area += ClipperLib::Area(path);
    }
    return area;
}

// Even-odd point-in-ring over every ring of the NFP (the inner rings are its holes).
inline bool InsideNfp(const NoFitPolygon& nfp, int64_t x, int64_t y) {
    bool inside = false;
    auto crossRing = [&](const Ring& ring) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const int64_t xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
            // The half-open comparison counts a vertex at height y once where the ring passes
            // through it, and skips horizontal edges, so yj - yi is not zero below.
            if ((yi > y) != (yj > y)) {
                // x < xi + (y - yi) (xj - xi) / (yj - yi), exactly
                const __int128 lhs = static_cast<__int128>(x - xi) * (yj - yi);
                const __int128 rhs = static_cast<__int128>(y - yi) * (xj - xi);
                // Multiplying by a negative yj - yi reverses the inequality. For Rect(-10, -10,
                // 10, 10) and point (0, 0), the right edge tests 200 > 0 and toggles, the left
                // edge tests 200 < 0 and does not: one crossing, so inside.
                if ((yj - yi > 0) ? lhs < rhs : lhs > rhs) {
                    inside = !inside;
                }
            }
        }
    };
    if (!nfp.outer.points.empty()) {
        crossRing(nfp.outer.points);
    }
    for (const IntPolygon& ring : nfp.inner) {
        if (!ring.points.empty()) {
            crossRing(ring.points);
        }
    }
    return inside;
}

// Distance from (x, y) to the nearest edge of the NFP's rings.
inline double BoundaryDistance(const NoFitPolygon& nfp, double x, double y) {
    // Stays infinite when the NFP has no points.
    double best = INFINITY;
    auto ringDistance = [&](const Ring& ring) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const double ax = ring[j].x, ay = ring[j].y, bx = ring[i].x, by = ring[i].y;
            const double vx = bx - ax, vy = by - ay;
            const double length2 = vx * vx + vy * vy;
            // Projection onto the edge as a fraction of its length; a zero-length edge falls back
            // to its single point.
            double t = length2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(x - (ax + t * vx), y - (ay + t * vy)));
        }
    };
    if (!nfp.outer.points.empty()) {
        ringDistance(nfp.outer.points);
    }
    for (const IntPolygon& ring : nfp.inner) {
        if (!ring.points.empty()) {
            ringDistance(ring.points);
        }
    }
    return best;
}

// Shoelace sum, positive for counterclockwise rings and negative for clockwise ones. Rect(0, 0, 2,
// 1) sums to 4 and gives 2; an empty ring gives 0.
inline double SignedArea(const Ring& ring) {
    double sum = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += static_cast<double>(ring[j].x) * ring[i].y - static_cast<double>(ring[i].x) * ring[j].y;
    }
    return sum / 2;
}

}  // namespace nfptest
