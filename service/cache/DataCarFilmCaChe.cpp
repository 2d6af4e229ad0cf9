/*
 * Serves pages from a list in memory and fills in each record over the network. SetDataList stores
 * the search result; RequestPage copies one slice of it and passes each record to
 * CompleteCarFilmRecord, which sends one request per record. Those requests run after cacheLock is
 * released, so a slow reply does not block other users of the cache.
 */
#include "service/cache/DataCarFilmCaChe.h"

#include "service/LibraryRequests.h"
#include "service/ListThumbnails.h"
#include "service/cache/PrefetchTasks.h"

#include <algorithm>

void CopyCatalogueFields(const CProjectData& from, CProjectData& to) {
    to.typeName = from.typeName;
    to.typeNameEn = from.typeNameEn;
    to.brand = from.brand;
    to.brandEn = from.brandEn;
    to.year = from.year;
    to.carType = from.carType;
    to.carTypeEn = from.carTypeEn;
    to.carSys = from.carSys;
    to.carSysEn = from.carSysEn;
    to.startYear = from.startYear;
    to.endYear = from.endYear;
}

CProjectData CompleteCarFilmRecord(const CProjectData& record) {
    CProjectData completed;
    std::wstring errorText;  // dropped: the page shows the catalogue record instead
    if (!RequestUrlGetInfo(record.pdrawid, completed, errorText, DeferLinkFetch)) {
        // Returns the untouched input, so anything a failed request left in `completed` is lost.
        return record;
    }
    CopyCatalogueFields(record, completed);
    for (CProjectData& further : completed.items) {
        CopyCatalogueFields(record, further);
    }
    return completed;
}

void DataCarFilmCaChe::SetDataList(const Records& items) {
    std::lock_guard<std::mutex> lock(cacheLock);
    completeList = items;
}

DataCarFilmCaChe::Records DataCarFilmCaChe::GetAllData() const {
    std::lock_guard<std::mutex> lock(cacheLock);
    return completeList;
}

bool DataCarFilmCaChe::Refresh(std::wstring&) {
    return RefuseRefresh();
}

// Call without cacheLock held, as it is taken here. `total` is set even when the answer is false,
// while `rows` then stays as it was.
bool DataCarFilmCaChe::RequestPage(const ListQuery&, int page, Records& rows, int& total, std::wstring&) const {
    Records slice;
    {
        std::lock_guard<std::mutex> lock(cacheLock);
        total = static_cast<int>(completeList.size());
        // With 45 records and a pageSize of 20, page 3 starts at 40 and takes the last 5, and page
        // 4 would start at 60 and stays empty. The product is formed in long long because a large
        // page number could overflow an int.
        if (page >= 1 && static_cast<long long>(page - 1) * pageSize < static_cast<long long>(completeList.size())) {
            const auto first = completeList.begin() + static_cast<std::ptrdiff_t>(page - 1) * pageSize;
            const auto end = completeList.end() - first > pageSize ? first + pageSize : completeList.end();
            slice.assign(first, end);
        }
    }
    if (slice.empty()) {
        return false;
    }
    rows.clear();
    for (const CProjectData& record : slice) {
        rows.push_back(CompleteCarFilmRecord(record));
    }
    return true;
}

DataCarFilmCaChe::PrefetchTask DataCarFilmCaChe::GetPrefetchTask() const {
    return TaskFetchCarFilmPages;
}
