// The events of a line move's sweep: where the moving part enters and leaves the no-fit
// polygon of a neighbour along its line, and where the strip starts and ends.
#pragma once

#include "nesting-engine/layout/PartInstance.h"

#include <cstdint>

enum SweepEventKind : int16_t {
    kStripEnd = 0,
    kEnter = 1,
    kLeave = 2,
    kStripStart = 3,
};

struct SweepEvent {
    static constexpr int32_t kStripInterval = 30000;  // the interval number of both strip events
    static constexpr int32_t kNotActive = 87654321;   // activePosition while not in the active list

    int64_t offset = 0;  // of the moving part's reference point from its position
    int16_t kind = kStripEnd;
    int32_t interval = kStripInterval;
    int32_t activePosition = kNotActive;
    int32_t partner = -1;               // the pool index of the enter of a leave, the leave of an enter
    PartInstance* neighbour = nullptr;  // not owned; null for the strip events
    bool empty = false;                 // an enter or leave whose interval has no length
};

// Sweep order on equal offsets: the strip start, the leaves, then the enter and the leave of
// every empty interval, the enters, the strip end. So an interval always opens before it
// closes, an empty one is never active while another event is looked at, and at a point where
// one interval ends and the next begins neither counts.
inline int SweepRank(const SweepEvent& event) {
    switch (event.kind) {
    case kStripStart:
        return 0;
    case kLeave:
        return event.empty ? 3 : 1;
    case kEnter:
        return event.empty ? 2 : 4;
    default:
        return 5;
    }
}

// Events of the same offset and rank keep the order in which they were made (a and b point
// into one pool, in the order of making).
inline bool SweepBefore(const SweepEvent* a, const SweepEvent* b) {
    if (a->offset != b->offset)
        return a->offset < b->offset;
    const int rankA = SweepRank(*a), rankB = SweepRank(*b);
    if (rankA != rankB)
        return rankA < rankB;
    return a < b;
}
