// What a prefetch task is given when it is queued: the request parameters and the page
// window of that moment. The task owns it; a task the pool drops frees it unread.
#pragma once

#include "service/cache/ListQuery.h"

#include <cstdint>

struct PrefetchJob {
    // The cache's generation when the job was made; a page is stored only while it holds.
    std::uint64_t generation = 0;
    ListQuery query;
    int lastPage = 0;
    bool lastLoad = false;
    int nextPage = 0;
    bool nextLoad = false;
};
