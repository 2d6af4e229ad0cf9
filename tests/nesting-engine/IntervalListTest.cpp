/*
 * Feeds raw intervals to an IntervalList and compares the merged blocks with the expected ones.
 * The result is ordered and starts with a block up to lowEnd and ends with one from highLimit,
 * even when nothing was added.
 */
#include "nesting-engine/layout/IntervalList.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();

using Blocks = std::vector<IntervalList::Interval>;

Blocks Merged(std::vector<IntervalList::Interval> raw, int64_t lowEnd, int64_t highLimit) {
    // Four intervals in the last case exceed this starting room of 2.
    IntervalList list(2);
    for (const auto& [lo, hi] : raw)
        list.Add(lo, hi);
    list.Merge(lowEnd, highLimit);
    return list.merged;
}

}  // namespace

TEST(IntervalListMerge, BlocksFromRawIntervals) {
    struct Case {
        const char* name;
        std::vector<IntervalList::Interval> raw;
        int64_t lowEnd, highLimit;
        Blocks blocks;
    };
    // Sharing an end is enough to join: 3 to 5 and 5 to 9 give 3 to 9. An interval inside a block
    // must not shorten it: after -20 to 4 the low block ends at 4, and 2 to 3 leaves it there.
    const Case cases[] = {
        {"empty", {}, -10, 100, {{kLowest, -10}, {100, kHighest}}},
        {"touching intervals join", {{5, 9}, {3, 5}}, -10, 100, {{kLowest, -10}, {3, 9}, {100, kHighest}}},
        {"joins the low block", {{-20, 4}, {2, 3}}, -10, 100, {{kLowest, 4}, {100, kHighest}}},
        {"reaches past the high limit", {{50, 150}}, 0, 100, {{kLowest, 0}, {50, kHighest}}},
        {"more than the starting room",
         {{1, 2}, {4, 5}, {7, 8}, {10, 11}},
         0,
         100,
         {{kLowest, 0}, {1, 2}, {4, 5}, {7, 8}, {10, 11}, {100, kHighest}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Merged(c.raw, c.lowEnd, c.highLimit), c.blocks) << c.name;
}
