// The body of the run thread that nx_run starts.
#pragma once

#include <atomic>
#include <cstdint>

class NestEngine;

// Returns when the run is over. stopFlag is set by nx_stop and polled by the phases.
void Run(NestEngine& engine, double searchTime, double totalTime, unsigned threads,
         std::atomic<uint8_t>& stopFlag);
