/*
 * Plugs the saved-drawings request and its prefetch task into AccountListCache.
 */
#include "service/cache/ProjUserDrawCaChe.h"

#include "service/ListRequests.h"
#include "service/cache/PrefetchTasks.h"

bool ProjUserDrawCaChe::RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                                    std::wstring& errorText) const {
    // The account is the query's user id; the error text goes before the total here.
    return RequestUserDrawList(page, pageSize, query.filter.userId, rows, errorText, total, query.searchText);
}

ProjUserDrawCaChe::PrefetchTask ProjUserDrawCaChe::GetPrefetchTask() const {
    return TaskFetchUserDrawPages;
}
