#include "nesting-engine/layout/IntervalList.h"

#include <algorithm>
#include <limits>

IntervalList::IntervalList(size_t capacity) {
    raw.reserve(capacity);
    merged.reserve(capacity);
}

void IntervalList::Merge(int64_t lowEnd, int64_t highLimit) {
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
    std::sort(raw.begin(), raw.end());
    merged.clear();
    merged.emplace_back(kLowest, lowEnd);
    for (const Interval& interval : raw) {
        if (merged.back().second < interval.first)
            merged.push_back(interval);
        else if (interval.second > merged.back().second)
            merged.back().second = interval.second;
    }
    if (merged.back().second > highLimit)
        merged.back().second = kHighest;
    else
        merged.emplace_back(highLimit, kHighest);
}
