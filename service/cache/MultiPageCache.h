// A server list shown page by page: the current page of records and, fetched ahead in the
// background, the page before it and the page after it. The first page of a search and a
// jump to a distant page are fetched at once, on the calling thread; a step to a neighbour
// turns the three buffers and queues a prefetch of the new neighbour on the thread pool.
//
// Thread rule: `cacheLock` guards every member, those of the subclasses included. It is
// held only to read or write members: never across a list request, a wait or a call into
// the pool. A slot copies out what its request needs, requests without the lock, and
// stores the answer under the lock again, only while what it read still holds (else it
// starts over: a step when another slot has moved the window meanwhile, a jump or a
// refresh when a new search has begun). Every slot that moves the page window raises
// `generation`; a prefetch stores a page only while the generation, the page number and the
// due flag it was queued with still hold, so a late answer never lands in a newer window.
//
// Lifetime: a cache must outlive every prefetch queued for it; the pool is stopped and
// joined before the cache goes (AppGlobalData::ReleaseThreadPool).
#pragma once

#include "files/records/CProjectData.h"
#include "foundation/threads/CThreadPool.h"
#include "service/CustomerManage.h"
#include "service/CutingLog.h"
#include "service/UserDraw.h"
#include "service/cache/ListQuery.h"
#include "service/cache/PrefetchJob.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What a prefetch does with the record total that its answers report.
enum class NeighbourTotal {
    Dropped,           // not kept
    Stored,            // kept as the cache's total
    StoredAndCounted,  // kept, and the page count recomputed from it
};

template <class T> class MultiPageCache {
public:
    using Records = std::vector<T>;
    // A prefetch task: first the cache (as its MultiPageCache<T>*), second a PrefetchJob
    // that the task takes over and frees.
    using PrefetchTask = int (*)(WPARAM cache, LPARAM job);

    static constexpr int pageSize = 20;  // records per page
    // How long a step waits for the prefetch of the neighbour it moves onto before it
    // fetches that page itself.
    static constexpr std::chrono::milliseconds kNeighbourWait{5000};

    MultiPageCache() = default;
    virtual ~MultiPageCache() = default;
    MultiPageCache(const MultiPageCache&) = delete;
    MultiPageCache& operator=(const MultiPageCache&) = delete;

    // Starts a new search and fetches page 1; the list parameter is the drawing lists'
    // state filter and ignored by the others. A failed request changes nothing.
    virtual bool LoadFirstPage(std::wstring& errorText, const std::wstring& searchText, int listParameter);
    // Makes page `page` the current one. A number outside 1 .. page count is refused with
    // "MainWndDesignEnterCorrectPageNumber" and changes nothing; a neighbour comes from its
    // buffer (after waiting for a running prefetch, else fetched here), any other page is
    // fetched at once. A failed request changes nothing.
    virtual bool GoToPage(int page, std::wstring& errorText);
    // Fetches the current page again; when the list has shrunk below it, its new last page.
    // A cache that no search has loaded yet has nothing to fetch again: true, no request.
    virtual bool Refresh(std::wstring& errorText);

    bool PrevPage(std::wstring& errorText);
    bool NextPage(std::wstring& errorText);
    void CalcPageCount();
    // Not owned; null: nothing is prefetched.
    void SetThreadPool(CThreadPool* pool);

    void GetCurPageData(int& page, Records& records) const;
    void GetLastPageData(int& page, Records& records) const;
    void GetNextPageData(int& page, Records& records) const;
    // Replaces the current page's number and records (edits written back in place); the
    // neighbours and the prefetch state stay.
    void SetCurPageData(int page, const Records& records);
    // Replace a neighbour buffer; the due flags stay.
    void SetLastPageData(int page, const Records& records);
    void SetNextPageData(int page, const Records& records);
    // Applies `edit` to every record held, the current page's and the neighbours' (a
    // thumbnail that arrived after its page, so that the page shown again has it).
    void EditRecords(const std::function<void(T&)>& edit);
    bool IsLoadLastPage() const;
    bool IsLoadNextPage() const;
    int GetTotalPageNum() const;
    int GetTotalCount() const;
    // Whether a search has loaded the list; before that the page, its count and the total are
    // the starting values, which stand for no list at all.
    bool IsLoaded() const;
    // Whether the prefetch of the current page window is queued or running.
    bool IsPrefetchRunning() const;

    // ---- used by the prefetch tasks ----

    // The class's list request for one page. Runs without the lock; reads no member, but
    // for the list a subclass holds itself, which it copies out under the lock.
    // `total` is written only when the answer carries one.
    virtual bool RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                             std::wstring& errorText) const = 0;
    bool IsCurrentGeneration(std::uint64_t jobGeneration) const;
    // Store a fetched neighbour while the job's generation, page number and due flag hold;
    // false (and nothing stored) otherwise.
    bool StoreLastPage(const PrefetchJob& job, Records rows, std::optional<int> total, NeighbourTotal use);
    bool StoreNextPage(const PrefetchJob& job, Records rows, std::optional<int> total, NeighbourTotal use);
    // The prefetch of that generation has ended, with or without pages.
    void EndPrefetch(std::uint64_t jobGeneration);

protected:
    virtual PrefetchTask GetPrefetchTask() const = 0;
    // The refusal of the caches whose list is not reloaded in place: false, text untouched.
    static bool RefuseRefresh() { return false; }
    // LoadFirstPage with the drawing lists' state filter (none: the filter stays).
    bool LoadFirstPageWith(std::wstring& errorText, const std::wstring& searchText, std::optional<int> useStatus);

    // The records of the current page, for edits in place; with cacheLock held.
    Records& CurrentPageRecords() { return curRecords; }

    mutable std::mutex cacheLock;
    ListFilter filter;  // guarded by cacheLock; what the subclass's list request filters by

private:
    enum class Neighbour { Last, Next };

    // A prefetch to queue once the lock is released.
    struct PendingPrefetch {
        CThreadPool* pool = nullptr;
        std::unique_ptr<PrefetchJob> job;
    };

    // The members below are guarded by cacheLock; the helpers run with it held.
    ListQuery CurrentQuery() const;
    int PageCountOf(int total) const;
    // Raises the generation; with `queue`, makes the job of the prefetch of the due pages.
    PendingPrefetch NewGeneration(bool queue);
    // Without the lock.
    void Queue(PendingPrefetch prefetch);
    bool StoreNeighbour(Neighbour which, const PrefetchJob& job, Records rows, std::optional<int> total,
                        NeighbourTotal use);

    int pageCount = 1;
    int totalCount = 1;  // records of the whole list, as the service last reported
    int curPage = 1;
    bool loaded = false;  // a first page has been loaded
    Records curRecords;
    bool lastLoad = false;  // the previous page is due to be prefetched
    int lastPage = 1;
    Records lastRecords;
    bool nextLoad = false;  // the next page is due to be prefetched
    int nextPage = 1;
    Records nextRecords;
    std::wstring findText;  // search text of the last LoadFirstPage; every request sends it
    CThreadPool* threadPool = nullptr;
    std::uint64_t generation = 0;
    bool prefetchRunning = false;             // a prefetch of this generation is queued or running
    std::condition_variable prefetchChanged;  // with cacheLock: a neighbour stored, a prefetch ended
};

extern template class MultiPageCache<CustomerManage>;
extern template class MultiPageCache<CProjectData>;
extern template class MultiPageCache<CutingLog>;
extern template class MultiPageCache<UserDraw>;
