/*
 * Plugs the cutting-log request and its prefetch task into AccountListCache, the account coming
 * from the query's filter.
 */
#include "service/cache/ProjCutingLogCaChe.h"

#include "service/ListRequests.h"
#include "service/cache/PrefetchTasks.h"

bool ProjCutingLogCaChe::Refresh(std::wstring&) {
    return RefuseRefresh();
}

bool ProjCutingLogCaChe::RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                                     std::wstring& errorText) const {
    // The request takes the error text before the total, the reverse of this method's own order.
    return RequestCutList(page, pageSize, query.filter.userId, rows, errorText, total, query.searchText);
}

ProjCutingLogCaChe::PrefetchTask ProjCutingLogCaChe::GetPrefetchTask() const {
    return TaskFetchCuttingLogPages;
}
