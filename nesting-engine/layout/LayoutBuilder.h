// The placement workspace of one thread: its own copy of every instance of the engine, the
// range of them it places, the sheet with its obstacles and the scratch lists of a placement.
#pragma once

#include "nesting-engine/layout/ColumnIndex.h"
#include "nesting-engine/layout/IntervalList.h"
#include "nesting-engine/layout/PartInstance.h"
#include "nesting-engine/layout/SheetOccupancy.h"
#include "nesting-engine/nfp/NfpGenerator.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class NestEngine;

// What the last sweep of a shape class in one orientation found. It holds while the trial is
// the same, the sweep would start at the same column, no copy placed since reaches the parts the
// sweep asked, and the layout's right end has not moved past what the sweep scored.
struct SweepResult {
    uint64_t trial = 0;  // 0: none
    int64_t columnX0 = 0;
    int64_t reachX0 = 0;  // a copy reaching [reachX0, reachX1) was asked
    int64_t reachX1 = 0;
    size_t placedCount = 0;
    int64_t maxX = 0;
    int64_t evaluatedX1 = 0;  // the largest right edge scored
    PackedPoint best;
    double score = 0.0;
};

struct LayoutBuilder {
    static constexpr size_t kCandidateRoom = 128;
    static constexpr size_t kCrossingRoom = 256;
    static constexpr size_t kVerticalRoom = 256;
    static constexpr size_t kHorizontalRoom = 128;
    static constexpr size_t kFreeGapRoom = 128;
    static constexpr size_t kPlacedRoom = 2048;

    // instances: the engine's instance list. When start > 0 the engine's best layout is copied
    // onto this builder's instances (under the engine's lock) so that the instances before start
    // serve as neighbours at their placed positions.
    LayoutBuilder(const NfpGenerator& nfps, SheetOccupancy& sheetOccupancy, NestEngine& engine, int32_t start,
                  int32_t end);
    // The same without an engine: nothing is copied.
    LayoutBuilder(const NfpGenerator& nfps, SheetOccupancy& sheetOccupancy,
                  const std::vector<PartInstance*>& engineInstances, int32_t start, int32_t end);
    LayoutBuilder(const LayoutBuilder&) = delete;
    LayoutBuilder& operator=(const LayoutBuilder&) = delete;

    // A trial ends early, with the parts placed so far, once stop or failed is set or the
    // deadline has passed. Both flags are set by other threads and read relaxed; null: unused.
    bool Interrupted() const {
        return (stop != nullptr && stop->load(std::memory_order_relaxed) != 0) ||
               (failed != nullptr && failed->load(std::memory_order_relaxed) != 0) ||
               std::chrono::steady_clock::now() > deadline;
    }
    const std::atomic<uint8_t>* stop = nullptr;
    const std::atomic<uint8_t>* failed = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();

    const NfpGenerator* generator = nullptr;  // not owned
    std::vector<std::unique_ptr<PartInstance>> ownedInstances;
    std::vector<PartInstance*> instances;  // the engine's instance order
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    const std::vector<PartInstance*>* obstacles = nullptr;  // the occupancy's, shared
    std::vector<PartInstance*> candidates;
    CrossingBuffer crossings;
    IntervalList vertical{kVerticalRoom};
    std::vector<std::pair<int64_t, int64_t>> freeGaps;  // grows like the other lists
    IntervalList horizontal{kHorizontalRoom};
    int32_t typeCount = 0;
    std::vector<int32_t> shapeClass;                 // [type index]: the first type of its shape
    std::array<std::vector<int64_t>, 8> columnMemo;  // [orientation][shape class]: sweep start x0
    std::vector<uint8_t> triedTypes;                 // [shape class]
    std::array<std::vector<SweepResult>, 8> sweeps;  // [orientation][shape class]
    uint64_t trial = 1;                              // raised by each placement run
    int64_t evaluatedX1 = 0;                         // the current sweep's largest right edge scored
    // Off, every sweep runs again however little the layout changed (for comparison only).
    bool reuseSweeps = true;
    SheetOccupancy* occupancy = nullptr;  // not owned
    int64_t sheetX0 = 0, sheetX1 = 0, sheetY0 = 0, sheetY1 = 0;
    std::unordered_set<int32_t> remaining;  // start .. end-1
    std::vector<PartInstance*> placed;
    ColumnIndex placedColumns;  // placed, by the columns they cover
    int64_t maxX = 0;
    int32_t bestOrientation = 0;
    double bestScore = std::numeric_limits<double>::lowest();
    int32_t bestX = std::numeric_limits<int32_t>::max();
    int32_t bestY = std::numeric_limits<int32_t>::max();

private:
    void Build(const std::vector<PartInstance*>& engineInstances);
};

// Brings the current orientation's box list of an instance to its position.
void BringBoxListToPosition(PartInstance& instance);
