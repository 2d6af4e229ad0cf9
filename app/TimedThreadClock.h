// What the timed threads wait on: steps of 100 milliseconds of real time in the program; tests
// hand in a clock that moves only when they advance it.
#pragma once

#include <chrono>
#include <functional>

class TimedThreadClock {
public:
    static constexpr std::chrono::milliseconds kStep{100};

    virtual ~TimedThreadClock() = default;
    // Waits one step on the calling worker thread; may end early once running() is false.
    virtual void SleepStep(const std::function<bool()>& running) = 0;
};

// Real time: each step sleeps 100 milliseconds.
TimedThreadClock& SystemTimedThreadClock();

// Waits that many steps, checking running() after each; false when it stopped early.
bool WaitTimedSteps(TimedThreadClock& clock, long steps, const std::function<bool()>& running);
