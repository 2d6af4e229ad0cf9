// The clock of window timers and message times, in milliseconds.
// It follows the steady clock unless a test switches it to manual mode, where it moves only
// when the test advances it.
#pragma once

#include <cstdint>

class CMessageClock {
public:
    static std::uint64_t Now();
    // Manual mode starts at the current reading, so times never run backwards.
    static void SetManual(bool manual);
    static bool IsManual();
    // Moves a manual clock forward and wakes every message loop so due timers are seen.
    static void Advance(std::uint64_t milliseconds);
};
