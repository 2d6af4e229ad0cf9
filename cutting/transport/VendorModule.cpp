/*
 * Keeps the stall limit for vendor writes as one atomic count of milliseconds.
 */
#include "cutting/transport/VendorModule.h"

#include <atomic>

namespace {
std::atomic<long long> writeStallMilliseconds{5000};  // atomic: set by tests, read by senders
}

// Reads the present value on each call, so a new bound applies from the next call on.
std::chrono::milliseconds VendorWriteStallBound() {
    return std::chrono::milliseconds(writeStallMilliseconds.load());
}

void SetVendorWriteStallBound(std::chrono::milliseconds bound) {
    writeStallMilliseconds = bound.count();
}
