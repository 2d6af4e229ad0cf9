// A seam for tests: makes chosen allocation points of a run throw std::bad_alloc, as a run that
// cannot get memory would. Off unless armed; a check costs one relaxed load then.
#pragma once

#include <cstdint>

// Where the run allocates in volume, each checked before its allocations.
enum class AllocationSite : uint8_t {
    Preprocessing,  // one no-fit polygon pair, on a pool thread
    Constructive,   // one placement trial, on its own thread
    Search,         // one solve of a search thread
    Driver,         // the run thread: the compaction copies and every thread it starts
};

// From now on the after-th check at site fails (1: the next one), and every later one there
// until disarmed. after below 1 disarms.
void ArmAllocationFault(AllocationSite site, int64_t after);
void DisarmAllocationFault();
// Arms from text of the form "site:after", site one of preprocessing, constructive, search or
// driver, after a whole number from 1; anything else (null included) disarms. True when armed.
bool ArmAllocationFaultFromText(const char* text);
// Throws std::bad_alloc when armed at site and its count has run out.
void CheckAllocationFault(AllocationSite site);
