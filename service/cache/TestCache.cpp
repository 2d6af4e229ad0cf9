/*
 * Gives the paging of DrawingListCache its test-page prefetch task.
 */
#include "service/cache/TestCache.h"

#include "service/cache/PrefetchTasks.h"

TestCache::PrefetchTask TestCache::GetPrefetchTask() const {
    return TaskFetchTestPages;
}
