#include "nesting-engine/layout/ColumnIndex.h"

#include "tests/nesting-engine/LayoutTestJob.h"

#include <gtest/gtest.h>

#include <map>

using namespace layouttest;

// Every indexed copy whose box reaches into the asked range is visited, each once, and no copy
// further than a column from it; copies wider than a column and ranges before the origin too.
TEST(ColumnIndex, VisitsEachCopyNearTheRangeOnce) {
    Job job({RectPart(1, 30, 40, 20), RectPart(2, 6, 260, 20)}, 1000, 20000);
    ASSERT_NE(job.engine, nullptr);
    const int64_t width = 100000;
    ColumnIndex index;
    index.Reset(50000, width);
    int k = 0;
    for (PartInstance* instance : job.engine->instances) {
        instance->MoveTo(instance->Orientation(), 37000 * k, 0);
        index.Add(instance);
        ++k;
    }
    EXPECT_EQ(index.Size(), job.engine->instances.size());
    for (const auto& [x0, x1] : std::vector<std::pair<int64_t, int64_t>>{
             {-90000, -10000}, {0, 0}, {120000, 180000}, {333000, 900000}, {1500000, 1500001}, {0, 5000000}}) {
        std::map<const PartInstance*, int> visits;
        index.ForEachNear(x0, x1, [&](PartInstance* g) { ++visits[g]; });
        for (const PartInstance* g : job.engine->instances) {
            const bool reaches = g->x0 <= x1 && g->x1 >= x0;
            if (reaches) {
                EXPECT_EQ(visits[g], 1) << x0 << " " << x1 << ": " << g->x0;
            } else if (visits.count(g) != 0) {
                EXPECT_TRUE(visits[g] == 1 && g->x0 < x1 + 2 * width && g->x1 > x0 - 2 * width) << g->x0;
            }
        }
    }
    index.Reset(0, width);
    int visited = 0;
    index.ForEachNear(0, 5000000, [&](PartInstance*) { ++visited; });
    EXPECT_EQ(visited, 0);
    EXPECT_EQ(index.Size(), 0u);
}
