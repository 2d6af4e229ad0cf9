// The constructive phase: a beam search over the order in which part types enter the sheet,
// each trial fixing the first few instances and completing the layout greedily.
#pragma once

#include <atomic>
#include <cstdint>

class NestEngine;

// Lays out the engine's instances start .. end-1 within budget seconds, offering every
// improvement to the engine, and leaves the phase's best layout on the engine's instances.
// Returns early when stopFlag is set.
void RunConstructive(NestEngine& engine, double budget, unsigned start, unsigned end,
                     const std::atomic<uint8_t>& stopFlag);
