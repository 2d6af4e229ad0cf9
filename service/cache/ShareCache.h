// The library's drawing list in its share view, paged.
#pragma once

#include "service/cache/DrawingListCache.h"

class ShareCache : public DrawingListCache {
protected:
    PrefetchTask GetPrefetchTask() const override;
};
