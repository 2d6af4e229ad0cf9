#pragma once
// Computes the no-fit polygon of every pair of shapes (sheet obstacles and part types) in
// every relative orientation they can take, on a private worker pool, and keeps their
// indexes in the NFP store for the placement and search threads.

#include "nesting-engine/geometry/PackedPoint.h"
#include "nesting-engine/job/PartType.h"
#include "nesting-engine/nfp/NfpIndex.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The eight orientation slots of one store cell.
using NfpBlock = std::array<std::unique_ptr<NfpIndex>, 8>;

// One pair to compute: the cell's block, the fixed shape (the larger or equal index) and the
// moving shape. None of the pointers owns.
struct NfpWorkItem {
    NfpBlock* block = nullptr;
    PartType* fixed = nullptr;
    PartType* moving = nullptr;
    std::atomic<int32_t>* pending = nullptr;
};

// Where the NFP of two placed shapes is and the point to ask it about.
struct NfpPairLookup {
    const NfpIndex* nfp = nullptr;  // null when the store holds no NFP for the pair
    PackedPoint query;              // the second shape's position relative to the first's
    bool firstIsFixed = true;       // the first shape of the lookup is the cell's fixed shape
};

class NfpGenerator {
public:
    // shapes: the sheet's obstacles followed by the part types, not owned; their indexes
    // number them 0 .. K-1. threadMaximum: the pool's thread limit (0 runs every pair on the
    // calling thread).
    NfpGenerator(std::vector<PartType*> shapes, unsigned threadMaximum);
    ~NfpGenerator();
    NfpGenerator(const NfpGenerator&) = delete;
    NfpGenerator& operator=(const NfpGenerator&) = delete;

    // Computes and indexes every NFP; returns true once every pair is done. When stop is set,
    // or a pair cannot get the memory it needs, the pairs not yet begun are left out and the
    // result is false: the store is then incomplete and must not be used.
    bool Generate(const std::atomic<uint8_t>* stop = nullptr);
    // True when Generate left pairs out because memory ran out (whether or not stop was set).
    bool OutOfMemory() const { return outOfMemory_.load() != 0; }

    // Frees the store.
    void Release();

    int ShapeCount() const { return shapeCount_; }
    int32_t PendingCount() const { return pending_.load(); }

    // Slot `code` of cell (fixedIndex, movingIndex), fixedIndex >= movingIndex; null when empty.
    const NfpIndex* Nfp(int fixedIndex, int movingIndex, int code) const;

    // The NFP for shape A (index, orientation, position) and shape B: the shape with the larger
    // index is fixed; on equal indexes A is.
    NfpPairLookup LookupPair(int indexA, int orientationA, PackedPoint positionA, int indexB, int orientationB,
                             PackedPoint positionB) const;

private:
    struct Pair {
        PartType* fixed;
        PartType* moving;
    };

    NfpBlock* Cell(int fixedIndex, int movingIndex) const;

    std::vector<PartType*> shapes_;  // not owned; read, and given missing variants, by Generate
    int shapeCount_ = 0;
    unsigned threadMaximum_ = 1;
    std::vector<std::unique_ptr<NfpBlock>> table_;  // K x K; each block written by its own worker
    std::vector<Pair> pairs_;                       // one per cell that has a block, in list order
    // Pairs whose work item has not finished: raised on the constructing thread, lowered by
    // each finished item, polled by Generate.
    std::atomic<int32_t> pending_{0};
    std::atomic<uint8_t> failed_{0};       // set when an item was left off or ran out of memory
    std::atomic<uint8_t> outOfMemory_{0};  // set when an item or its queueing ran out of memory
};

// The relative orientation codes a fixed and a moving shape can meet in, ascending.
std::vector<int> RelativeCodes(const PartType& fixed, const PartType& moving);

// Pool callback for one pair: computes its NFPs, stores their indexes in the block and
// lowers the pending count. Every variant the pair needs exists before it runs.
void NfpPairCallback(NfpWorkItem* item);
