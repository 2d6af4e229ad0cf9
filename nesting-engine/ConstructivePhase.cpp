/*
 * Searches for a good placement order for the instances in [start, end) by running trial
 * placements. First each part type gets a turn in the leading position; then the best orders, kept
 * in a beam, are refined one position at a time by swapping another type into it. Trials run in
 * batches, each thread with its own builder and candidate, and results are compared on the calling
 * thread after the join. Each new best goes to the engine at once, and the phase's solution is
 * finally applied to the engine's instances.
 */
#include "nesting-engine/ConstructivePhase.h"

#include "nesting-engine/ConstructiveDepth.h"
#include "nesting-engine/LayoutBuilder.h"
#include "nesting-engine/NestEngine.h"
#include "nesting-engine/OrderState.h"
#include "nesting-engine/Placement.h"
#include "nesting-engine/Solution.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// One placement trial: the builder it runs on, the order it places and how many leading
// positions of that order are forced.
struct TrialRecord {
    LayoutBuilder* builder = nullptr;
    OrderState* candidate = nullptr;
    unsigned forcedCount = 0;
    unsigned end = 0;
};

// The type index sits above the low 16 bits of typeKey: 0x00030002 gives type 3.
int TypeOf(const PartInstance& instance)
{
    return static_cast<int>(instance.typeKey >> 16);
}

// Takes over the four result fields only; anything else in the target stays as it was.
void CopyResult(const OrderState& from, OrderState& to)
{
    to.value = from.value;
    to.length = from.length;
    to.order = from.order;
    to.placedCount = from.placedCount;
}

// Also the sort order of the beam, so it must hold as a strict ordering: best first, worst at the
// back.
bool Better(const OrderState& a, const OrderState& b)
{
    return IsBetter(a.value, double(a.length), b.value, double(b.length));
}

// Position of the first instance of type from position `from` onwards, or -1.
int FindType(const NestEngine& engine, const std::vector<int32_t>& order, size_t from, int type)
{
    for (size_t k = from; k < order.size(); ++k) {
        const int32_t index = order[k];
        if (index >= 0 && static_cast<size_t>(index) < engine.instances.size()
            && TypeOf(*engine.instances[static_cast<size_t>(index)]) == type)
            return static_cast<int>(k);
    }
    return -1;
}

} // namespace

// The budget is in seconds and counts from this call.
void RunConstructive(NestEngine& engine, double budget, unsigned start, unsigned end,
                     const std::atomic<uint8_t>& stopFlag)
{
    const auto began = std::chrono::steady_clock::now();
    auto remaining = [&] {
        return budget - std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    const size_t count = engine.instances.size();
    // Clamping end first and start second keeps n from wrapping below zero: with 10 instances,
    // start 12 and end 20 both become 10 and n is 0.
    end = std::min<unsigned>(end, static_cast<unsigned>(count));
    start = std::min(start, end);
    const unsigned n = end - start;
    const unsigned processors = std::max(1u, engine.processorCount);

    Solution phaseSolution;
    InitSolution(phaseSolution, engine.instances);

    // A batch is at most this many trials, so no two threads share a builder.
    std::vector<std::unique_ptr<LayoutBuilder>> builders;
    for (unsigned k = 0; k < processors; ++k)
        builders.push_back(std::make_unique<LayoutBuilder>(*engine.nfpGenerator, *engine.occupancy, engine,
                                                           static_cast<int32_t>(start), static_cast<int32_t>(end)));

    OrderState initial;
    initial.order.resize(count);
    std::iota(initial.order.begin(), initial.order.end(), 0);

    // At most 8 orders survive the first step, fewer when there are fewer types.
    const size_t beamSize = std::min<size_t>(engine.partTypeCount, 8);
    std::vector<OrderState> beam(beamSize, initial);
    std::vector<OrderState> candidates(std::max(1u, engine.partTypeCount), initial);

    std::map<int, int> typeCounts;   // type index -> instances of it in the range
    for (unsigned i = start; i < end; ++i)
        ++typeCounts[TypeOf(*engine.instances[i])];
    const std::map<int, int> typeCountsCopy = typeCounts;

    OrderState phaseBest = initial;

    // The builder must still hold the layout that belongs to result, so this has to be called
    // before the next batch reuses the builder.
    auto offerIfBest = [&](const OrderState& result, const LayoutBuilder& builder) {
        if (!Better(result, phaseBest))
            return;
        CopyResult(result, phaseBest);
        phaseSolution.CaptureFrom(builder.instances);
        phaseSolution.value = result.value;
        phaseSolution.length = result.length;
        engine.UpdateBest(phaseSolution, true);
    };

    // Runs candidates [first, first + size) on the builders, one thread each.
    auto runBatch = [&](size_t first, size_t size, unsigned forced) {
        // Sized once up front: the threads hold pointers to the elements, which a growing vector
        // would move.
        std::vector<TrialRecord> records(size);
        std::vector<std::thread> threads;
        for (size_t k = 0; k < size; ++k) {
            records[k] = TrialRecord{builders[k].get(), &candidates[first + k], forced, end};
            threads.emplace_back([record = &records[k]] {
                PlaceOrder(*record->builder, *record->candidate, record->forcedCount);
            });
        }
        // Joining here keeps the records alive for the threads and makes the candidates ready to
        // read.
        for (std::thread& thread : threads)
            thread.join();
    };

    // First step: each type in the range leads once.
    size_t candidateCount = 0;
    for (const auto& [type, number] : typeCounts) {
        (void)number;
        if (candidateCount >= candidates.size())
            break;
        OrderState& candidate = candidates[candidateCount++];
        candidate = initial;
        // Swaps the type's first instance to the front of the range. With start 0, order 0 1 2 3
        // and the type first found at position 2, the trial order is 2 1 0 3.
        const int position = FindType(engine, candidate.order, start, type);
        if (position >= 0)
            std::swap(candidate.order[start], candidate.order[static_cast<size_t>(position)]);
    }
    for (size_t first = 0; first < candidateCount; first += processors) {
        // A batch is not started with less than half a second left; the candidates not yet run are
        // dropped.
        if (stopFlag.load() != 0 || remaining() < 0.5)
            break;
        const size_t size = std::min<size_t>(processors, candidateCount - first);
        runBatch(first, size, 1);
        for (size_t k = 0; k < size; ++k) {
            const OrderState& result = candidates[first + k];
            // The result replaces the worst order in the beam, and the sort then moves it up to
            // its rank. The beam is empty when there are no part types.
            if (!beam.empty() && Better(result, beam.back())) {
                CopyResult(result, beam.back());
                std::stable_sort(beam.begin(), beam.end(), Better);
            }
            offerIfBest(result, *builders[k]);
        }
    }

    const int depth = ConstructiveDepth(static_cast<int>(n));
    std::cout << "depth " << depth << std::endl;

    // With a single type there is no other type to swap in.
    if (engine.partTypeCount >= 2) {
        std::cout << "No." << std::flush;
        for (size_t d = 0; d < beam.size(); ++d) {
            OrderState& state = beam[d];
            // Each beam order uses up its own copy of the counts while its positions become fixed.
            std::map<int, int> counts = typeCountsCopy;
            // Takes the instance at a fixed position out of the counts; a type with none left
            // disappears, so later levels no longer try it.
            auto decrease = [&](size_t position) {
                if (position >= state.order.size())
                    return;
                const int32_t index = state.order[position];
                if (index < 0 || static_cast<size_t>(index) >= count)
                    return;
                auto found = counts.find(TypeOf(*engine.instances[static_cast<size_t>(index)]));
                if (found != counts.end() && --found->second <= 0)
                    counts.erase(found);
            };
            decrease(start);
            std::cout << d << " " << std::flush;
            for (int level = 1; level < depth; ++level) {
                // Level 1 needs a placedCount of at least 3, level 2 at least 4, and so on.
                if (remaining() < 0.5 || state.placedCount < level + 2)
                    break;
                const size_t position = start + static_cast<size_t>(level);
                size_t levelCount = 0;
                // All candidates of a level are built before its first batch runs, so an
                // improvement found in one batch does not alter the others.
                for (const auto& [type, number] : counts) {
                    (void)number;
                    if (levelCount >= candidates.size())
                        break;
                    const int found = FindType(engine, state.order, position, type);
                    if (found < 0)
                        continue;
                    OrderState& candidate = candidates[levelCount++];
                    candidate.order = state.order;
                    std::swap(candidate.order[position], candidate.order[static_cast<size_t>(found)]);
                }
                for (size_t first = 0; first < levelCount; first += processors) {
                    if (stopFlag.load() != 0)
                        break;
                    const size_t size = std::min<size_t>(processors, levelCount - first);
                    // Level 1 forces two positions: the leading one and the one just swapped.
                    runBatch(first, size, static_cast<unsigned>(level) + 1);
                    for (size_t k = 0; k < size; ++k) {
                        const OrderState& result = candidates[first + k];
                        // An improvement replaces the beam order at once, and the next level
                        // builds on it.
                        if (Better(result, state))
                            CopyResult(result, state);
                        offerIfBest(result, *builders[k]);
                    }
                }
                // Must follow the batches, because an improvement may have put another type at
                // this position.
                decrease(position);
            }
        }
        std::cout << std::endl;
    }

    phaseSolution.ApplyTo(engine.instances);
}
