/*
 * Ties the paging of the base cache to the drawing-list request, with the state filter travelling
 * inside the query.
 */
#include "service/cache/DrawingListCache.h"

#include "service/ListRequests.h"

bool DrawingListCache::LoadFirstPage(std::wstring& errorText, const std::wstring& searchText, int listParameter) {
    return LoadFirstPageWith(errorText, searchText, listParameter);
}

int DrawingListCache::GetUseStatus() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return filter.useStatus;
}

// State and text come from `query`, not from the members, so no lock is taken here.
bool DrawingListCache::RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                                   std::wstring& errorText) const {
    return RequestDrawList(page, pageSize, query.filter.useStatus, rows, errorText, total, query.searchText);
}
