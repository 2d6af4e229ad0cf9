/*
 * Plugs the favourites request and its prefetch task into AccountListCache.
 */
#include "service/cache/UserLoveDrawCaChe.h"

#include "service/ListRequests.h"
#include "service/cache/PrefetchTasks.h"

bool UserLoveDrawCaChe::RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                                    std::wstring& errorText) const {
    // The account is the query's user id; the error text goes before the total here.
    return RequestDrawFavouriteList(page, pageSize, query.filter.userId, rows, errorText, total, query.searchText);
}

UserLoveDrawCaChe::PrefetchTask UserLoveDrawCaChe::GetPrefetchTask() const {
    return TaskFetchFavouritePages;
}
