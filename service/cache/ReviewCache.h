// The library's drawing list in its review view, paged.
#pragma once

#include "service/cache/DrawingListCache.h"

class ReviewCache : public DrawingListCache {
protected:
    PrefetchTask GetPrefetchTask() const override;
};
