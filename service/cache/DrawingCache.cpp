/*
 * Changes records of the current page in place under cacheLock, finding them by `urlid`; an id
 * that is not on that page is ignored.
 */
#include "service/cache/DrawingCache.h"

#include "service/cache/PrefetchTasks.h"

void DrawingCache::UpdateRecord(const std::string& urlid, const CProjectData& record) {
    std::lock_guard<std::mutex> lock(cacheLock);
    if (CProjectData* found = FindOnCurrentPage(urlid)) {
        *found = record;
    }
}

void DrawingCache::UpdateRecordThumbnail(const std::string& urlid, const std::string& thumbnail) {
    std::lock_guard<std::mutex> lock(cacheLock);
    if (CProjectData* found = FindOnCurrentPage(urlid)) {
        found->thumbnail = thumbnail;
    }
}

DrawingCache::PrefetchTask DrawingCache::GetPrefetchTask() const {
    return TaskFetchDesignPages;
}

// Call with cacheLock held and drop the pointer before releasing it. If an id occurs twice, the
// first record is taken.
CProjectData* DrawingCache::FindOnCurrentPage(const std::string& urlid) {
    for (CProjectData& record : CurrentPageRecords()) {
        if (record.urlid == urlid) {
            return &record;
        }
    }
    return nullptr;
}
