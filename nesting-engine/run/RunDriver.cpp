#include "nesting-engine/run/RunDriver.h"

#include "nesting-engine/job/AllocationFaults.h"
#include "nesting-engine/layout/ConstructivePhase.h"
#include "nesting-engine/layout/NestEngine.h"
#include "nesting-engine/log/EngineLog.h"
#include "nesting-engine/nfp/NfpGenerator.h"
#include "nesting-engine/search/SearchWorker.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The search threads' slots; only the run thread fills them.
std::array<ThreadSlot, kThreadSlotCount> threadSlots;

// What all search workers of a phase may hold in their pair matrices (bytes): each worker keeps
// three int64 matrices of items x items, so large jobs get fewer workers, or none.
constexpr double kSearchMemory = 1024.0 * 1024.0 * 1024.0;

size_t SearchThreadRoom(const NestEngine& engine, int instanceCount) {
    const double items = double(instanceCount) + double(engine.occupancy ? engine.occupancy->obstacles.size() : 0);
    const double perWorker = 3.0 * 8.0 * items * items;
    return static_cast<size_t>(kSearchMemory / std::max(perWorker, 1.0));
}

// Fills one slot per requested thread, never more than the table holds or the memory allows,
// each budget taken when its slot is filled.
template <typename Budget> size_t FillSlots(NestEngine& engine, unsigned threads, int instanceCount, Budget budget) {
    const size_t room = SearchThreadRoom(engine, instanceCount);
    const size_t used = std::min({size_t(threads), threadSlots.size(), room});
    if (used < threads)
        WriteEngineLine("search threads ", used, " of ", threads, ": the job's pair matrices fill the memory");
    for (size_t i = 0; i < used; ++i)
        threadSlots[i] = ThreadSlot{&engine, static_cast<int>(i), instanceCount, budget()};
    return used;
}

// A job whose pair matrices leave no room for even one search thread keeps what its constructive
// phase placed; when that leaves copies off the sheet the run has failed for want of memory.
void FailWhenNoSearchCanPlaceTheRest(NestEngine& engine, size_t slotCount, int instanceCount,
                                     const std::atomic<uint8_t>& stopFlag) {
    if (slotCount != 0 || stopFlag.load() != 0)
        return;
    std::lock_guard<std::mutex> lock(engine.mutex);
    int placed = 0;
    for (const auto& [key, entry] : engine.bestLayout.entries)
        placed += entry.sheetIndex != -1 ? 1 : 0;
    if (placed < instanceCount) {
        WriteEngineLine("placed ", placed, " of ", instanceCount, " copies: no memory to search for the rest");
        engine.runFailed.exchange(1);
    }
}

// One search thread: a worker over the slot's instances, run for the slot's budget.
void SearchThread(const ThreadSlot& slot, const std::atomic<uint8_t>& stopFlag) {
    NestEngine& engine = *slot.engine;
    try {
        auto worker = std::make_unique<SearchWorker>(engine, *engine.nfpGenerator, engine.instances, *engine.occupancy,
                                                     slot.instanceCount, slot.threadIndex, stopFlag);
        worker->Run(slot.budget);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } catch (const std::bad_alloc&) {
        engine.runFailed.exchange(1);  // the other threads end too; the best layout stays
    }
}

// Runs the filled slots, one thread each, and waits for all of them.
void RunSearchThreads(NestEngine& engine, size_t slotCount, const std::atomic<uint8_t>& stopFlag) {
    // A stopped search would end at its first check; its workers are not even built.
    if (slotCount == 0 || !engine.nfpGenerator || !engine.occupancy || stopFlag.load() != 0 ||
        engine.runFailed.load() != 0)
        return;
    // The workers share the obstacles read-only: their item indices are set here, once.
    for (size_t i = 0; i < engine.occupancy->obstacles.size(); ++i) {
        PartInstance& obstacle = *engine.occupancy->obstacles[i];
        if (obstacle.itemIndex != static_cast<int32_t>(i))
            obstacle.itemIndex = static_cast<int32_t>(i);
    }
    std::vector<std::thread> threads;
    threads.reserve(slotCount);
    // The threads that started are joined whatever stops the others from starting.
    try {
        for (size_t i = 0; i < slotCount; ++i) {
            CheckAllocationFault(AllocationSite::Driver);
            threads.emplace_back(SearchThread, std::cref(threadSlots[i]), std::cref(stopFlag));
        }
    } catch (const std::bad_alloc&) {
        engine.runFailed.exchange(1);  // the started ones end at their next check
    } catch (const std::system_error&) {
        // The threads that started still run their search.
    }
    for (std::thread& thread : threads)
        thread.join();
}

void RunPhases(NestEngine& engine, double searchTime, double totalTime, unsigned threads,
               std::atomic<uint8_t>& stopFlag);

}  // namespace

void Run(NestEngine& engine, double searchTime, double totalTime, unsigned threads, std::atomic<uint8_t>& stopFlag) {
    engine.runFailed.exchange(0);
    try {
        RunPhases(engine, searchTime, totalTime, threads, stopFlag);
    } catch (const std::bad_alloc&) {
        engine.runFailed.exchange(1);
    }
    if (engine.runFailed.load() != 0)
        WriteEngineLine("Out of memory: the run ends with its best layout.");
}

namespace {

void RunPhases(NestEngine& engine, double searchTime, double totalTime, unsigned threads,
               std::atomic<uint8_t>& stopFlag) {
    WriteEngineLine("nxe nesting engine 6.6");
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    // Built aside and handed over under the engine mutex: a finalizing query reads both.
    auto generator = std::make_unique<NfpGenerator>(engine.NfpShapes(), processors);
    if (!generator->Generate(&stopFlag)) {
        // Stopped or out of memory before every pair was done: no phase can run on that store.
        if (generator->OutOfMemory() || stopFlag.load() == 0)
            engine.runFailed.exchange(1);
        WriteEngineLine("preprocess ended early ", elapsed());
        return;
    }
    CheckAllocationFault(AllocationSite::Driver);
    std::vector<std::unique_ptr<PartInstance>> compaction;
    for (const PartInstance* instance : engine.instances)
        compaction.push_back(
            std::make_unique<PartInstance>(instance->type, static_cast<int>(instance->typeKey & 0xFFFF)));
    {
        std::lock_guard<std::mutex> lock(engine.mutex);
        engine.nfpGenerator = std::move(generator);
        engine.compactionInstances = std::move(compaction);
    }

    engine.processorCount = processors;
    engine.CreateElites();

    WriteEngineLine("preprocess ", elapsed());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const int firstGroup = engine.firstGroupCount;
    const int instanceCount = static_cast<int>(engine.instances.size());

    if (firstGroup > 0) {
        RunConstructive(engine, totalTime - elapsed(), 0, static_cast<unsigned>(firstGroup), stopFlag);
        const size_t slots = FillSlots(engine, threads, firstGroup, [&] { return searchTime - elapsed(); });
        FailWhenNoSearchCanPlaceTheRest(engine, slots, firstGroup, stopFlag);
        RunSearchThreads(engine, slots, stopFlag);
    }

    if (firstGroup < instanceCount) {
        double budget = 0.0;
        bool setAgain = false;
        if (stopFlag.load() != 0) {
            stopFlag.exchange(0);
            budget = 6.0;
            setAgain = true;
        } else {
            budget = std::max(6.0, totalTime - elapsed());
        }
        const auto phaseStart = std::chrono::steady_clock::now();
        RunConstructive(engine, budget, static_cast<unsigned>(firstGroup), static_cast<unsigned>(instanceCount),
                        stopFlag);
        budget -= std::chrono::duration<double>(std::chrono::steady_clock::now() - phaseStart).count();
        if (setAgain)
            stopFlag.exchange(1);
        const size_t slots = FillSlots(engine, threads, instanceCount, [&] { return budget; });
        FailWhenNoSearchCanPlaceTheRest(engine, slots, instanceCount, stopFlag);
        RunSearchThreads(engine, slots, stopFlag);
    }
}

}  // namespace
