// The car-film page's list, paged: it pages over a complete list held here (the result of a
// catalogue search) instead of a server list, and completes each record of a page with the
// drawing-info request, since the catalogue's records carry names and ids but no files or
// picture. Paging, waits, generations and prefetches are those of every MultiPageCache.
//
// Thread rule: cacheLock also guards the complete list. A page is copied out of it under the
// lock and completed without it.
#pragma once

#include "files/records/CProjectData.h"
#include "service/cache/MultiPageCache.h"

class DataCarFilmCaChe : public MultiPageCache<CProjectData> {
public:
    // Replaces the complete list; the page calls it before it queues the find task.
    void SetDataList(const Records& items);
    // A copy of the complete list.
    Records GetAllData() const;
    // The list is not reloaded in place: false, and the text stays.
    bool Refresh(std::wstring& errorText) override;

    // Page `page` of the complete list, every record completed; false (no text) when the
    // page holds no record. `total` becomes the size of the complete list. Takes cacheLock
    // only to copy the page out.
    bool RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                     std::wstring& errorText) const override;

protected:
    PrefetchTask GetPrefetchTask() const override;

private:
    Records completeList;  // guarded by cacheLock
};

// The drawing-info record of the catalogue record's "pdrawid", carrying the catalogue's
// names and years (in its further files too), its thumbnails' links unfetched; the catalogue
// record itself when the request fails.
CProjectData CompleteCarFilmRecord(const CProjectData& record);

// The fields a record takes from the catalogue record: type, brand, series, model and their
// English names, and the years (not the sub-model names).
void CopyCatalogueFields(const CProjectData& from, CProjectData& to);
