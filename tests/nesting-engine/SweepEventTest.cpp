/*
 * Checks the order in which sweep events at the same offset are handled. Events sit in a pool and
 * name their partner by pool index, so the test sorts pointers and leaves the pool itself in
 * place.
 */
#include "nesting-engine/search/SweepEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(SweepEvent, EqualOffsetsOpenEveryIntervalBeforeClosingIt) {
    // Pool order is the order of making; the sort must not depend on it beyond ties.
    std::vector<SweepEvent> pool = {
        {5, kEnter, 0, SweepEvent::kNotActive, 1, nullptr, false},  // 0: opens at 5
        {9, kLeave, 0, SweepEvent::kNotActive, 0, nullptr, false},
        {2, kEnter, 1, SweepEvent::kNotActive, 3, nullptr, false},  // 2: closes at 5
        {5, kLeave, 1, SweepEvent::kNotActive, 2, nullptr, false},
        {5, kEnter, 2, SweepEvent::kNotActive, 5, nullptr, true},  // 4: empty at 5
        {5, kLeave, 2, SweepEvent::kNotActive, 4, nullptr, true},
        {5, kStripEnd, SweepEvent::kStripInterval, SweepEvent::kNotActive, -1, nullptr, false},
        {5, kStripStart, SweepEvent::kStripInterval, SweepEvent::kNotActive, -1, nullptr, false},
        {0, kStripEnd, SweepEvent::kStripInterval, SweepEvent::kNotActive, -1, nullptr, false},
    };
    std::vector<SweepEvent*> order;
    for (SweepEvent& event : pool)
        order.push_back(&event);
    // Starting from the reverse order shows that the result comes from SweepBefore and not from
    // the pool.
    std::reverse(order.begin(), order.end());
    std::sort(order.begin(), order.end(), SweepBefore);
    // At offset 5 the order is strip start, the closing of 2 to 5, the empty interval's opening
    // and closing, the opening of 5 to 9, strip end.
    std::vector<SweepEvent*> expected = {&pool[8], &pool[2], &pool[7], &pool[3], &pool[4],
                                         &pool[5], &pool[0], &pool[6], &pool[1]};
    EXPECT_EQ(order, expected);
}
