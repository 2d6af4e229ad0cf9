// The library's drawing list in one workflow view, paged: the base of the design, review,
// share and test caches, which differ in their prefetch task.
#pragma once

#include "files/records/CProjectData.h"
#include "service/cache/MultiPageCache.h"

class DrawingListCache : public MultiPageCache<CProjectData> {
public:
    // The list parameter is the state filter (-1: every state); it is kept with the search.
    bool LoadFirstPage(std::wstring& errorText, const std::wstring& searchText, int listParameter) override;
    int GetUseStatus() const;
    bool RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                     std::wstring& errorText) const override;
};
