/*
 * Integer operations on polygon rings whose last point joins the first without being repeated:
 * thinning, cleaning, orienting, measuring and offsetting. XorArea and IntegerOffset hand the
 * geometry to Clipper, the others work on the points directly. IntegerOffset also relies on
 * CleanPolygon and OrientPolygon to bring Clipper's ring into the engine's form.
 */
#include "nesting-engine/PolygonOps.h"

#include "nesting-engine/ClipperPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Squared distance tolerance of the simplification, in the points' units squared.
constexpr int64_t kSimplifyTolerance = 224;
constexpr size_t kUnchangedUpTo = 100;
constexpr size_t kLeftTurnsKeptBelow = 300;

// Squared distance from p to the line through a and b, or to a itself when both coincide. It is
// the squared cross product over the squared length, rounded down: a (0,0), b (10,0), p (5,15)
// gives 22500 / 100 = 225, just above the tolerance.
int64_t SquaredDistance(PackedPoint a, PackedPoint b, PackedPoint p) {
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t px = int64_t(p.x) - a.x;
    const int64_t py = int64_t(p.y) - a.y;
    if (dx == 0 && dy == 0)
        return px * px + py * py;
    // 64 bits would not do for the square: a cross product of 2^32 already squares to 2^64.
    const __int128 cross = __int128(dx) * py - __int128(dy) * px;
    const __int128 quotient = cross * cross / (__int128(dx) * dx + __int128(dy) * dy);
    if (quotient > std::numeric_limits<int64_t>::max())
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(quotient);
}

}  // namespace

// Douglas-Peucker thinning with an explicit stack in place of recursion. The first and last points
// stay in every case.
void SimplifyPolygon(PointList& points) {
    const size_t n = points.size();
    if (n <= kUnchangedUpTo)
        return;

    std::vector<char> keep(n, 1);
    std::vector<std::pair<size_t, size_t>> ranges{{0, n - 1}};
    while (!ranges.empty()) {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        if (last - first < 3)
            continue;  // nothing between, or a single vertex, which is kept untested
        size_t farthest = first + 1;
        int64_t largest = -1;
        for (size_t k = first + 1; k < last; ++k) {
            const int64_t d = SquaredDistance(points[first], points[last], points[k]);
            if (d > largest) {
                largest = d;
                farthest = k;
            }
        }
        if (largest <= kSimplifyTolerance) {
            // Clears only the points strictly between the two ends, so a split point, being an end
            // of both its ranges, is kept.
            std::fill(keep.begin() + first + 1, keep.begin() + last, 0);
            continue;
        }
        ranges.emplace_back(first, farthest);
        ranges.emplace_back(farthest, last);
    }

    // In rings of 101 to 299 points, vertices with a positive turn survive even when the thinning
    // would drop them.
    std::vector<char> leftTurn(n, 0);
    if (n < kLeftTurnsKeptBelow) {
        for (size_t k = 0; k < n; ++k)
            leftTurn[k] = TurnCross(points[(k + n - 1) % n], points[k], points[(k + 1) % n]) > 0;
    }
    PointList kept;
    kept.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        if (keep[k] || leftTurn[k])
            kept.push_back(points[k]);
    }
    points = std::move(kept);
}

// Drops repeated points and points in line with the last kept point and the next one: (0,0),
// (5,0), (10,0), (10,10) loses (5,0). The first point is kept untested.
PointList CleanPolygon(const PointList& points) {
    PointList cleaned;
    if (points.empty())
        return cleaned;
    cleaned.push_back(points[0]);
    const size_t n = points.size();
    for (size_t k = 1; k < n; ++k) {
        const PackedPoint& p = points[k];
        if (p == cleaned.back())
            continue;
        const PackedPoint& next = (k + 1 < n) ? points[k + 1] : cleaned.front();
        if (Cross(cleaned.back(), p, next) == 0)
            continue;
        cleaned.push_back(p);
    }
    return cleaned;
}

void OrientPolygon(PointList& points, int holeFlag) {
    const size_t n = points.size();
    if (n < 3)
        return;
    // The leftmost vertex, lowest on ties, is an extreme point of the ring, so the turn there
    // shows the direction of the whole ring.
    size_t q = 0;
    for (size_t k = 1; k < n; ++k) {
        if (points[k].x < points[q].x || (points[k].x == points[q].x && points[k].y < points[q].y))
            q = k;
    }
    // Copies of the vertex are skipped on both sides, since an equal neighbour would make the turn
    // zero.
    size_t back = (q + n - 1) % n;
    while (back != q && points[back] == points[q])
        back = (back + n - 1) % n;
    size_t fwd = (q + 1) % n;
    while (fwd != q && points[fwd] == points[q])
        fwd = (fwd + 1) % n;
    const int64_t turn = TurnCross(points[back], points[q], points[fwd]);
    // Flag 0 asks for a positive turn, flag 1 for a negative one; a zero turn or another flag
    // leaves the order alone.
    if ((holeFlag == 0 && turn < 0) || (holeFlag == 1 && turn > 0))
        std::reverse(points.begin(), points.end());
}

// Signed area, positive for counter-clockwise rings. The halving truncates toward zero: the
// triangle (0,0), (1,0), (0,1) sums to 1 and gives 0.
int64_t PolygonArea(const PointList& points) {
    const size_t n = points.size();
    int64_t sum = 0;
    for (size_t k = 0; k < n; ++k) {
        const PackedPoint& a = points[k];
        const PackedPoint& b = points[(k + 1) % n];
        sum += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
    }
    return sum / 2;
}

int64_t XorArea(const PointList& a, const PointList& b) {
    const ClipperLib::Paths result = nxe::BooleanOp(ClipperLib::ctXor, {nxe::ToPath(a)}, {nxe::ToPath(b)});
    int64_t total = 0;
    for (const ClipperLib::Path& path : result) {
        if (path.size() >= 3)
            total += static_cast<int64_t>(std::fabs(ClipperLib::Area(path)));
    }
    return total;
}

int64_t XorArea(const IntPolygon& a, const IntPolygon& b) {
    return XorArea(a.points, b.points);
}

// Of several resulting rings, only the one with the largest bounding box is returned; no ring, or
// only flat ones, gives an empty list.
PointList IntegerOffset(const PointList& points, int64_t delta, int holeFlag) {
    const ClipperLib::Paths result = nxe::OffsetClosed(points, static_cast<double>(delta));
    const ClipperLib::Path* chosen = nullptr;
    double chosenArea = 0.0;
    for (const ClipperLib::Path& path : result) {
        const double area = nxe::PathBoxArea(path);
        if (chosen == nullptr || area > chosenArea) {
            chosen = &path;
            chosenArea = area;
        }
    }
    if (chosen == nullptr || chosenArea == 0.0)
        return {};

    PointList ring = CleanPolygon(nxe::FromPath(*chosen));
    OrientPolygon(ring, holeFlag);
    if (ring.empty())
        return ring;
    size_t lowest = 0;
    for (size_t k = 1; k < ring.size(); ++k) {
        if (ring[k].y < ring[lowest].y || (ring[k].y == ring[lowest].y && ring[k].x < ring[lowest].x))
            lowest = k;
    }
    // Starts the ring at its lowest point, leftmost on ties, whatever start Clipper chose. This
    // comes after orienting, because a reversal would move the start.
    std::rotate(ring.begin(), ring.begin() + lowest, ring.end());
    return ring;
}
