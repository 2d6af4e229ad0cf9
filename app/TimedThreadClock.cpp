#include "app/TimedThreadClock.h"

#include <thread>

namespace {

// A step sleeps in slices so that a pause ends it soon: the owner's shut-down then waits
// a slice, not a whole step.
constexpr int kSlicesPerStep = 4;

class SystemClock : public TimedThreadClock {
public:
    void SleepStep(const std::function<bool()>& running) override {
        for (int slice = 0; slice < kSlicesPerStep && running(); ++slice)
            std::this_thread::sleep_for(kStep / kSlicesPerStep);
    }
};

}  // namespace

TimedThreadClock& SystemTimedThreadClock() {
    static SystemClock clock;
    return clock;
}

bool WaitTimedSteps(TimedThreadClock& clock, long steps, const std::function<bool()>& running) {
    for (long i = 0; i < steps; ++i) {
        clock.SleepStep(running);
        if (!running())
            return false;
    }
    return true;
}
