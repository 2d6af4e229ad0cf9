/*
 * Gives the shared paging code what is particular to customers: the request for one page, narrowed
 * by the query's search text, and the task that prefetches further pages.
 */
#include "service/cache/CustomerCache.h"

#include "service/ListRequests.h"
#include "service/cache/PrefetchTasks.h"

bool CustomerCache::Refresh(std::wstring&) {
    return RefuseRefresh();
}

bool CustomerCache::RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                                std::wstring& errorText) const {
    return RequestCustomerList(page, pageSize, rows, errorText, total, query.searchText);
}

CustomerCache::PrefetchTask CustomerCache::GetPrefetchTask() const {
    return TaskFetchCustomerPages;
}
