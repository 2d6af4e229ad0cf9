/*
 * Thins, cleans, orients, measures and offsets closed integer rings. The rings carry no closing
 * point, so neighbours are found by wrapping the index. IntegerOffset chains the parts: Clipper
 * offsets the ring, one result is chosen, and that is cleaned, oriented and rotated to its start
 * point. SimplifyPolygon first marks the vertices to drop, then measures what the drop cut away
 * and grows the thinned ring to make up for it.
 */
#include "nesting-engine/geometry/PolygonOps.h"

#include "nesting-engine/geometry/ClipperPaths.h"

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
// Miter limit of the push back out: corners down to about 30 degrees keep a single point.
constexpr double kCoverMiterLimit = 4.0;

// Which side of the line from a to b p lies on: positive on the left, scaled by the line's length.
__int128 Side(PackedPoint a, PackedPoint b, PackedPoint p) {
    // The difference of two 32-bit coordinates can need 33 bits, so the products are taken in 128
    // bits.
    return __int128(int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - __int128(int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
}

// Distance to the endless line through a and b, as cross squared over length squared, rounded
// down. From (0, 0) to (10, 0), the point (5, 15) gives 150 * 150 / 100 = 225, just over the
// tolerance, while (5, 14) gives 196. When a and b coincide there is no line, and the distance to
// that point is used.
int64_t SquaredDistance(PackedPoint a, PackedPoint b, PackedPoint p) {
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t px = int64_t(p.x) - a.x;
    const int64_t py = int64_t(p.y) - a.y;
    if (dx == 0 && dy == 0)
        return px * px + py * py;
    const __int128 cross = Side(a, b, p);
    const __int128 quotient = cross * cross / (__int128(dx) * dx + __int128(dy) * dy);
    if (quotient > std::numeric_limits<int64_t>::max())
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(quotient);
}

}  // namespace

void SimplifyPolygon(PointList& points, int holeFlag) {
    const size_t n = points.size();
    if (n <= kUnchangedUpTo)
        return;

    std::vector<char> keep(n, 1);
    // A stack of index ranges takes the place of recursion. The ring is treated as an open path
    // from vertex 0 to vertex n - 1, so these two are never dropped.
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
        // Either all vertices between the ends go, or the range is split at the farthest one,
        // which then ends both halves and so stays.
        if (largest <= kSimplifyTolerance) {
            std::fill(keep.begin() + first + 1, keep.begin() + last, 0);
            continue;
        }
        ranges.emplace_back(first, farthest);
        ranges.emplace_back(farthest, last);
    }

    // Judged by the neighbours in the full ring, before anything is dropped. A left turn is a
    // convex corner when the ring runs counter-clockwise.
    std::vector<char> leftTurn(n, 0);
    if (n < kLeftTurnsKeptBelow) {
        for (size_t k = 0; k < n; ++k)
            leftTurn[k] = TurnCross(points[(k + n - 1) % n], points[k], points[(k + 1) % n]) > 0;
    }
    for (size_t k = 0; k < n; ++k)
        keep[k] = keep[k] || leftTurn[k];

    // How deep the chords cut into the material: inside an outline, outside a hole. The material
    // lies left of the edges of a counter-clockwise outline and of a clockwise hole.
    const bool materialLeft = (holeFlag == 0) == (PolygonArea(points) > 0);
    int64_t deepestCut = 0;
    size_t before = 0;
    // Vertex 0 is kept, so before is a kept vertex from the start, and each dropped vertex is
    // measured against the chord that replaces it.
    for (size_t k = 1; k < n; ++k) {
        if (keep[k]) {
            before = k;
            continue;
        }
        size_t after = k + 1;
        while (!keep[after])
            ++after;  // the last vertex is always kept
        // A dropped vertex on the side away from the material means that the chord runs through
        // material. On a counter-clockwise outline with the chord (0, 0) to (10, 0), a dropped (5,
        // -3) gives side -30 and a squared cut of 9.
        const __int128 side = Side(points[before], points[after], points[k]);
        if (materialLeft ? side < 0 : side > 0)
            deepestCut = std::max(deepestCut, SquaredDistance(points[before], points[after], points[k]));
    }

    PointList kept;
    kept.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        if (keep[k])
            kept.push_back(points[k]);
    }
    // The cut is a squared distance rounded down, hence the root, the rounding up and the extra
    // unit: 200 gives 14.14, then 15, then a depth of 16.
    if (deepestCut > 0) {
        // Pushed back out by the deepest cut, so the simplified ring covers the material.
        const double depth = std::ceil(std::sqrt(double(deepestCut))) + 1.0;
        const bool counterClockwise = PolygonArea(kept) > 0;
        ClipperLib::Paths grown;
        ClipperLib::ClipperOffset offsetter(kCoverMiterLimit, nxe::kOffsetArcTolerance);
        offsetter.AddPath(nxe::ToPath(kept), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        offsetter.Execute(grown, holeFlag == 0 ? depth : -depth);
        const ClipperLib::Path* largest = nullptr;
        for (const ClipperLib::Path& path : grown) {
            if (largest == nullptr || std::fabs(ClipperLib::Area(path)) > std::fabs(ClipperLib::Area(*largest)))
                largest = &path;
        }
        // If the offset leaves no usable ring, the thinned ring stands as it is. Otherwise the
        // direction it had before the offset is restored.
        if (largest != nullptr && largest->size() >= 3) {
            kept = nxe::FromPath(*largest);
            if ((PolygonArea(kept) > 0) != counterClockwise)
                std::reverse(kept.begin(), kept.end());
        }
    }
    points = std::move(kept);
}

// One pass that compares each point with the last one kept. The first point is kept untested. In a
// run of equal points the earlier copies have a zero cross product with the next and go, and the
// last copy is tested. A closing point equal to the first goes in the same way.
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

// The vertex of least x, then least y, is an extreme corner, so the turn there tells the direction
// of a simple ring. For (0, 0), (0, 10), (10, 10), (10, 0) the turn at (0, 0) is -100, so an
// outline is reversed. A turn of zero leaves the ring alone.
void OrientPolygon(PointList& points, int holeFlag) {
    const size_t n = points.size();
    if (n < 3)
        return;
    size_t q = 0;
    for (size_t k = 1; k < n; ++k) {
        if (points[k].x < points[q].x || (points[k].x == points[q].x && points[k].y < points[q].y))
            q = k;
    }
    // Copies of the corner point are passed over, since an edge of zero length would make the turn
    // zero.
    size_t back = (q + n - 1) % n;
    while (back != q && points[back] == points[q])
        back = (back + n - 1) % n;
    size_t fwd = (q + 1) % n;
    while (fwd != q && points[fwd] == points[q])
        fwd = (fwd + 1) % n;
    const int64_t turn = TurnCross(points[back], points[q], points[fwd]);
    if ((holeFlag == 0 && turn < 0) || (holeFlag == 1 && turn > 0))
        std::reverse(points.begin(), points.end());
}

int64_t PolygonArea(const PointList& points) {
    const size_t n = points.size();
    int64_t sum = 0;
    for (size_t k = 0; k < n; ++k) {
        const PackedPoint& a = points[k];
        const PackedPoint& b = points[(k + 1) % n];
        sum += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
    }
    // The sum is twice the area, and the halving drops a remainder toward zero. An empty ring
    // gives 0.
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

PointList IntegerOffset(const PointList& points, int64_t delta, int holeFlag) {
    const ClipperLib::Paths result = nxe::OffsetClosed(points, static_cast<double>(delta));
    const ClipperLib::Path* chosen = nullptr;
    double chosenArea = 0.0;
    for (const ClipperLib::Path& path : result) {
        const double area = nxe::PathBoxArea(path);
        // On equal PathBoxArea values the earlier path stays chosen.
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
    // Searched for after OrientPolygon, because a reversal moves every vertex to another index.
    size_t lowest = 0;
    for (size_t k = 1; k < ring.size(); ++k) {
        if (ring[k].y < ring[lowest].y || (ring[k].y == ring[lowest].y && ring[k].x < ring[lowest].x))
            lowest = k;
    }
    std::rotate(ring.begin(), ring.begin() + lowest, ring.end());
    return ring;
}
