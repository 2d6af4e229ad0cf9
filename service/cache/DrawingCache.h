// The drawing design list of the library, paged; its records can be replaced in place after
// an edit.
#pragma once

#include "service/cache/DrawingListCache.h"

#include <string>

class DrawingCache : public DrawingListCache {
public:
    // Replaces the first record of the current page whose urlid is `urlid` (byte for byte);
    // the neighbour pages are not searched, and no match changes nothing.
    void UpdateRecord(const std::string& urlid, const CProjectData& record);
    // The same walk; the match's thumbnail becomes `thumbnail`.
    void UpdateRecordThumbnail(const std::string& urlid, const std::string& thumbnail);

protected:
    PrefetchTask GetPrefetchTask() const override;

private:
    // With cacheLock held: the first record of the current page with that urlid, or null.
    CProjectData* FindOnCurrentPage(const std::string& urlid);
};
