/*
 * Gives the paging of DrawingListCache its share-page prefetch task.
 */
#include "service/cache/ShareCache.h"

#include "service/cache/PrefetchTasks.h"

ShareCache::PrefetchTask ShareCache::GetPrefetchTask() const {
    return TaskFetchSharePages;
}
