#include "nesting-engine/layout/CollisionQueries.h"

#include <algorithm>
#include <cstdlib>

namespace {

// NfpIndex query kind by the orientation of the fixed instance of the pair: [0] when p moves
// against the NFP (p has the lower type index), [1] when g does.
constexpr int kKindAlongX[2][8] = {{0, 3, 1, 2, 0, 2, 1, 3}, {1, 2, 0, 3, 1, 3, 0, 2}};
constexpr int kKindAlongY[2][8] = {{2, 0, 3, 1, 3, 0, 2, 1}, {3, 1, 2, 0, 2, 1, 3, 0}};

// The fixed shape is g when p's type index is lower, p otherwise (equal indexes included).
NfpPairLookup Lookup(const NfpGenerator& generator, const PartInstance& p, const PartInstance& g) {
    return generator.LookupPair(p.type->index, p.Orientation(), PackedPoint(p.x, p.y), g.type->index, g.Orientation(),
                                PackedPoint(g.x, g.y));
}

int FixedOrientation(const NfpPairLookup& lookup, const PartInstance& p, const PartInstance& g) {
    return (lookup.firstIsFixed ? p.Orientation() : g.Orientation()) & 7;
}

void Crossings(const int (&kinds)[2][8], const NfpGenerator& generator, const PartInstance& p, const PartInstance& g,
               CrossingBuffer& out) {
    out.clear();
    const NfpPairLookup lookup = Lookup(generator, p, g);
    if (lookup.nfp == nullptr)
        return;
    const int row = lookup.firstIsFixed ? 1 : 0;
    lookup.nfp->Crossings(kinds[row][FixedOrientation(lookup, p, g)], lookup.query, out);
}

}  // namespace

void CrossingsAlongX(const NfpGenerator& generator, const PartInstance& p, const PartInstance& g, CrossingBuffer& out) {
    Crossings(kKindAlongX, generator, p, g, out);
}

void CrossingsAlongY(const NfpGenerator& generator, const PartInstance& p, const PartInstance& g, CrossingBuffer& out) {
    Crossings(kKindAlongY, generator, p, g, out);
}

int64_t PenetrationMeasure(const NfpGenerator& generator, const PartInstance& p, const PartInstance& g) {
    const NfpPairLookup lookup = Lookup(generator, p, g);
    if (lookup.nfp == nullptr)
        return 0;
    // Outside along one axis is outside: the other is not asked.
    int64_t depthX = std::llabs(lookup.nfp->DepthAlongX(lookup.query));
    if (depthX == 0)
        return 0;
    int64_t depthY = std::llabs(lookup.nfp->DepthAlongY(lookup.query));
    if (depthY == 0)
        return 0;
    if (FixedOrientation(lookup, p, g) % 2 == 1)
        std::swap(depthX, depthY);
    const int64_t width = std::min(p.x1 - p.x0, g.x1 - g.x0);
    const int64_t height = std::min(p.y1 - p.y0, g.y1 - g.y0);
    return std::min(std::min(depthX, width) * depthY, std::min(depthY, height) * depthX);
}
