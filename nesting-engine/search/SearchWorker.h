// One improvement search thread: it takes an elite layout of the engine, brings the parts that
// layout left out onto the sheet, then shortens the layout again and again, each time cutting
// the strip a little and moving parts until nothing overlaps (a guided local search over the
// no-fit polygons), and offers every overlap-free layout to the engine.
#pragma once

#include "nesting-engine/geometry/PackedPoint.h"
#include "nesting-engine/layout/CollisionQueries.h"
#include "nesting-engine/layout/PartInstance.h"
#include "nesting-engine/layout/SheetOccupancy.h"
#include "nesting-engine/layout/Solution.h"
#include "nesting-engine/nfp/NfpGenerator.h"
#include "nesting-engine/search/PenaltyController.h"
#include "nesting-engine/search/SweepEvent.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

class NestEngine;

// One overlap found by a move: the measure against the item.
struct OverlapRecord {
    int64_t measure = 0;
    int32_t item = 0;
};

class SearchWorker {
public:
    static constexpr double kMinimumBudget = 0.1;  // seconds; a step given less does nothing

    // The worker's parts are fresh copies of the first count instances. The generator, the
    // occupancy's obstacles and the engine's instances are only read; the engine's layouts are
    // reached through UpdateBest and TakeElite. stopFlag is set by nx_stop.
    SearchWorker(NestEngine& engine, const NfpGenerator& generator, const std::vector<PartInstance*>& engineInstances,
                 SheetOccupancy& occupancy, int count, int threadIndex, const std::atomic<uint8_t>& stopFlag);
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // The whole search of one thread, within budget seconds.
    void Run(double budget);

private:
    friend class SearchWorkerInternals;  // tests/nesting-engine: the steps and state, one by one

    struct Stopwatch {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        double budget = 0.0;
        double Remaining() const {
            return budget - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        bool Left() const { return Remaining() >= kMinimumBudget; }
    };

    // Search steps.
    // Placed parts (on the occupancy's sheet) into the placed and item lists, the others, by
    // type, into the unplaced list.
    void CollectItems();
    void MeasureLayout();
    void PrepareSearch();
    void DeriveParameters();
    bool InsertUnplaced(double budget);
    std::pair<double, int64_t> Compact(double budget);
    bool ShrinkStep(bool fineJustRan, uint32_t moves, double budget);
    // How much shorter than the current length to try: the strip length times w, w lowered in
    // small steps while the target would fall below the lower bound.
    int64_t ShrinkAmount(double w) const;

    // Overlap minimisation.
    void ComputeOverlaps();
    int PickOverlappingItem();
    bool WindowMove(int item, int64_t radius);
    bool LineMoveX(int item);
    bool LineMoveY(int item);
    // Sweeps p along its line with the cost to beat: true with the offset of the cheapest
    // event (its overlaps left in the best records), false when no event beats that cost.
    bool SweepX(PartInstance& p, int64_t budget, int64_t& bestOffset);
    bool SweepY(PartInstance& p, int64_t budget, int64_t& bestOffset);
    void UpdateItemOverlaps(int item);
    bool FitStrip(int64_t length);
    bool SolveAtLength(int64_t length, double budget);
    bool ShrinkAndSolve(bool flag, int64_t length, double budget);
    bool FineShrink(double budget);
    // After a pass of moves.
    void UpdatePenalties() { controller.UpdatePenalties(); }

    int64_t StripLength() const { return stripX1 - stripX0; }
    size_t ItemCount() const { return items.size(); }
    bool Stopped() const;

    bool LineMove(int item, bool alongY);
    bool Sweep(PartInstance& p, int64_t budget, bool alongY, int64_t& bestOffset);
    // Draws the orientation of a move: the current one on a coin of 1, else random ones until
    // one fits the strip. The part takes it (box only).
    void DrawOrientation(PartInstance& p, int coin);
    void MoveInsideStrip(PartInstance& p) const;
    // The cost of p where it is against the neighbours, recorded into records, given up as soon
    // as it exceeds limit.
    int64_t CostAgainst(PartInstance& p, const std::vector<PartInstance*>& against, int64_t limit,
                        std::vector<OverlapRecord>& records);
    // Line moves of one pass: true when the layout became overlap-free.
    bool LineMoves(uint32_t count);
    void RestartSolve();
    void CaptureFree(int64_t length);
    // The placed parts' right edge from the strip's start, at most the strip's length.
    int64_t UsedLength(int64_t stripLength) const;
    void ApplyTo(const Solution& solution);
    // Three fine shrinks from the current layout; the last overlap-free layout or the fallback
    // positions are on the parts afterwards.
    void FinePhase(const Stopwatch& watch);
    void Offer();
    // Exchange between threads: takes the engine's best layout when it is better than the last
    // overlap-free one here and places the same copies. True when taken.
    bool AdoptBest();
    // Leaves a local optimum: two copies of different types exchange places in the last
    // overlap-free layout, which is then solved a little longer than that, with twice the room
    // after each failure, up to four solves. True when that gave a new overlap-free layout.
    bool Disrupt(const Stopwatch& watch);
    // With NXE_CHECK_INVARIANTS (debug and sanitizer builds): end the process, saying why, when a
    // moved copy left the strip or an overlap-free layout is not.
    void CheckMovedCopy(const PartInstance& p) const;
    void CheckFreeLayout(int64_t length) const;
    bool IsObstacleItem(size_t item) const { return items[item]->IsObstacle(); }

    NestEngine* engine = nullptr;             // not owned
    const NfpGenerator* generator = nullptr;  // not owned
    SheetOccupancy* occupancy = nullptr;      // not owned
    int32_t threadIndex = 0;

    std::vector<std::unique_ptr<PartInstance>> ownedParts;
    std::vector<PartInstance*> parts;  // the engine's instance order

    int64_t stripX0 = 0, stripX1 = 0, stripY0 = 0, stripY1 = 0;
    int64_t sheetLength = 0;  // the strip's full length
    int64_t lowerBound = 0;   // no strip at or below this length can hold every part

    const std::vector<PartInstance*>* obstacles = nullptr;  // the occupancy's, shared, read only
    std::vector<PartInstance*> items;  // the obstacles, then the placed parts; items[i]->itemIndex == i
    std::vector<PartInstance*> placed;
    std::vector<PartInstance*> unplaced;

    double currentValue = 0.0;
    int64_t currentLength = kUnsetLength;
    Solution snapshot;  // positions to fall back to
    Solution lastFree;  // the last overlap-free layout, the one offered to the engine

    int64_t penaltyBase = 0;
    int64_t windowRadius = 0;
    uint32_t moveBase = 0;
    uint32_t passesPerSolve = 0;
    uint32_t movesPerPass = 0;

    // Each seeded 5489 here and 0 when compaction starts, both mixed with the thread index for
    // every thread but the first.
    std::mt19937_64 lineOrientationRandom{5489};    // a line move's orientation
    std::mt19937_64 windowOrientationRandom{5489};  // a window move's orientation
    std::mt19937_64 lineAxisRandom{5489};           // a line move's axis
    std::mt19937_64 shrinkRandom{5489};             // how much the strip shrinks
    std::uniform_int_distribution<int> lineOrientationCoin{0, 1};
    std::uniform_int_distribution<int> windowOrientationCoin{0, 1};
    std::uniform_int_distribution<int> lineAxisCoin{0, 1};
    std::uniform_real_distribution<double> shrinkFraction{0.00058, 0.00116};
    std::mt19937_64 disruptRandom{5489};  // which copies a disruption exchanges
    Solution exchanged;                   // AdoptBest's copy of the engine's best
    // Entry c picks one of c overlapping items; entry 0 is unused.
    std::vector<std::mt19937_64> pickRandom;
    std::vector<std::uniform_int_distribution<int>> pickIndex;

    PenaltyController controller;
    int64_t totalOverlap = 0;  // sum of the penalised overlaps of all pairs; 0 when overlap-free

    // Move buffers: reserved at construction, cleared and reused by every move.
    std::vector<PartInstance*> neighbours;
    std::vector<PackedPoint> candidates;
    CrossingBuffer crossings;
    std::array<std::vector<OverlapRecord>, 8> workingRecords;  // by orientation code
    std::array<std::vector<OverlapRecord>, 8> bestRecords;
    std::vector<SweepEvent> eventPool;
    std::vector<SweepEvent*> eventList;
    std::vector<SweepEvent*> activeList;  // enter events of the open intervals
    std::vector<int32_t> overlapping;     // PickOverlappingItem's list
    std::vector<double> partSizes;        // DeriveParameters' scratch

    uint32_t runCount = 0;  // solves started

    const std::atomic<uint8_t>* stopFlag_ = nullptr;  // set by nx_stop, read relaxed
};
