/*
 * Fetches the due neighbours of a page window on a pool worker and hands them back to the cache.
 * Each task function picks a record type, a use for the totals and a lock, and passes them to
 * FetchNeighbourPages, which takes the previous page first, then the next, and finally reports the
 * end so that waiting steps go on.
 */
#include "service/cache/PrefetchTasks.h"

#include "service/cache/DrawingListLock.h"
#include "service/cache/MultiPageCache.h"

#include <limits>
#include <memory>
#include <optional>

namespace {

// What the list requests leave in `total` when the answer carries none.
constexpr int kNoTotal = std::numeric_limits<int>::min();

enum class ListLock { None, DrawingList };

template <class T>
void FetchNeighbour(MultiPageCache<T>& cache, const PrefetchJob& job, int page, bool last, NeighbourTotal use) {
    typename MultiPageCache<T>::Records rows;
    // Starts from a marker, so that an untouched `total` can be told from a reported one, 0
    // included.
    int total = kNoTotal;
    std::wstring errorText;  // dropped: a failed neighbour is fetched by the step onto it
    if (!cache.RequestPage(job.query, page, rows, total, errorText)) {
        return;
    }
    const std::optional<int> reported = total == kNoTotal ? std::nullopt : std::optional<int>(total);
    if (last) {
        cache.StoreLastPage(job, std::move(rows), reported, use);
    } else {
        cache.StoreNextPage(job, std::move(rows), reported, use);
    }
}

template <class T> int FetchNeighbourPages(WPARAM first, LPARAM second, NeighbourTotal use, ListLock listLock) {
    // Takes ownership before any return, so the job is freed even when the cache is null.
    const std::unique_ptr<PrefetchJob> job(reinterpret_cast<PrefetchJob*>(second));
    auto* cache = reinterpret_cast<MultiPageCache<T>*>(first);
    if (!cache) {
        return 0;
    }
    // Declared outside the `if` so that the lock lasts to the end of the function; the cache's own
    // lock is only taken inside its methods, after this one.
    std::unique_lock<std::mutex> drawingLists(drawingListLock, std::defer_lock);
    if (listLock == ListLock::DrawingList) {
        drawingLists.lock();
    }
    if (!job) {
        return 1;
    }
    // A window that a newer slot has replaced is not fetched at all.
    if (job->lastLoad && job->lastPage >= 1 && cache->IsCurrentGeneration(job->generation)) {
        FetchNeighbour(*cache, *job, job->lastPage, true, use);
    }
    // The page count is read afresh because the previous page's answer may have changed it. On
    // page 3 of 4 in the design list, a new total of 60 makes the count 3, and page 4 is no longer
    // requested.
    if (job->nextLoad && job->nextPage <= cache->GetTotalPageNum() && cache->IsCurrentGeneration(job->generation)) {
        FetchNeighbour(*cache, *job, job->nextPage, false, use);
    }
    // Reached after failed requests too, since FetchNeighbour returns only to here; otherwise a
    // waiting step would sit out its full timeout.
    cache->EndPrefetch(job->generation);
    return 1;
}

}  // namespace

// The template argument must be the record type of the cache that queues the task, because the
// first argument is cast back to that MultiPageCache without a check.
int TaskFetchCustomerPages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<CustomerManage>(cache, job, NeighbourTotal::Dropped, ListLock::None);
}

int TaskFetchDesignPages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<CProjectData>(cache, job, NeighbourTotal::StoredAndCounted, ListLock::DrawingList);
}

int TaskFetchReviewPages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<CProjectData>(cache, job, NeighbourTotal::Stored, ListLock::DrawingList);
}

int TaskFetchSharePages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<CProjectData>(cache, job, NeighbourTotal::Stored, ListLock::DrawingList);
}

int TaskFetchTestPages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<CProjectData>(cache, job, NeighbourTotal::Stored, ListLock::DrawingList);
}

int TaskFetchCuttingLogPages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<CutingLog>(cache, job, NeighbourTotal::Dropped, ListLock::None);
}

int TaskFetchUserDrawPages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<UserDraw>(cache, job, NeighbourTotal::Dropped, ListLock::None);
}

int TaskFetchFavouritePages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<UserDraw>(cache, job, NeighbourTotal::Dropped, ListLock::None);
}

int TaskFetchCarFilmPages(WPARAM cache, LPARAM job) {
    return FetchNeighbourPages<CProjectData>(cache, job, NeighbourTotal::Dropped, ListLock::None);
}
