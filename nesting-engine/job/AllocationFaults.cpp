/*
 * Counts the allocation checks made at one chosen site and throws std::bad_alloc once the count
 * runs out. Arming, directly or from text, stores the count and then the site.
 * CheckAllocationFault, called by the run's threads, compares its own site with the armed one and
 * counts down only on a match.
 */
#include "nesting-engine/job/AllocationFaults.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

constexpr int kOff = -1;

// Both set by the controlling thread before a run starts, read by the run's threads.
std::atomic<int> armedSite{kOff};
std::atomic<int64_t> checksLeft{0};

}  // namespace

void ArmAllocationFault(AllocationSite site, int64_t after) {
    if (after < 1) {
        DisarmAllocationFault();
        return;
    }
    checksLeft.store(after);
    armedSite.store(static_cast<int>(site));
}

void DisarmAllocationFault() {
    armedSite.store(kOff);
}

bool ArmAllocationFaultFromText(const char* text) {
    // Disarming first means each early return below leaves nothing armed.
    DisarmAllocationFault();
    if (text == nullptr)
        return false;
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr)
        return false;
    const std::string_view name(text, static_cast<size_t>(colon - text));
    static constexpr std::pair<std::string_view, AllocationSite> kSites[] = {
        {"preprocessing", AllocationSite::Preprocessing},
        {"constructive", AllocationSite::Constructive},
        {"search", AllocationSite::Search},
        {"driver", AllocationSite::Driver},
    };
    const std::pair<std::string_view, AllocationSite>* found = nullptr;
    for (const auto& site : kSites) {
        if (site.first == name)
            found = &site;
    }
    const char* digits = colon + 1;
    // strtoll would accept leading spaces or a sign, so the first character has to be a digit.
    if (found == nullptr || *digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const long long after = std::strtoll(digits, &end, 10);
    if (*end != '\0' || errno != 0 || after < 1)
        return false;
    ArmAllocationFault(found->second, after);
    return true;
}

void CheckAllocationFault(AllocationSite site) {
    if (armedSite.load(std::memory_order_relaxed) != static_cast<int>(site))
        return;
    // fetch_sub returns the count before the step: armed with 3, the checks see 3, 2 and 1, and
    // the third throws. Later ones see 0 or less and throw too.
    if (checksLeft.fetch_sub(1) <= 1)
        throw std::bad_alloc();
}
