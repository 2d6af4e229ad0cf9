/*
 * Builds a ring with box, signed area and a fixed starting vertex from a point list, in the
 * requested direction.
 */
#include "nesting-engine/geometry/IntPolygon.h"

#include <algorithm>

// clockwise is 1 for clockwise and 0 for counter-clockwise; other values keep the given order. An
// empty list gives a default ring.
IntPolygon MakeIntPolygon(const PointList& points, int clockwise) {
    IntPolygon ring;
    const size_t n = points.size();
    if (n == 0)
        return ring;

    // The leftmost point, the lowest of them on a tie, is an extreme corner of the ring, so the
    // turn there shows the direction of the whole simple ring.
    size_t q = 0;
    for (size_t k = 1; k < n; ++k) {
        if (points[k].x < points[q].x || (points[k].x == points[q].x && points[k].y < points[q].y))
            q = k;
    }

    ring.minX = points[q].x;
    ring.maxX = ring.minX;
    ring.minY = points[0].y;
    ring.maxY = points[0].y;
    int64_t twiceArea = 0;
    for (size_t k = 0; k < n; ++k) {
        const PackedPoint& p = points[k];
        ring.maxX = std::max<int64_t>(ring.maxX, p.x);
        ring.minY = std::min<int64_t>(ring.minY, p.y);
        ring.maxY = std::max<int64_t>(ring.maxY, p.y);
        const PackedPoint& next = points[(k + 1) % n];
        const PackedPoint& prev = points[(k + n - 1) % n];
        twiceArea += int64_t(p.x) * (int64_t(next.y) - prev.y);
    }

    // Orientation at the start vertex, skipping repeated copies of it.
    const PackedPoint start = points[q];
    // Both searches stop at q, so a list of identical points does not loop forever.
    size_t back = (q + n - 1) % n;
    while (back != q && points[back] == start)
        back = (back + n - 1) % n;
    size_t fwd = (q + 1) % n;
    while (fwd != q && points[fwd] == start)
        fwd = (fwd + 1) % n;
    const int64_t turn = TurnCross(points[back], start, points[fwd]);

    ring.points.reserve(n);
    if ((clockwise == 1 && turn > 0) || (clockwise == 0 && turn < 0)) {
        for (size_t k = 0; k < n; ++k)
            ring.points.push_back(points[(q + n - k) % n]);
        twiceArea = -twiceArea;
    } else {
        for (size_t k = 0; k < n; ++k)
            ring.points.push_back(points[(q + k) % n]);
    }
    ring.area = twiceArea / 2;
    return ring;
}
