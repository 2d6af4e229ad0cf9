// The body of the run thread that nx_run starts.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

class NestEngine;

// What one search thread of a phase is given.
struct ThreadSlot {
    NestEngine* engine = nullptr;
    int threadIndex = 0;
    int instanceCount = 0;  // end of the instance range the thread works on
    double budget = 0.0;    // seconds
};

inline constexpr size_t kThreadSlotCount = 32;

// Returns when the run is over. stopFlag is set by nx_stop and polled by the phases; phase 2
// clears it for its constructive part when it was already set, and sets it again afterwards.
void Run(NestEngine& engine, double searchTime, double totalTime, unsigned threads, std::atomic<uint8_t>& stopFlag);
