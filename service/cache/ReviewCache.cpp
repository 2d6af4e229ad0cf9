/*
 * Gives the paging of DrawingListCache its review-page prefetch task.
 */
#include "service/cache/ReviewCache.h"

#include "service/cache/PrefetchTasks.h"

ReviewCache::PrefetchTask ReviewCache::GetPrefetchTask() const {
    return TaskFetchReviewPages;
}
