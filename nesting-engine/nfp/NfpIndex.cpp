#include "nesting-engine/nfp/NfpIndex.h"

#include "nesting-engine/geometry/ExactFraction.h"

#include <algorithm>
#include <map>

namespace {

int64_t IndexX(PackedPoint p) {
    return p.x;
}
int64_t IndexY(PackedPoint p) {
    return p.y;
}

PackedPoint IndexPoint(int64_t x, int64_t y) {
    return PackedPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// The ring rotated to start at its lowest point (least y, ties least x).
PointList FromLowest(const PointList& ring) {
    size_t lowest = 0;
    for (size_t k = 1; k < ring.size(); ++k) {
        if (IndexY(ring[k]) < IndexY(ring[lowest]) ||
            (IndexY(ring[k]) == IndexY(ring[lowest]) && IndexX(ring[k]) < IndexX(ring[lowest]))) {
            lowest = k;
        }
    }
    PointList out(ring.begin() + static_cast<std::ptrdiff_t>(lowest), ring.end());
    out.insert(out.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(lowest));
    return out;
}

int64_t IndexTwiceSignedArea(const PointList& ring) {
    int64_t sum = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        const PackedPoint a = ring[k];
        const PackedPoint b = ring[(k + 1) % ring.size()];
        sum += IndexX(a) * IndexY(b) - IndexX(b) * IndexY(a);
    }
    return sum;
}

// Event keys of one axis; the flag marks a line on which an axis-parallel edge lies.
using Events = std::map<int64_t, bool>;

struct EdgeView {
    int64_t along;    // start coordinate on the slab axis (y for horizontal slabs)
    int64_t across;   // start coordinate on the other axis
    int64_t dAlong;   // extent on the slab axis
    int64_t dAcross;  // extent on the other axis
};

// The edge seen with the slab axis first: horizontal slabs use (y, x), vertical ones (x, y).
EdgeView View(const NfpEdge& e, bool horizontal) {
    return horizontal ? EdgeView{e.y, e.x, e.dy, e.dx} : EdgeView{e.x, e.y, e.dx, e.dy};
}

// Offset along the line through P from P to edge e, rounded outwards from the blocked
// interval: up on a horizontal line for dy > 0, down for dy < 0; on a vertical line down for
// dx > 0, up for dx < 0.
int64_t HorizontalOffset(const NfpEdge& e, PackedPoint p) {
    if (e.dx == 0) {
        return e.x - IndexX(p);
    }
    const int64_t g = (IndexY(p) - e.y) * static_cast<int64_t>(e.dx);
    int64_t q = g / e.dy;
    const int64_t r = g - q * e.dy;
    if (e.dy > 0 && r > 0) {
        ++q;
    } else if (e.dy < 0 && r > 0) {
        --q;
    }
    return (e.x - IndexX(p)) + q;
}

int64_t VerticalOffset(const NfpEdge& e, PackedPoint p) {
    if (e.dy == 0) {
        return e.y - IndexY(p);
    }
    const int64_t g = (IndexX(p) - e.x) * static_cast<int64_t>(e.dy);
    int64_t q = g / e.dx;
    const int64_t r = g - q * e.dx;
    if (e.dx > 0 && r < 0) {
        --q;
    } else if (e.dx < 0 && r < 0) {
        ++q;
    }
    return (e.y - IndexY(p)) + q;
}

// The keys at which the slabs of one axis start: edge ends, and around an axis-parallel edge
// inside the extent a slab of its line alone.
Events SlabEvents(const std::vector<NfpEdge>& edges, const std::vector<uint32_t>& ringStarts, int64_t low, int64_t high,
                  bool horizontal) {
    Events events;
    for (size_t ring = 0; ring + 1 < ringStarts.size(); ++ring) {
        for (uint32_t k = ringStarts[ring]; k < ringStarts[ring + 1]; ++k) {
            const EdgeView e = View(edges[k], horizontal);
            const int64_t end = e.along + e.dAlong;
            const bool onBorder = e.along == low || e.along == high;
            if (e.dAlong != 0 || onBorder) {
                if (!(ring > 0 && e.dAlong == 0)) {
                    events.emplace(end, false);
                }
            } else {
                events[end] = true;
                events.emplace(end + 1, false);
            }
        }
    }
    return events;
}

// Whether edge e, between prev and next in its ring, belongs to the slab starting at a; on the
// line of an axis-parallel edge (exact) the neighbour's turn decides at a shared end.
bool CrossesSlab(const EdgeView& e, const EdgeView& prev, const EdgeView& next, int64_t a, bool exact,
                 bool horizontal) {
    const int64_t a0 = e.along;
    const int64_t a1 = e.along + e.dAlong;
    bool belongs = std::min(a0, a1) <= a && a < std::max(a0, a1);
    if (exact) {
        // The sign rules differ per axis because the roles of x and y swap.
        const int64_t sense = horizontal ? 1 : -1;
        if (a0 == a && prev.dAlong == 0) {
            belongs = e.dAlong * prev.dAcross * sense < 0;
        } else if (a1 == a && next.dAlong == 0) {
            belongs = next.dAcross * e.dAlong * sense > 0;
        }
    }
    return belongs;
}

// Where the edge crosses the slab's sample line, with a positive denominator.
Fraction SampleCrossing(const EdgeView& e, int64_t sample) {
    Fraction crossing = e.dAcross == 0 ? Fraction{e.across, 1}
                                       : Fraction{(sample - e.along) * e.dAcross + e.across * e.dAlong, e.dAlong};
    if (crossing.den < 0) {
        crossing.num = -crossing.num;
        crossing.den = -crossing.den;
    }
    return crossing;
}

struct SlabMember {
    Fraction crossing;
    uint32_t edge;
};

}  // namespace

NfpIndex::NfpIndex(const IntPolygon& outer, const std::vector<IntPolygon>& inner) {
    BuildEdges(outer, inner);
    BuildSlabs(true);
    BuildSlabs(false);
}

void NfpIndex::BuildEdges(const IntPolygon& outer, const std::vector<IntPolygon>& inner) {
    std::vector<PointList> rings;
    rings.push_back(FromLowest(outer.points));
    if (!rings[0].empty()) {
        minX = maxX = IndexX(rings[0][0]);
        minY = maxY = IndexY(rings[0][0]);
        for (PackedPoint p : rings[0]) {
            minX = std::min(minX, IndexX(p));
            maxX = std::max(maxX, IndexX(p));
            minY = std::min(minY, IndexY(p));
            maxY = std::max(maxY, IndexY(p));
        }
    }
    for (const IntPolygon& ring : inner) {
        PointList points = FromLowest(ring.points);
        if (IndexTwiceSignedArea(points) > 0) {
            std::reverse(points.begin() + 1, points.end());  // keep the lowest point first
        }
        rings.push_back(std::move(points));
    }

    size_t total = 0;
    for (const auto& ring : rings) {
        total += ring.size();
    }
    edges.assign(total, NfpEdge{});
    size_t edge = 0;
    for (const auto& ring : rings) {
        ringStarts.push_back(static_cast<uint32_t>(edge));
        for (size_t k = 0; k < ring.size(); ++k) {
            const PackedPoint from = ring[k == 0 ? ring.size() - 1 : k - 1];
            const PackedPoint to = ring[k];
            edges[edge++] = NfpEdge{from.x, from.y, static_cast<int32_t>(IndexX(to) - IndexX(from)),
                                    static_cast<int32_t>(IndexY(to) - IndexY(from))};
        }
    }
    ringStarts.push_back(static_cast<uint32_t>(edge));
}

void NfpIndex::BuildSlabs(bool horizontal) {
    const Events events =
        horizontal ? SlabEvents(edges, ringStarts, minY, maxY, true) : SlabEvents(edges, ringStarts, minX, maxX, false);
    SlabAxis& axis = horizontal ? horizontalSlabs : verticalSlabs;
    std::vector<Slab>& slabs = axis.slabs;
    if (events.empty()) {
        return;
    }
    slabs.push_back(Slab{static_cast<int32_t>(events.begin()->first), static_cast<uint32_t>(slabEdges.size()), 0});
    // Edges in order of their lower end on the slab axis; the active ones reach the
    // current event.
    std::vector<uint32_t> byLow;
    for (uint32_t k = 0; k < edges.size(); ++k) {
        if (View(edges[k], horizontal).dAlong != 0) {
            byLow.push_back(k);
        }
    }
    auto lowEnd = [&](uint32_t k) {
        const EdgeView e = View(edges[k], horizontal);
        return std::min(e.along, e.along + e.dAlong);
    };
    auto highEnd = [&](uint32_t k) {
        const EdgeView e = View(edges[k], horizontal);
        return std::max(e.along, e.along + e.dAlong);
    };
    std::stable_sort(byLow.begin(), byLow.end(), [&](uint32_t l, uint32_t r) { return lowEnd(l) < lowEnd(r); });
    size_t nextLow = 0;
    std::vector<uint32_t> active;
    // Ring of each edge, for the neighbours that wrap within it.
    std::vector<uint32_t> ringOf(edges.size());
    for (size_t ring = 0; ring + 1 < ringStarts.size(); ++ring) {
        for (uint32_t k = ringStarts[ring]; k < ringStarts[ring + 1]; ++k) {
            ringOf[k] = static_cast<uint32_t>(ring);
        }
    }

    std::vector<SlabMember> members;
    for (auto lower = events.begin(), upper = std::next(lower); upper != events.end(); ++lower, ++upper) {
        const int64_t a = lower->first;
        const bool exact = lower->second;
        const int64_t sample = exact ? upper->first : (a + upper->first) / 2;
        while (nextLow < byLow.size() && lowEnd(byLow[nextLow]) <= a) {
            active.push_back(byLow[nextLow++]);
        }
        std::erase_if(active, [&](uint32_t k) { return highEnd(k) < a; });

        members.clear();
        for (uint32_t k : active) {
            const uint32_t begin = ringStarts[ringOf[k]];
            const uint32_t end = ringStarts[ringOf[k] + 1];
            const EdgeView e = View(edges[k], horizontal);
            const EdgeView prev = View(edges[k == begin ? end - 1 : k - 1], horizontal);
            const EdgeView next = View(edges[k + 1 == end ? begin : k + 1], horizontal);
            if (CrossesSlab(e, prev, next, a, exact, horizontal)) {
                members.push_back(SlabMember{SampleCrossing(e, sample), k});
            }
        }
        // By crossing, equal crossings in ring and edge order.
        std::sort(members.begin(), members.end(), [](const SlabMember& l, const SlabMember& r) {
            const int order = CompareFractions(l.crossing, r.crossing);
            return order != 0 ? order < 0 : l.edge < r.edge;
        });
        slabs.push_back(Slab{static_cast<int32_t>(upper->first), static_cast<uint32_t>(slabEdges.size()),
                             static_cast<uint32_t>(members.size())});
        for (const SlabMember& member : members) {
            slabEdges.push_back(member.edge);
        }
    }
    axis.BuildBuckets();
}

void SlabAxis::BuildBuckets() {
    buckets.clear();
    if (slabs.size() < kBucketedSlabs) {
        return;
    }
    base = slabs.front().key;
    const int64_t span = int64_t(slabs.back().key) - base;
    // About one slab a bucket.
    shift = 0;
    while ((span >> shift) >= static_cast<int64_t>(slabs.size())) {
        ++shift;
    }
    const size_t count = static_cast<size_t>(span >> shift) + 1;
    buckets.resize(count + 1);
    size_t slab = 0;
    for (size_t b = 0; b <= count; ++b) {
        const int64_t start = base + (static_cast<int64_t>(b) << shift);
        while (slab < slabs.size() && slabs[slab].key <= start) {
            ++slab;
        }
        buckets[b] = static_cast<uint32_t>(slab);
    }
}

const Slab* SlabAxis::Find(int64_t coordinate) const {
    auto first = slabs.begin();
    auto last = slabs.end();
    if (!buckets.empty() && coordinate >= base) {
        // The first key above coordinate lies between the first keys above the bucket's ends.
        const size_t b = static_cast<size_t>((coordinate - base) >> shift);
        if (b + 1 >= buckets.size()) {
            return nullptr;
        }
        last = first + std::min<size_t>(buckets[b + 1] + 1, slabs.size());
        first += buckets[b];
    }
    const auto it =
        std::upper_bound(first, last, coordinate, [](int64_t value, const Slab& slab) { return value < slab.key; });
    // Beyond the last key the line misses the NFP.
    return it == slabs.end() ? nullptr : &*it;
}

void NfpIndex::HorizontalCrossings(PackedPoint p, bool reversed, CrossingBuffer& out) const {
    const Slab* slab = horizontalSlabs.Find(IndexY(p));
    if (slab == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < slab->count; ++i) {
        const uint32_t edge = slabEdges[slab->first + (reversed ? slab->count - 1 - i : i)];
        const int64_t offset = HorizontalOffset(edges[edge], p);
        out.push_back(reversed ? -offset : offset);
    }
}

void NfpIndex::VerticalCrossings(PackedPoint p, bool reversed, CrossingBuffer& out) const {
    const Slab* slab = verticalSlabs.Find(IndexX(p));
    if (slab == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < slab->count; ++i) {
        const uint32_t edge = slabEdges[slab->first + (reversed ? slab->count - 1 - i : i)];
        const int64_t offset = VerticalOffset(edges[edge], p);
        out.push_back(reversed ? -offset : offset);
    }
}

void NfpIndex::CrossingsRight(PackedPoint p, CrossingBuffer& out) const {
    HorizontalCrossings(p, false, out);
}
void NfpIndex::CrossingsLeft(PackedPoint p, CrossingBuffer& out) const {
    HorizontalCrossings(p, true, out);
}
void NfpIndex::CrossingsUp(PackedPoint p, CrossingBuffer& out) const {
    VerticalCrossings(p, false, out);
}
void NfpIndex::CrossingsDown(PackedPoint p, CrossingBuffer& out) const {
    VerticalCrossings(p, true, out);
}

void NfpIndex::Crossings(int kind, PackedPoint p, CrossingBuffer& out) const {
    switch (kind) {
    case 0:
        CrossingsRight(p, out);
        break;
    case 1:
        CrossingsLeft(p, out);
        break;
    case 2:
        CrossingsUp(p, out);
        break;
    default:
        CrossingsDown(p, out);
        break;
    }
}

int64_t NfpIndex::DepthAlong(const SlabAxis& slabs, int64_t coordinate, int64_t low, int64_t high, PackedPoint p,
                             int64_t (*offsetOf)(const NfpEdge&, PackedPoint)) const {
    if (coordinate >= high || coordinate <= low) {
        return 0;
    }
    const Slab* slab = slabs.Find(coordinate);
    if (slab == nullptr || slab->count == 0) {
        return 0;
    }
    bool inside = false;
    int64_t nearest = 0;
    for (uint32_t i = 0; i < slab->count; ++i) {
        const int64_t offset = offsetOf(edges[slabEdges[slab->first + i]], p);
        if (offset == 0) {
            return 0;
        }
        if (offset > 0) {
            inside = !inside;
        }
        if (i == 0 || std::abs(offset) < std::abs(nearest)) {
            nearest = offset;
        }
    }
    return inside ? nearest : 0;
}

int64_t NfpIndex::DepthAlongX(PackedPoint p) const {
    return DepthAlong(horizontalSlabs, IndexY(p), minY, maxY, p, HorizontalOffset);
}

int64_t NfpIndex::DepthAlongY(PackedPoint p) const {
    return DepthAlong(verticalSlabs, IndexX(p), minX, maxX, p, VerticalOffset);
}

void ReleaseNfpIndex(NfpIndex& index) {
    index.edges = {};
    index.ringStarts = {};
    index.horizontalSlabs = {};
    index.verticalSlabs = {};
    index.slabEdges = {};
}

PackedPoint TransformPoint(PackedPoint p, int code) {
    const int64_t x = IndexX(p);
    const int64_t y = IndexY(p);
    switch (code) {
    case 1:
        return IndexPoint(-y, x);
    case 2:
        return IndexPoint(-x, -y);
    case 3:
        return IndexPoint(y, -x);
    case 4:
        return IndexPoint(x, -y);
    case 5:
        return IndexPoint(y, x);
    case 6:
        return IndexPoint(-x, y);
    case 7:
        return IndexPoint(-y, -x);
    default:
        return p;
    }
}
