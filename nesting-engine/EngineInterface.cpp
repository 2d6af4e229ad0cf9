// The exports of the engine library and the process-wide state behind them.
#include "nesting-engine/nxe.h"

#include "nesting-engine/job/AllocationFaults.h"
#include "nesting-engine/job/JobValidation.h"
#include "nesting-engine/layout/NestEngine.h"
#include "nesting-engine/log/EngineLog.h"
#include "nesting-engine/run/EngineMarker.h"
#include "nesting-engine/run/RunDriver.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace {

struct EngineState {
    // Guards engine against a query from another thread while the controlling thread frees it.
    std::mutex engineMutex;
    std::unique_ptr<NestEngine> engine;     // guarded by engineMutex
    EngineMarker marker;                    // controlling thread only
    std::thread runThread;                  // controlling thread only
    std::atomic<uint8_t> running{0};        // 1 while a run thread works
    std::atomic<uint8_t> stop{0};           // set by nx_stop, polled by the run
    std::atomic<int> error{NX_ERROR_NONE};  // set before running is cleared, read by nx_error

    ~EngineState() {
        stop.exchange(1);
        if (runThread.joinable())
            runThread.join();
    }
};

EngineState& State() {
    static EngineState state;
    return state;
}

// What was asked, at least one and at most the logical processors.
unsigned RunThreadCount(unsigned requested) {
    if (requested < 1)
        return 1;
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? requested : std::min(requested, processors);
}

}  // namespace

int nx_init(nx_strip_with_hole* sheet, int firstGroupCount, std::vector<nx_part*>* parts, double gap) {
    EngineState& state = State();
    std::lock_guard<std::mutex> lock(state.engineMutex);
    // A run of this process holds the marker too; that is the busy case, not another engine.
    if (state.running.load() != 0)
        return NX_INIT_BUSY;
    if (state.marker.Take() != EngineMarker::Result::Taken)
        return NX_INIT_ENGINE_ALIVE;
    if (state.engine)
        return NX_INIT_ENGINE_ALIVE;
    state.running.exchange(0);
    state.stop.exchange(0);
    state.error.store(NX_ERROR_NONE);
    try {
        if (ValidateJob(sheet, parts, gap).ok)
            state.engine = NestEngine::Build(*sheet, firstGroupCount, *parts, gap);
    } catch (const std::bad_alloc&) {
        state.engine.reset();
        state.error.store(NX_ERROR_OUT_OF_MEMORY);
    } catch (const std::exception&) {
        state.engine.reset();
        state.error.store(NX_ERROR_INTERNAL);
    }
    if (!state.engine) {
        state.marker.Release();
        return NX_INIT_JOB_REFUSED;
    }
    return NX_INIT_OK;
}

bool nx_run(double searchTime, double totalTime, unsigned threads) {
    EngineState& state = State();
    const unsigned count = RunThreadCount(threads);
    WriteEngineLine("Use ", count, " threads.");

    std::lock_guard<std::mutex> lock(state.engineMutex);
    if (!state.engine || state.running.load() != 0)
        return false;
    if (state.runThread.joinable())
        state.runThread.join();  // the previous run has ended
    state.error.store(NX_ERROR_NONE);
    // The test seam: off unless the variable names a site and a count.
    ArmAllocationFaultFromText(std::getenv("NXE_ALLOCATION_FAULT"));
    state.running.exchange(1);
    NestEngine* engine = state.engine.get();
    try {
        state.runThread = std::thread([engine, searchTime, totalTime, count, &state] {
            // Whatever ends the run early, the layouts found so far stay queryable.
            int error = NX_ERROR_NONE;
            try {
                Run(*engine, searchTime, totalTime, count, state.stop);
                if (engine->runFailed.load() != 0)
                    error = NX_ERROR_OUT_OF_MEMORY;
            } catch (const std::bad_alloc&) {
                error = NX_ERROR_OUT_OF_MEMORY;
            } catch (const std::exception&) {
                error = NX_ERROR_INTERNAL;
            }
            if (error == NX_ERROR_NONE) {
                if (const size_t unplaced = engine->UnplacedCount(); unplaced > 0) {
                    WriteEngineLine("End of run: ", unplaced, " of ", engine->instances.size(), " copies not placed.");
                    error = NX_ERROR_UNPLACED;
                }
            }
            state.error.store(error);
            state.running.exchange(0);
        });
    } catch (const std::exception&) {
        state.running.exchange(0);
        return false;
    }
    return true;
}

bool nx_query(nx_result* result, bool finalize) {
    if (result == nullptr)
        return false;
    EngineState& state = State();
    std::lock_guard<std::mutex> lock(state.engineMutex);
    if (!state.engine)
        return false;
    try {
        return state.engine->QueryInto(*result, finalize);
    } catch (const std::exception&) {
        return false;
    }
}

void nx_stop() {
    State().stop.exchange(1);
}

bool nx_closed() {
    return State().running.load() == 0;
}

int nx_error() {
    return State().error.load();
}

void nx_set_log(nx_line_sink sink, void* context) {
    SetEngineLineSink(sink, context);
}

void nx_free() {
    EngineState& state = State();
    std::lock_guard<std::mutex> lock(state.engineMutex);
    if (state.running.load() != 0)
        return;
    if (state.runThread.joinable())
        state.runThread.join();
    state.engine.reset();
    state.marker.Release();
}
