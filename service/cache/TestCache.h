// The library's drawing list in its test view, paged.
#pragma once

#include "service/cache/DrawingListCache.h"

class TestCache : public DrawingListCache {
protected:
    PrefetchTask GetPrefetchTask() const override;
};
