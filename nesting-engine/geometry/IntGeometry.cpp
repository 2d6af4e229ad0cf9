/*
 * Provides hull, area, box, offset and split operations on rings of integer points.
 * SplitConcaveRing ties several together: it measures the ring against its ConvexHull and, if the
 * ring fills too little of it, cuts it both ways and keeps the cut with fewer pieces. Offsetting
 * and cutting go through the Clipper helpers, with rings converted to paths and back. Areas are
 * signed inside the file, positive for counter-clockwise rings.
 */
#include "nesting-engine/geometry/IntGeometry.h"

#include "nesting-engine/geometry/ClipperPaths.h"

#include <cstdlib>
#include <deque>
#include <limits>

namespace {

int64_t TwiceSignedArea(const PointList& points) {
    const size_t n = points.size();
    int64_t sum = 0;
    for (size_t k = 0; k < n; ++k) {
        const PackedPoint& next = points[(k + 1) % n];
        const PackedPoint& prev = points[(k + n - 1) % n];
        // Shoelace formula grouped by x, which needs one product per point. The casts keep
        // subtraction and product in 64 bits.
        sum += int64_t(points[k].x) * (int64_t(next.y) - prev.y);
    }
    return sum;
}

bool StrictlyLeft(PackedPoint a, PackedPoint b, PackedPoint p) {
    return Cross(a, b, p) > 0;
}

PieceList ClipToRect(const PointList& ring, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const ClipperLib::Path rect{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const ClipperLib::Paths result = nxe::BooleanOp(ClipperLib::ctIntersection, {nxe::ToPath(ring)}, {rect});
    PieceList pieces;
    for (const ClipperLib::Path& path : result)
        pieces.push_back(nxe::FromPath(path));
    return pieces;
}

// Margin around the ring's box for the split rectangles, in units.
constexpr int64_t kSplitMargin = 20;

}  // namespace

PointList ConvexHull(const PointList& p) {
    const size_t n = p.size();
    if (n < 3)
        return p;

    // The deque holds the hull so far as a closed ring, with the newest hull point at both ends.
    // The first triangle is entered counter-clockwise, because the tests below take left as
    // inside.
    std::deque<PackedPoint> d;
    if (TurnCross(p[0], p[1], p[2]) > 0)
        d = {p[2], p[0], p[1], p[2]};
    else
        d = {p[2], p[1], p[0], p[2]};

    for (size_t k = 3; k < n; ++k) {
        const PackedPoint& q = p[k];
        // A point left of both edges that meet at the newest hull point is inside the hull. This
        // shortcut holds only if the input is a simple polygon in order.
        if (StrictlyLeft(d[0], d[1], q) && StrictlyLeft(d[d.size() - 2], d.back(), q))
            continue;
        // Drops hull points that q makes obsolete at the front, then at the back, and adds q at
        // both ends to close the ring again. A point on an edge's line is not strictly left, so
        // collinear points are dropped as well.
        while (d.size() > 2 && !StrictlyLeft(d[0], d[1], q))
            d.pop_front();
        d.push_front(q);
        while (d.size() > 2 && !StrictlyLeft(d[d.size() - 2], d.back(), q))
            d.pop_back();
        d.push_back(q);
    }

    PointList hull;
    const size_t t = d.size() - 1;
    if (t < 2)
        return PointList(d.begin(), d.end() - 1);
    // The closing point has not been tested against both its final neighbours, so it is left out
    // if it lies on a line with them. The loop below stops before its second copy.
    if (TurnCross(d[t - 1], d[0], d[1]) != 0)
        hull.push_back(d[0]);
    for (size_t k = 1; k < t; ++k)
        hull.push_back(d[k]);
    return hull;
}

int64_t AbsArea(const PointList& points) {
    if (points.size() < 3)
        return 0;
    return std::llabs(TwiceSignedArea(points)) / 2;
}

PointsBoxResult PointsBox(const PointList& points) {
    // The values follow the struct's order left, top, right, bottom. Top is the largest y and
    // bottom the smallest.
    PointsBoxResult box{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    for (const PackedPoint& p : points) {
        box.left = std::min<int64_t>(box.left, p.x);
        box.right = std::max<int64_t>(box.right, p.x);
        box.bottom = std::min<int64_t>(box.bottom, p.y);
        box.top = std::max<int64_t>(box.top, p.y);
    }
    return box;
}

void OffsetKeepLargest(PointList& ring, double distance) {
    const ClipperLib::Paths result = nxe::OffsetClosed(ring, distance);
    const ClipperLib::Path* chosen = nullptr;
    double chosenArea = 0.0;
    for (const ClipperLib::Path& path : result) {
        const double area = nxe::PathBoxArea(path);
        // The first path is taken even with a zero area, and a tie keeps the earlier one. The
        // pointer refers into result, so the ring is converted before that goes out of scope.
        if (chosen == nullptr || area > chosenArea) {
            chosen = &path;
            chosenArea = area;
        }
    }
    if (chosen == nullptr || chosen->empty()) {
        ring.clear();
        return;
    }
    ring = nxe::FromPath(*chosen);
}

// The margin puts the outer sides of both rectangles beyond the ring, so only the middle line cuts
// it. A box from 0 to 1000 is cut into -20 to 500 and 500 to 1020.
std::pair<PieceList, PieceList> SplitAtMidX(const PointList& ring) {
    const PointsBoxResult box = PointsBox(ring);
    const int64_t mid = (box.left + box.right) / 2;
    return {ClipToRect(ring, box.left - kSplitMargin, box.bottom - kSplitMargin, mid, box.top + kSplitMargin),
            ClipToRect(ring, mid, box.bottom - kSplitMargin, box.right + kSplitMargin, box.top + kSplitMargin)};
}

std::pair<PieceList, PieceList> SplitAtMidY(const PointList& ring) {
    const PointsBoxResult box = PointsBox(ring);
    const int64_t mid = (box.bottom + box.top) / 2;
    return {ClipToRect(ring, box.left - kSplitMargin, box.bottom - kSplitMargin, box.right + kSplitMargin, mid),
            ClipToRect(ring, box.left - kSplitMargin, mid, box.right + kSplitMargin, box.top + kSplitMargin)};
}

void SplitConcaveRing(IntPolygon& ring) {
    // 80 mm in units, and 10000 mm² in units².
    constexpr int64_t kMinSide = 80000;
    constexpr int64_t kMinBoxArea = 10000000000;
    constexpr double kConcaveRatio = 0.7;

    const int64_t width = ring.maxX - ring.minX;
    const int64_t height = ring.maxY - ring.minY;
    if (height < kMinSide || width < kMinSide || width * height < kMinBoxArea)
        return;

    const PointList hull = ConvexHull(ring.points);
    const int64_t hullArea = TwiceSignedArea(hull) / 2;
    // An L in a 100 mm square with arms 30 mm wide has 5100 mm² against a hull of 7550 mm². That
    // is 0.675, so it is split. The zero test prevents a division by zero for a flat hull.
    if (hullArea == 0 || double(ring.area) / double(hullArea) >= kConcaveRatio)
        return;

    auto [left, right] = SplitAtMidX(ring.points);
    auto [lower, upper] = SplitAtMidY(ring.points);
    // The horizontal cut wins only with strictly fewer pieces; a tie goes to the vertical one.
    // Both references must name halves of the same cut, hence the address test for the second.
    PieceList& first = (lower.size() + upper.size() < left.size() + right.size()) ? lower : left;
    PieceList& second = (&first == &lower) ? upper : right;
    for (PointList& piece : first)
        ring.pieces.push_back(std::move(piece));
    for (PointList& piece : second)
        ring.pieces.push_back(std::move(piece));
}
