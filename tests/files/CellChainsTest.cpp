#include "files/CellChains.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

std::vector<int> ValuesOf(const CellChains& chains, std::uint64_t key) {
    std::vector<int> values;
    chains.ForEach(key, [&](int v) {
        values.push_back(v);
        return true;
    });
    return values;
}

}  // namespace

TEST(CellChains, EachCellGivesItsValuesInFilingOrderThroughGrowth) {
    // Keys that share their low bits, as cell numbers of one row do, across many rehashes.
    CellChains chains;
    std::map<std::uint64_t, std::vector<int>> expected;
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t key = (random() % 3000) << 32;
        chains.Add(key, i);
        expected[key].push_back(i);
    }
    for (const auto& [key, values] : expected)
        ASSERT_EQ(ValuesOf(chains, key), values) << key;
    EXPECT_TRUE(ValuesOf(chains, 1).empty());
    EXPECT_TRUE(ValuesOf(CellChains(), 0).empty());

    // A visit that stops answers false and sees nothing after the value it stopped at.
    const std::uint64_t key = expected.begin()->first;
    int seen = 0;
    EXPECT_FALSE(chains.ForEach(key, [&](int) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(chains.ForEach(key, [](int) { return true; }));
}
