// Raw intervals of blocked moves and their merged blocks; both lists grow as needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct IntervalList {
    using Interval = std::pair<int64_t, int64_t>;  // lo, hi

    std::vector<Interval> raw;
    std::vector<Interval> merged;

    explicit IntervalList(size_t capacity);
    void Clear() { raw.clear(); }
    void Add(int64_t lo, int64_t hi) { raw.emplace_back(lo, hi); }

    // Sorts the raw intervals and merges them into blocks, the first block running from the
    // smallest int64 to lowEnd and the last reaching the largest int64 from highLimit or beyond.
    void Merge(int64_t lowEnd, int64_t highLimit);
};
