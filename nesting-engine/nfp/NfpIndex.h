#pragma once
// A no-fit polygon prepared for the placement queries: where its boundary crosses the
// horizontal or vertical line through a point, and how deep a point lies inside it, answered
// by one binary search over slabs and a walk over a presorted edge list, in integers.

#include "nesting-engine/geometry/IntPolygon.h"
#include "nesting-engine/geometry/PackedPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Offsets that a crossing query appends to; it grows as needed.
using CrossingBuffer = std::vector<int64_t>;

struct NfpEdge {
    int32_t x = 0;  // start
    int32_t y = 0;
    int32_t dx = 0;  // end - start
    int32_t dy = 0;
};

// A band of ordinates (horizontal slab) or abscissas (vertical slab) from the previous slab's
// key (inclusive) to this key (exclusive), with the edges crossing it in the order of their
// crossings with its sample line.
struct Slab {
    int32_t key = 0;
    uint32_t first = 0;  // into the index's slab edge numbers
    uint32_t count = 0;
};

// The slabs of one axis; with many slabs also a table of equal buckets over their keys, so that
// finding the slab of a coordinate reads a few neighbouring slabs instead of searching them all.
struct SlabAxis {
    static constexpr size_t kBucketedSlabs = 32;  // fewer slabs are searched directly

    std::vector<Slab> slabs;
    std::vector<uint32_t> buckets;  // first slab whose key exceeds each bucket's start, and an end
    int64_t base = 0;               // the first key
    int32_t shift = 0;              // a bucket spans 1 << shift units

    // The slab whose band holds coordinate, nullptr beyond the last key.
    const Slab* Find(int64_t coordinate) const;
    // Builds the buckets over the slabs.
    void BuildBuckets();
};

class NfpIndex {
public:
    // Only the rings' points are read.
    NfpIndex(const IntPolygon& outer, const std::vector<IntPolygon>& inner);

    void CrossingsRight(PackedPoint p, CrossingBuffer& out) const;  // kind 0
    void CrossingsLeft(PackedPoint p, CrossingBuffer& out) const;   // kind 1
    void CrossingsUp(PackedPoint p, CrossingBuffer& out) const;     // kind 2
    void CrossingsDown(PackedPoint p, CrossingBuffer& out) const;   // kind 3
    // Runs the query of a kind 0 to 3.
    void Crossings(int kind, PackedPoint p, CrossingBuffer& out) const;

    // The signed offset from P to the nearest boundary crossing on its horizontal (vertical)
    // line when P lies inside the NFP, else 0.
    int64_t DepthAlongX(PackedPoint p) const;
    int64_t DepthAlongY(PackedPoint p) const;

    int64_t minX = 0;
    int64_t maxX = 0;
    int64_t minY = 0;
    int64_t maxY = 0;
    std::vector<NfpEdge> edges;        // outer ring, then the inner rings
    std::vector<uint32_t> ringStarts;  // 0, the first edge of every inner ring, the edge count
    SlabAxis horizontalSlabs;
    SlabAxis verticalSlabs;
    std::vector<uint32_t> slabEdges;  // edge numbers of all slabs

private:
    // The rings' edges, the outer ring first, each ring from its lowest point; the outer
    // ring's extent.
    void BuildEdges(const IntPolygon& outer, const std::vector<IntPolygon>& inner);
    // The slabs of one axis over the edges.
    void BuildSlabs(bool horizontal);
    // Depth along one axis: the slabs across it, P's coordinate across it and the index's
    // extent there, and the signed offset of an edge along it.
    int64_t DepthAlong(const SlabAxis& slabs, int64_t coordinate, int64_t low, int64_t high, PackedPoint p,
                       int64_t (*offsetOf)(const NfpEdge&, PackedPoint)) const;
    void HorizontalCrossings(PackedPoint p, bool reversed, CrossingBuffer& out) const;
    void VerticalCrossings(PackedPoint p, bool reversed, CrossingBuffer& out) const;
};

// Frees the arrays of an index.
void ReleaseNfpIndex(NfpIndex& index);

// Orientation transform of a vector about the origin (codes 1 to 7; others keep it).
PackedPoint TransformPoint(PackedPoint p, int code);
