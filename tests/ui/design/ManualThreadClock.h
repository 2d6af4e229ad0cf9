// A clock for the timed threads that moves only when the test grants it steps: the worker
// blocks in each step until one is granted (or its thread stops running), and Advance returns
// once the worker has taken every granted step and waits in the next one, the test thread's
// messages pumped meanwhile (the autosave asks the main window for its snapshot).
#pragma once

#include "app/TimedThreadClock.h"
#include "platform/ui/UITestDriver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

class ManualThreadClock : public TimedThreadClock {
public:
    void SleepStep(const std::function<bool()>& running) override {
        std::unique_lock<std::mutex> lock(mutex);
        ++waiting;
        // Polled so that a pause of the thread, which nobody signals here, ends the step.
        while (granted == 0 && running())
            changed.wait_for(lock, std::chrono::milliseconds(1));
        --waiting;
        if (granted > 0) {
            --granted;
            ++taken;
        }
    }

    // Grants the steps and returns at once; the number of steps taken once they are.
    long Grant(long steps) {
        long target = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            granted += steps;
            target = taken + granted;
        }
        changed.notify_all();
        return target;
    }
    // Grants the steps; true once the worker took them all and waits in its next step.
    bool Advance(long steps, CUITestDriver& driver) {
        const long target = Grant(steps);
        return driver.PumpUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                return taken >= target && waiting > 0;
            },
            std::chrono::seconds(60));
    }
    // Waits until the worker is in a step (it has started and finished whatever it did).
    bool WaitUntilWaiting(CUITestDriver& driver) { return Advance(0, driver); }

    long Taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return taken;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;  // with mutex
    long granted = 0;                 // guarded by mutex
    long taken = 0;                   // guarded by mutex
    int waiting = 0;                  // workers inside SleepStep; guarded by mutex
};
