/*
 * Cuts a shape into horizontal bands between the heights where its boundary changes, and stores
 * for each band the edges that cross it, sorted by x. BuildSlabIndex does the sorting once;
 * CrossingsAt then finds the band by binary search and works out the x positions at the height
 * asked for.
 */
#include "nesting-engine/geometry/SlabIndex.h"

#include <algorithm>
#include <map>

namespace {

// Edge k runs from the vertex before k to vertex k, so the first one added closes the ring.
void AddRing(SlabIndex& index, const PointList& ring) {
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k) {
        const PackedPoint& from = ring[(k + n - 1) % n];
        const PackedPoint& to = ring[k];
        index.edges.push_back({from, to.x - from.x, to.y - from.y});
    }
}

// Compares fractions without dividing, which holds only for positive denominators: 7/2 is less
// than 11/3 because 21 < 22.
bool Less(const SlabCrossing& a, const SlabCrossing& b) {
    return __int128(a.numerator) * b.denominator < __int128(b.numerator) * a.denominator;
}

}  // namespace

SlabIndex BuildSlabIndex(const IntShape& shape) {
    SlabIndex index;
    AddRing(index, shape.outline.points);
    for (const IntPolygon& hole : shape.holes)
        AddRing(index, hole.points);
    if (index.edges.empty())
        return index;

    int64_t bottom = index.edges[0].start.y, top = bottom;
    for (const SlabEdge& edge : index.edges) {
        bottom = std::min<int64_t>(bottom, edge.start.y);
        top = std::max<int64_t>(top, edge.start.y);
    }

    std::map<int64_t, bool> events;  // y -> a horizontal edge lies there
    for (const SlabEdge& edge : index.edges)
        events.emplace(edge.start.y, false);
    // A horizontal edge between bottom and top gets a band one unit high. With one at y = 40, the
    // events 40 and 41 make the band [40, 41), so a line at 40 is kept apart from those above it.
    for (const SlabEdge& edge : index.edges) {
        const int64_t y = edge.start.y;
        if (edge.dy == 0 && y != bottom && y != top) {
            events[y] = true;
            events.emplace(y + 1, false);
        }
    }
    for (const auto& [y, horizontal] : events) {
        index.events.push_back(y);
        index.horizontalEvent.push_back(horizontal);
    }

    for (size_t k = 0; k + 1 < index.events.size(); ++k) {
        SlabBand band;
        band.y0 = index.events[k];
        band.y1 = index.events[k + 1];
        band.referenceY = index.horizontalEvent[k] ? band.y0 : band.y0 + (band.y1 - band.y0) / 2;
        for (uint32_t e = 0; e < index.edges.size(); ++e) {
            const SlabEdge& edge = index.edges[e];
            if (edge.dy == 0)
                continue;
            const int64_t y0 = edge.start.y, y1 = y0 + edge.dy;
            // The lower end counts and the upper does not, so where one edge ends and the next
            // goes on upwards, the shared vertex is counted once.
            if (std::min(y0, y1) > band.referenceY || band.referenceY >= std::max(y0, y1))
                continue;
            SlabCrossing crossing;
            // The position over the common denominator dy. An edge from (10, 0) with dx 6 and dy 4
            // gives 52 / 4 = 13 at y = 2.
            crossing.numerator = int64_t(edge.start.x) * edge.dy + (band.referenceY - y0) * edge.dx;
            crossing.denominator = edge.dy;
            if (crossing.denominator < 0) {
                crossing.numerator = -crossing.numerator;
                crossing.denominator = -crossing.denominator;
            }
            crossing.edge = e;
            band.crossings.push_back(crossing);
        }
        std::stable_sort(band.crossings.begin(), band.crossings.end(), Less);
        index.bands.push_back(std::move(band));
    }
    return index;
}

std::vector<double> SlabIndex::CrossingsAt(int64_t y) const {
    std::vector<double> xs;
    // Finds the last event not above y. With events 0, 40, 41 and 100, y = 40 falls in the second
    // band, while y = 100 gives an empty list.
    auto after = std::upper_bound(events.begin(), events.end(), y);
    if (after == events.begin() || after == events.end())
        return xs;
    const SlabBand& band = bands[static_cast<size_t>(after - events.begin()) - 1];
    xs.reserve(band.crossings.size());
    for (const SlabCrossing& crossing : band.crossings) {
        const SlabEdge& edge = edges[crossing.edge];
        // Taken at y itself, in the order stored for the reference height, which holds as long as
        // no edges cross within the band.
        xs.push_back(edge.start.x + double(y - edge.start.y) * edge.dx / edge.dy);
    }
    return xs;
}
