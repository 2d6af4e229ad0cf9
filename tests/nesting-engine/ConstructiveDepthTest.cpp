/*
 * Pins the constructive depth at both edges of each instance count band, where a wrong comparison
 * would show.
 */
#include "nesting-engine/layout/ConstructiveDepth.h"

#include <gtest/gtest.h>

TEST(ConstructiveDepth, ByInstanceCountBand) {
    // Depth drops where a band begins: 30 gives 30 / 2 = 15, but 31 gives 31 / 3 = 10.
    const std::pair<int, int> cases[] = {
        {0, 1},   {1, 1},   {20, 20}, {21, 10}, {25, 12}, {30, 15}, {31, 10}, {40, 13},
        {41, 8},  {50, 10}, {51, 5},  {60, 6},  {61, 3},  {80, 4},  {81, 3},  {100, 4},
        {101, 3}, {150, 5}, {151, 3}, {200, 4}, {201, 2}, {500, 5}, {501, 2}, {100000, 2},
    };
    for (auto [n, depth] : cases)
        EXPECT_EQ(ConstructiveDepth(n), depth) << n;
}
