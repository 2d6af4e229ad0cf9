/*
 * Carries out the preparation of a run: it sets the processor count, creates the elites, adds a
 * compaction instance for each engine instance and prints the time taken.
 */
#include "nesting-engine/RunDriver.h"

#include "nesting-engine/NestEngine.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

void Run(NestEngine& engine, double searchTime, double totalTime, unsigned threads,
         std::atomic<uint8_t>& stopFlag)
{
    std::cout << "nxe nesting engine 6.6" << std::endl;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    engine.processorCount = std::max(1u, std::thread::hardware_concurrency());
    engine.CreateElites();
    // The low 16 bits of typeKey go to the new instance: 0x00030002 passes 2.
    for (const PartInstance* instance : engine.instances)
        engine.compactionInstances.push_back(std::make_unique<PartInstance>(instance->type, static_cast<int>(instance->typeKey & 0xFFFF)));

    std::cout << "preprocess " << elapsed() << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // The no-fit polygons, the constructive phases and the search threads are not built yet:
    // the run ends after its preprocessing.
    (void)searchTime;
    (void)totalTime;
    (void)threads;
    (void)stopFlag;
}
