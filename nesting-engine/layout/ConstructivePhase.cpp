#include "nesting-engine/layout/ConstructivePhase.h"

#include "nesting-engine/job/AllocationFaults.h"
#include "nesting-engine/layout/ConstructiveDepth.h"
#include "nesting-engine/layout/LayoutBuilder.h"
#include "nesting-engine/layout/NestEngine.h"
#include "nesting-engine/layout/OrderState.h"
#include "nesting-engine/layout/Placement.h"
#include "nesting-engine/layout/Solution.h"
#include "nesting-engine/log/EngineLog.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <set>
#include <sstream>
#include <system_error>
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

int TypeOf(const PartInstance& instance) {
    return static_cast<int>(instance.typeKey >> 16);
}

void CopyResult(const OrderState& from, OrderState& to) {
    to.value = from.value;
    to.length = from.length;
    to.order = from.order;
    to.placedCount = from.placedCount;
}

// A trial that did not run, or ran out of memory: its result never wins, not even on a length
// left from an earlier trial.
void NothingToOffer(OrderState& candidate) {
    candidate.value = 0.0;
    candidate.length = std::numeric_limits<int64_t>::max();
    candidate.placedCount = 0;
}

bool Better(const OrderState& a, const OrderState& b) {
    return IsBetter(a.value, double(a.length), b.value, double(b.length));
}

// Position of the first instance of type from position `from` onwards, or -1.
int FindType(const NestEngine& engine, const std::vector<int32_t>& order, size_t from, int type) {
    for (size_t k = from; k < order.size(); ++k) {
        const int32_t index = order[k];
        if (index >= 0 && static_cast<size_t>(index) < engine.instances.size() &&
            TypeOf(*engine.instances[static_cast<size_t>(index)]) == type)
            return static_cast<int>(k);
    }
    return -1;
}

// One run of the phase over the instances start .. end-1: the builders, the beam of orders and
// the phase's best layout.
class ConstructiveRun {
public:
    ConstructiveRun(NestEngine& engine, double budget, unsigned start, unsigned end,
                    const std::atomic<uint8_t>& stopFlag);

    // First step: each type in the range leads once; the best results fill the beam.
    void SeedBeam();
    // Each beam order in turn fixes one more leading position per level, every type still
    // left trying it.
    void DeepenBeam();
    // Leaves the phase's best layout on the engine's instances.
    void HandOver() { phaseSolution.ApplyTo(engine.instances); }

private:
    double Remaining() const {
        return budget - std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    void OfferIfBest(const OrderState& result, const LayoutBuilder& builder);
    // Runs candidates [first, first + size) on the builders, one thread each.
    void RunBatch(size_t first, size_t size, unsigned forced);
    void DeepenState(OrderState& state, int depth);
    int ShapeClassOf(int type) const;

    NestEngine& engine;
    const std::atomic<uint8_t>& stopFlag;
    const std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    double budget = 0.0;
    size_t count = 0;  // the engine's instances
    unsigned start = 0;
    unsigned end = 0;
    unsigned processors = 1;
    Solution phaseSolution;
    std::vector<std::unique_ptr<LayoutBuilder>> builders;
    OrderState initial;
    std::vector<OrderState> beam;
    std::vector<OrderState> candidates;
    std::map<int, int> typeCounts;  // type index -> instances of it in the range
    OrderState phaseBest;
};

ConstructiveRun::ConstructiveRun(NestEngine& engine, double budget, unsigned start, unsigned end,
                                 const std::atomic<uint8_t>& stopFlag)
    : engine(engine), stopFlag(stopFlag), budget(budget), count(engine.instances.size()) {
    this->end = std::min<unsigned>(end, static_cast<unsigned>(count));
    this->start = std::min(start, this->end);
    processors = std::max(1u, engine.processorCount);

    InitSolution(phaseSolution, engine.instances);
    const auto deadline = began + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(std::clamp(budget, 0.0, 1e6)));
    // Each builder copies every instance, which on a large job takes long: a stop or the
    // deadline ends the making of them, and the phase runs on the builders made (at least one).
    for (unsigned k = 0; k < processors; ++k) {
        if (k > 0 && (stopFlag.load() != 0 || std::chrono::steady_clock::now() > deadline))
            break;
        builders.push_back(std::make_unique<LayoutBuilder>(*engine.nfpGenerator, *engine.occupancy, engine,
                                                           static_cast<int32_t>(this->start),
                                                           static_cast<int32_t>(this->end)));
        builders.back()->stop = &stopFlag;
        builders.back()->failed = &engine.runFailed;
        builders.back()->deadline = deadline;
    }
    processors = static_cast<unsigned>(builders.size());

    initial.order.resize(count);
    std::iota(initial.order.begin(), initial.order.end(), 0);
    const size_t beamSize = std::min<size_t>(engine.partTypeCount, 8);
    beam.assign(beamSize, initial);
    candidates.assign(std::max(1u, engine.partTypeCount), initial);
    for (unsigned i = this->start; i < this->end; ++i)
        ++typeCounts[TypeOf(*engine.instances[i])];
    phaseBest = initial;
}

void ConstructiveRun::OfferIfBest(const OrderState& result, const LayoutBuilder& builder) {
    if (!Better(result, phaseBest))
        return;
    CopyResult(result, phaseBest);
    phaseSolution.CaptureFrom(builder.instances);
    phaseSolution.value = result.value;
    phaseSolution.length = result.length;
    engine.UpdateBest(phaseSolution, true);
}

void ConstructiveRun::RunBatch(size_t first, size_t size, unsigned forced) {
    std::vector<TrialRecord> records(size);
    std::vector<std::thread> threads;
    threads.reserve(size);
    size_t started = 0;
    // The trials that started are joined whatever stops the others from starting.
    try {
        for (; started < size; ++started) {
            records[started] = TrialRecord{builders[started].get(), &candidates[first + started], forced, end};
            CheckAllocationFault(AllocationSite::Driver);
            threads.emplace_back([record = &records[started], failed = &engine.runFailed] {
                try {
                    CheckAllocationFault(AllocationSite::Constructive);
                    PlaceOrder(*record->builder, *record->candidate, record->forcedCount);
                } catch (const std::bad_alloc&) {
                    NothingToOffer(*record->candidate);
                    failed->exchange(1);
                }
            });
        }
    } catch (const std::bad_alloc&) {
        engine.runFailed.exchange(1);
    } catch (const std::system_error&) {
        // No thread for the rest of the batch: those trials are left out.
    }
    for (size_t k = started; k < size; ++k)
        NothingToOffer(candidates[first + k]);
    for (std::thread& thread : threads)
        thread.join();
}

int ConstructiveRun::ShapeClassOf(int type) const {
    const std::vector<int32_t>& classes = builders.front()->shapeClass;
    return type >= 0 && static_cast<size_t>(type) < classes.size() ? classes[static_cast<size_t>(type)] : type;
}

void ConstructiveRun::SeedBeam() {
    size_t candidateCount = 0;
    // A type of a shape that already leads would lead to the same layout.
    std::set<int> leading;
    for (const auto& [type, number] : typeCounts) {
        (void)number;
        if (candidateCount >= candidates.size())
            break;
        if (!leading.insert(ShapeClassOf(type)).second)
            continue;
        OrderState& candidate = candidates[candidateCount++];
        candidate = initial;
        const int position = FindType(engine, candidate.order, start, type);
        if (position >= 0)
            std::swap(candidate.order[start], candidate.order[static_cast<size_t>(position)]);
    }
    for (size_t first = 0; first < candidateCount; first += processors) {
        if (stopFlag.load() != 0 || engine.runFailed.load() != 0 || Remaining() < 0.5)
            break;
        const size_t size = std::min<size_t>(processors, candidateCount - first);
        RunBatch(first, size, 1);
        for (size_t k = 0; k < size; ++k) {
            const OrderState& result = candidates[first + k];
            if (!beam.empty() && Better(result, beam.back())) {
                CopyResult(result, beam.back());
                std::stable_sort(beam.begin(), beam.end(), Better);
            }
            OfferIfBest(result, *builders[k]);
        }
    }
}

void ConstructiveRun::DeepenBeam() {
    const int depth = ConstructiveDepth(static_cast<int>(end - start));
    WriteEngineLine("depth ", depth);
    if (engine.partTypeCount < 2)
        return;
    std::ostringstream deepened;
    deepened << "No.";
    for (size_t d = 0; d < beam.size(); ++d) {
        deepened << d << " ";
        DeepenState(beam[d], depth);
    }
    WriteEngineLine(deepened.str());
}

void ConstructiveRun::DeepenState(OrderState& state, int depth) {
    std::map<int, int> counts = typeCounts;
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
    for (int level = 1; level < depth; ++level) {
        if (Remaining() < 0.5 || state.placedCount < level + 2)
            break;
        const size_t position = start + static_cast<size_t>(level);
        size_t levelCount = 0;
        std::set<int> tried;  // shape classes that have a candidate at this level
        for (const auto& [type, number] : counts) {
            (void)number;
            if (levelCount >= candidates.size())
                break;
            if (tried.count(ShapeClassOf(type)) != 0)
                continue;
            const int found = FindType(engine, state.order, position, type);
            if (found < 0)
                continue;
            tried.insert(ShapeClassOf(type));
            OrderState& candidate = candidates[levelCount++];
            candidate.order = state.order;
            std::swap(candidate.order[position], candidate.order[static_cast<size_t>(found)]);
        }
        for (size_t first = 0; first < levelCount; first += processors) {
            if (stopFlag.load() != 0 || engine.runFailed.load() != 0)
                break;
            const size_t size = std::min<size_t>(processors, levelCount - first);
            RunBatch(first, size, static_cast<unsigned>(level) + 1);
            for (size_t k = 0; k < size; ++k) {
                const OrderState& result = candidates[first + k];
                if (Better(result, state))
                    CopyResult(result, state);
                OfferIfBest(result, *builders[k]);
            }
        }
        decrease(position);
    }
}

}  // namespace

void RunConstructive(NestEngine& engine, double budget, unsigned start, unsigned end,
                     const std::atomic<uint8_t>& stopFlag) {
    ConstructiveRun run(engine, budget, start, end, stopFlag);
    run.SeedBeam();
    run.DeepenBeam();
    run.HandOver();
}
