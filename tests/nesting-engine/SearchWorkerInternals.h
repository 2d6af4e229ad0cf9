/*
 * Forwards calls to a search worker and exposes its fields as references, so a test can run one
 * step and then read or change what the next step will use. Nothing is copied: a write through a
 * reference changes the worker itself. The wrapper adds no checks or ordering, so the caller keeps
 * the sequence: collect the items, prepare the search, fit the strip and compute the overlaps
 * before making single moves.
 */
#pragma once

#include "nesting-engine/search/SearchWorker.h"

#include <chrono>
#include <memory>
#include <utility>

// A worker that the tests drive step by step: it owns the worker and reaches its private steps
// and state under their own names.
class SearchWorkerInternals {
public:
    // owned must not be null, as the initialisers after the first dereference it. They read
    // through the member worker, because owned is empty once moved from.
    explicit SearchWorkerInternals(std::unique_ptr<SearchWorker> owned)
        : worker(std::move(owned)), occupancy(worker->occupancy), parts(worker->parts), stripX0(worker->stripX0),
          stripX1(worker->stripX1), stripY0(worker->stripY0), stripY1(worker->stripY1), lowerBound(worker->lowerBound),
          obstacles(worker->obstacles), items(worker->items), placed(worker->placed),
          currentValue(worker->currentValue), currentLength(worker->currentLength), snapshot(worker->snapshot),
          lastFree(worker->lastFree), penaltyBase(worker->penaltyBase), windowRadius(worker->windowRadius),
          moveBase(worker->moveBase), passesPerSolve(worker->passesPerSolve), movesPerPass(worker->movesPerPass),
          controller(worker->controller), totalOverlap(worker->totalOverlap), runCount(worker->runCount) {}

    void Run(double budget) { worker->Run(budget); }

    void CollectItems() { worker->CollectItems(); }
    void MeasureLayout() { worker->MeasureLayout(); }
    void PrepareSearch() { worker->PrepareSearch(); }
    std::pair<double, int64_t> Compact(double budget) { return worker->Compact(budget); }
    bool ShrinkStep(bool fineJustRan, uint32_t moves, double budget) {
        return worker->ShrinkStep(fineJustRan, moves, budget);
    }
    // A 1000 mm strip with w = 0.01 gives 10 mm, in units; at the lower bound the result may be
    // zero or negative.
    int64_t ShrinkAmount(double w) const { return worker->ShrinkAmount(w); }

    void ComputeOverlaps() { worker->ComputeOverlaps(); }
    // A negative result means there is no item to move, so check it before indexing.
    int PickOverlappingItem() { return worker->PickOverlappingItem(); }
    bool WindowMove(int item, int64_t radius) { return worker->WindowMove(item, radius); }
    bool LineMoveX(int item) { return worker->LineMoveX(item); }
    bool LineMoveY(int item) { return worker->LineMoveY(item); }
    bool FitStrip(int64_t length) { return worker->FitStrip(length); }
    bool SolveAtLength(int64_t length, double budget) { return worker->SolveAtLength(length, budget); }
    bool ShrinkAndSolve(bool flag, int64_t length, double budget) {
        return worker->ShrinkAndSolve(flag, length, budget);
    }
    bool FineShrink(double budget) { return worker->FineShrink(budget); }
    void UpdatePenalties() { worker->UpdatePenalties(); }
    bool AdoptBest() { return worker->AdoptBest(); }
    // The stopwatch starts at this call, so the budget in seconds covers only the disruption.
    bool Disrupt(double budget) {
        return worker->Disrupt(SearchWorker::Stopwatch{std::chrono::steady_clock::now(), budget});
    }

    int64_t StripLength() const { return worker->StripLength(); }
    size_t ItemCount() const { return worker->ItemCount(); }

private:
    // Declared ahead of the references because members initialise in declaration order and each
    // reference binds into this object.
    std::unique_ptr<SearchWorker> worker;

public:
    SheetOccupancy*& occupancy;
    std::vector<PartInstance*>& parts;
    int64_t& stripX0;
    int64_t& stripX1;
    int64_t& stripY0;
    int64_t& stripY1;
    int64_t& lowerBound;
    const std::vector<PartInstance*>*& obstacles;
    // Obstacles come before the placed parts here: with two defects, the first part has index 2.
    std::vector<PartInstance*>& items;
    std::vector<PartInstance*>& placed;
    double& currentValue;
    int64_t& currentLength;
    Solution& snapshot;
    Solution& lastFree;
    int64_t& penaltyBase;
    int64_t& windowRadius;
    uint32_t& moveBase;
    uint32_t& passesPerSolve;
    uint32_t& movesPerPass;
    PenaltyController& controller;
    int64_t& totalOverlap;
    uint32_t& runCount;
};
