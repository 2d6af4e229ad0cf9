/*
 * Supplies milliseconds from the steady clock or from a stored manual reading, and wakes the
 * message queues when the mode or the manual reading changes, so that waiting loops look at their
 * timers again.
 */
#include "platform/ui/MessageClock.h"

#include <atomic>
#include <chrono>

#include "platform/ui/MessageQueue.h"

namespace {
std::atomic<bool> manualMode{false};
std::atomic<std::uint64_t> manualNow{0};

std::uint64_t SteadyNow() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

std::uint64_t CMessageClock::Now() {
    return manualMode.load() ? manualNow.load() : SteadyNow();
}

void CMessageClock::SetManual(bool manual) {
    if (manual == manualMode.load())
        return;
    // Stored before the mode flips, so a reader that sees manual mode finds this reading.
    if (manual)
        manualNow.store(SteadyNow());
    manualMode.store(manual);
    CMessageQueue::WakeAll();
}

bool CMessageClock::IsManual() {
    return manualMode.load();
}

void CMessageClock::Advance(std::uint64_t milliseconds) {
    manualNow.fetch_add(milliseconds);
    CMessageQueue::WakeAll();
}
