/*
 * Moves a window of three pages over a server list that foreground calls and pool workers use at
 * the same time. A move copies the query under `cacheLock`, runs RequestPage unlocked, then locks
 * again and writes the new window. NewGeneration must come after those writes, because it builds
 * the prefetch job from them, and Queue must come after the unlock. The task's answers return
 * through StoreNeighbour, and EndPrefetch wakes a step that is waiting in GoToPage for its
 * neighbour.
 */
#include "service/cache/MultiPageCache.h"

#include "foundation/language/LanguagePack.h"

#include <algorithm>
#include <utility>

namespace {

const wchar_t* const kEnterCorrectPageNumber = L"MainWndDesignEnterCorrectPageNumber";
const wchar_t* const kTheLastPage = L"MainWndDesignTheLastPage";
const wchar_t* const kTheFirstPage = L"MainWndDesignTheFirstPage";

}  // namespace

// The list parameter is dropped here: nullopt makes the helper keep the filter that the cache
// already has.
template <class T> bool MultiPageCache<T>::LoadFirstPage(std::wstring& errorText, const std::wstring& searchText, int) {
    return LoadFirstPageWith(errorText, searchText, std::nullopt);
}

// Works on local copies until the request has succeeded, so a failure leaves the old search, its
// pages and its prefetch as they were.
template <class T>
bool MultiPageCache<T>::LoadFirstPageWith(std::wstring& errorText, const std::wstring& searchText,
                                          std::optional<int> useStatus) {
    ListQuery query;
    int total = 0;
    {
        std::lock_guard<std::mutex> lock(cacheLock);
        query.searchText = searchText;
        query.filter = filter;
        if (useStatus) {
            query.filter.useStatus = *useStatus;
        }
        // RequestPage writes `total` only when the answer carries one, so it starts from the known
        // value.
        total = totalCount;
    }
    Records rows;
    if (!RequestPage(query, 1, rows, total, errorText)) {
        return false;
    }
    PendingPrefetch prefetch;
    {
        std::lock_guard<std::mutex> lock(cacheLock);
        findText = query.searchText;
        filter = query.filter;
        curPage = 1;
        loaded = true;
        curRecords = std::move(rows);
        totalCount = total;
        // The page count has to be set before `nextLoad` and NewGeneration, which both compare
        // with it. With 45 records it is 3 and page 2 becomes due; with 20 it is 1 and nothing is
        // queued.
        pageCount = PageCountOf(totalCount);
        // Page 0 stands before the first page and is never fetched.
        lastPage = 0;
        lastRecords.clear();
        lastLoad = false;
        nextPage = curPage + 1;
        nextRecords.clear();
        nextLoad = pageCount > curPage;
        prefetch = NewGeneration(nextLoad);
    }
    Queue(std::move(prefetch));
    return true;
}

// Each pass of the loop judges the request against the current window. A pass whose basis changed
// while the lock was released starts again, so even the range check is repeated with the new page
// count.
template <class T> bool MultiPageCache<T>::GoToPage(int page, std::wstring& errorText) {
    for (;;) {
        std::unique_lock<std::mutex> lock(cacheLock);
        if (page > pageCount || page < 1) {
            errorText = GetLanguageText(kEnterCorrectPageNumber);
            return false;
        }
        if (curPage > pageCount) {
            errorText = GetLanguageText(kTheLastPage);
            return false;
        }
        if (curPage < 1) {
            errorText = GetLanguageText(kTheFirstPage);
            return false;
        }
        // Already there: no request is made and the generation stays, so a running prefetch can
        // still deliver.
        if (page == curPage) {
            return true;
        }
        // Both are taken under the same lock as the checks above. `seen` detects any move of the
        // window, `query` only a change of search text or filter.
        const std::uint64_t seen = generation;
        const ListQuery query = CurrentQuery();
        int total = totalCount;

        if (page != lastPage && page != nextPage) {
            // A far jump: the page is fetched now, both neighbours become due.
            lock.unlock();
            Records rows;
            if (!RequestPage(query, page, rows, total, errorText)) {
                return false;
            }
            lock.lock();
            // Only the query matters here, not the generation: if another call has merely moved
            // the window, page 7 of the same search is still page 7, and the whole window is
            // rewritten below anyway.
            if (CurrentQuery() != query) {
                continue;  // a new search began meanwhile: the number means something else now
            }
            curPage = page;
            curRecords = std::move(rows);
            totalCount = total;
            lastPage = page - 1;
            lastRecords.clear();
            lastLoad = true;
            nextPage = page + 1;
            nextRecords.clear();
            // Set even when the jump lands on the last page. On page 9 of 9 `nextPage` is 10,
            // which NewGeneration does not count as due because it lies beyond `pageCount`.
            nextLoad = true;
            PendingPrefetch prefetch = NewGeneration(true);
            lock.unlock();
            Queue(std::move(prefetch));
            return true;
        }

        // A step onto a neighbour: its buffer, once the prefetch that fills it has ended.
        const bool back = page == lastPage;
        // A reference to the member buffer, not a copy: it stands for `page` only while the
        // generation is still `seen`, hence the checks after each stretch without the lock.
        Records& neighbour = back ? lastRecords : nextRecords;
        if (neighbour.empty() && prefetchRunning) {
            // The wait releases the lock, so that the prefetch can store its page. It ends early
            // on a filled buffer, an ended prefetch or a moved window; after a timeout the code
            // below fetches the page itself.
            prefetchChanged.wait_for(lock, kNeighbourWait,
                                     [&] { return !neighbour.empty() || !prefetchRunning || generation != seen; });
            if (generation != seen) {
                continue;
            }
        }
        if (neighbour.empty()) {
            // The prefetch failed, found nothing or is late: the step fetches the page.
            lock.unlock();
            Records rows;
            if (!RequestPage(query, page, rows, total, errorText)) {
                return false;
            }
            lock.lock();
            // Stricter than the far jump: after any move this buffer may belong to another page
            // number, and storing the rows would put them under the wrong page.
            if (generation != seen) {
                continue;
            }
            neighbour = std::move(rows);
            totalCount = total;
        }
        // Turns the buffers without copying records. From window 4, 5, 6 a step back gives 3, 4,
        // 5: page 5 moves to the next buffer, page 4 becomes current, and page 3 is empty and due.
        // The current records must be moved out before the neighbour's are moved in, or they would
        // be lost. The page just left is already held, so its due flag is cleared.
        if (back) {
            nextPage = curPage;
            nextRecords = std::move(curRecords);
            curPage = lastPage;
            curRecords = std::move(lastRecords);
            lastPage = curPage - 1;
            lastRecords.clear();
            lastLoad = true;
            nextLoad = false;
        } else {
            lastPage = curPage;
            lastRecords = std::move(curRecords);
            curPage = nextPage;
            curRecords = std::move(nextRecords);
            nextPage = curPage + 1;
            nextRecords.clear();
            lastLoad = false;
            nextLoad = true;
        }
        PendingPrefetch prefetch = NewGeneration(true);
        lock.unlock();
        Queue(std::move(prefetch));
        return true;
    }
}

// Unlike a step, it keeps the page number it started with and is repeated only if the search
// changed during the request.
template <class T> bool MultiPageCache<T>::Refresh(std::wstring& errorText) {
    for (;;) {
        ListQuery query;
        int page = 1;
        int total = 0;
        {
            std::lock_guard<std::mutex> lock(cacheLock);
            if (!loaded) {
                return true;  // its filter is no search's yet: a request would list another list
            }
            query = CurrentQuery();
            page = std::max(curPage, 1);
            total = totalCount;
        }
        Records rows;
        for (;;) {
            if (!RequestPage(query, page, rows, total, errorText)) {
                return false;
            }
            // At least 1, so that an empty list ends on page 1. If page 5 is asked for and the
            // total is now 61, the last page is 4 and that is fetched next. The page number falls
            // with every repeat, so the loop ends at page 1 at the latest.
            const int lastOfList = std::max(PageCountOf(total), 1);
            if (page <= lastOfList) {
                break;
            }
            page = lastOfList;  // the list has shrunk below this page: show its new last page
            rows.clear();
        }
        std::unique_lock<std::mutex> lock(cacheLock);
        if (CurrentQuery() != query) {
            continue;
        }
        // Also true when another call stepped to a different page during the request; the
        // neighbour buffers then surround that page and must be emptied.
        const bool moved = page != curPage;
        curPage = page;
        curRecords = std::move(rows);
        totalCount = total;
        pageCount = PageCountOf(totalCount);
        bool queue = false;
        // When `queue` stays false the generation still rises, so answers of an older prefetch are
        // refused and a later step onto an empty neighbour fetches it without waiting.
        if (moved || (pageCount != curPage && pageCount >= 1)) {
            lastPage = curPage - 1;
            lastRecords.clear();
            lastLoad = true;
            nextPage = curPage + 1;
            nextRecords.clear();
            nextLoad = curPage < pageCount;
            queue = true;
        }
        // On the last page the neighbour buffers stay as they are.
        PendingPrefetch prefetch = NewGeneration(queue);
        lock.unlock();
        Queue(std::move(prefetch));
        return true;
    }
}

// The lock must be released before GoToPage, which takes the same non-recursive mutex and checks
// the range again.
template <class T> bool MultiPageCache<T>::PrevPage(std::wstring& errorText) {
    int page = 0;
    {
        std::lock_guard<std::mutex> lock(cacheLock);
        if (curPage <= 1) {
            errorText = GetLanguageText(kTheFirstPage);
            return false;
        }
        page = curPage - 1;
    }
    return GoToPage(page, errorText);
}

template <class T> bool MultiPageCache<T>::NextPage(std::wstring& errorText) {
    int page = 0;
    {
        std::lock_guard<std::mutex> lock(cacheLock);
        if (curPage >= pageCount) {
            errorText = GetLanguageText(kTheLastPage);
            return false;
        }
        page = curPage + 1;
    }
    return GoToPage(page, errorText);
}

// Jumps, steps and prefetches with NeighbourTotal::Stored change `totalCount` alone; this brings
// the page count into line with it.
template <class T> void MultiPageCache<T>::CalcPageCount() {
    std::lock_guard<std::mutex> lock(cacheLock);
    pageCount = PageCountOf(totalCount);
}

template <class T> void MultiPageCache<T>::SetThreadPool(CThreadPool* pool) {
    std::lock_guard<std::mutex> lock(cacheLock);
    threadPool = pool;
}

// Number and records are copied under one lock, so they belong to the same page; the caller's copy
// does not follow later moves.
template <class T> void MultiPageCache<T>::GetCurPageData(int& page, Records& records) const {
    std::lock_guard<std::mutex> lock(cacheLock);
    page = curPage;
    records = curRecords;
}

template <class T> void MultiPageCache<T>::SetCurPageData(int page, const Records& records) {
    std::lock_guard<std::mutex> lock(cacheLock);
    curPage = page;
    curRecords = records;
}

template <class T> void MultiPageCache<T>::GetLastPageData(int& page, Records& records) const {
    std::lock_guard<std::mutex> lock(cacheLock);
    page = lastPage;
    records = lastRecords;
}

template <class T> void MultiPageCache<T>::GetNextPageData(int& page, Records& records) const {
    std::lock_guard<std::mutex> lock(cacheLock);
    page = nextPage;
    records = nextRecords;
}

// The notification lets a step waiting for this buffer go on, provided the records are not empty.
template <class T> void MultiPageCache<T>::SetLastPageData(int page, const Records& records) {
    std::lock_guard<std::mutex> lock(cacheLock);
    lastPage = page;
    lastRecords = records;
    prefetchChanged.notify_all();
}

template <class T> void MultiPageCache<T>::SetNextPageData(int page, const Records& records) {
    std::lock_guard<std::mutex> lock(cacheLock);
    nextPage = page;
    nextRecords = records;
    prefetchChanged.notify_all();
}

// `edit` runs with the lock held, so it must not call a method of this cache that takes the lock.
// It also has to tolerate records it does not mean to change, since it sees them all.
template <class T> void MultiPageCache<T>::EditRecords(const std::function<void(T&)>& edit) {
    std::lock_guard<std::mutex> lock(cacheLock);
    for (Records* records : {&curRecords, &lastRecords, &nextRecords}) {
        for (T& record : *records) {
            edit(record);
        }
    }
}

template <class T> bool MultiPageCache<T>::IsLoadLastPage() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return lastLoad;
}

template <class T> bool MultiPageCache<T>::IsLoadNextPage() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return nextLoad;
}

template <class T> int MultiPageCache<T>::GetTotalPageNum() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return pageCount;
}

template <class T> int MultiPageCache<T>::GetTotalCount() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return totalCount;
}

template <class T> bool MultiPageCache<T>::IsLoaded() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return loaded;
}

template <class T> bool MultiPageCache<T>::IsPrefetchRunning() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return prefetchRunning;
}

template <class T> bool MultiPageCache<T>::IsCurrentGeneration(std::uint64_t jobGeneration) const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return jobGeneration == generation;
}

template <class T>
bool MultiPageCache<T>::StoreLastPage(const PrefetchJob& job, Records rows, std::optional<int> total,
                                      NeighbourTotal use) {
    return StoreNeighbour(Neighbour::Last, job, std::move(rows), total, use);
}

template <class T>
bool MultiPageCache<T>::StoreNextPage(const PrefetchJob& job, Records rows, std::optional<int> total,
                                      NeighbourTotal use) {
    return StoreNeighbour(Neighbour::Next, job, std::move(rows), total, use);
}

// The end of an older prefetch is ignored: a newer one may be running, and clearing its flag would
// make a step fetch a page that is already on its way.
template <class T> void MultiPageCache<T>::EndPrefetch(std::uint64_t jobGeneration) {
    std::lock_guard<std::mutex> lock(cacheLock);
    if (jobGeneration == generation) {
        prefetchRunning = false;
        prefetchChanged.notify_all();
    }
}

template <class T> ListQuery MultiPageCache<T>::CurrentQuery() const {
    return ListQuery{findText, filter};
}

// Rounds up: 40 records give 2 pages, 41 give 3. Testing the remainder avoids the overflow that
// adding `pageSize - 1` could cause near the largest int.
template <class T> int MultiPageCache<T>::PageCountOf(int total) const {
    if (total <= 0) {
        return 0;
    }
    return total / pageSize + (total % pageSize != 0 ? 1 : 0);
}

template <class T> typename MultiPageCache<T>::PendingPrefetch MultiPageCache<T>::NewGeneration(bool queue) {
    ++generation;
    prefetchChanged.notify_all();  // a step waiting in the old window looks again
    // A due flag alone is not enough: page 0 and pages beyond the count do not exist. Without a
    // real page or a pool `prefetchRunning` stays false, so no step waits for a prefetch that
    // nobody will run.
    const bool due = (lastLoad && lastPage >= 1) || (nextLoad && nextPage <= pageCount);
    prefetchRunning = queue && due && threadPool != nullptr;
    PendingPrefetch prefetch;
    if (prefetchRunning) {
        prefetch.pool = threadPool;
        prefetch.job = std::make_unique<PrefetchJob>(
            PrefetchJob{generation, CurrentQuery(), lastPage, lastLoad, nextPage, nextLoad});
    }
    return prefetch;
}

// Must run unlocked: a dropped QueuedJob calls EndPrefetch, which takes `cacheLock`.
template <class T> void MultiPageCache<T>::Queue(PendingPrefetch prefetch) {
    if (!prefetch.job) {
        return;
    }
    // The queued function holds the job until the task takes it over. A task that the pool
    // drops at its end frees its job and ends the prefetch, so that no step waits for it.
    struct QueuedJob {
        MultiPageCache* cache = nullptr;
        std::unique_ptr<PrefetchJob> job;
        ~QueuedJob() {
            if (job) {
                cache->EndPrefetch(job->generation);
            }
        }
    };
    // Shared ownership keeps the lambda copyable, which a captured unique_ptr would not. Once
    // `release` has handed the job to the task, the destructor finds null and leaves EndPrefetch
    // to the task.
    auto queued = std::make_shared<QueuedJob>();
    queued->cache = this;
    queued->job = std::move(prefetch.job);
    const PrefetchTask task = GetPrefetchTask();
    prefetch.pool->PostTask(
        [task, queued](WPARAM cache, LPARAM) { return task(cache, reinterpret_cast<LPARAM>(queued->job.release())); },
        reinterpret_cast<WPARAM>(this), 0);
}

template <class T>
bool MultiPageCache<T>::StoreNeighbour(Neighbour which, const PrefetchJob& job, Records rows, std::optional<int> total,
                                       NeighbourTotal use) {
    std::lock_guard<std::mutex> lock(cacheLock);
    // The flag and page number are checked besides the generation because SetLastPageData and
    // SetNextPageData change a page number without raising it.
    const bool due =
        which == Neighbour::Last ? lastLoad && lastPage == job.lastPage : nextLoad && nextPage == job.nextPage;
    if (job.generation != generation || !due) {
        return false;
    }
    (which == Neighbour::Last ? lastRecords : nextRecords) = std::move(rows);
    // An empty `total` means that the answer carried none; the stored figure then stays.
    if (total && use != NeighbourTotal::Dropped) {
        totalCount = *total;
        if (use == NeighbourTotal::StoredAndCounted) {
            pageCount = PageCountOf(totalCount);
        }
    }
    prefetchChanged.notify_all();
    return true;
}

// The header declares these instantiations extern and the member definitions are visible only
// here, so a new record type needs a line in both places.
template class MultiPageCache<CustomerManage>;
template class MultiPageCache<CProjectData>;
template class MultiPageCache<CutingLog>;
template class MultiPageCache<UserDraw>;
