#include "nesting-engine/layout/Placement.h"

#include "tests/nesting-engine/LayoutTestJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace layouttest;

namespace {

OrderState IdentityOrder(const LayoutBuilder& builder) {
    OrderState state;
    state.order.resize(builder.instances.size());
    std::iota(state.order.begin(), state.order.end(), 0);
    return state;
}

}  // namespace

// The first part on an empty sheet lies at the left edge, at the bottom on equal score.
TEST(FindBestPosition, FirstPartOnAnEmptySheetAtTheLeftEdge) {
    Job job({RectPart(1, 1, 100, 50)}, 1000, 5000);
    ASSERT_NE(job.engine, nullptr);
    LayoutBuilder builder(*job.generator, *job.engine->occupancy, *job.engine, 0, 1);
    PartInstance& part = *builder.instances[0];
    ASSERT_TRUE(FindBestPosition(builder, part));
    part.MoveTo(builder.bestOrientation, builder.bestX, builder.bestY);
    EXPECT_EQ(part.x0, builder.sheetX0);
    EXPECT_EQ(part.y0, builder.sheetY0);
    EXPECT_GT(builder.bestScore, 0.0);
}

TEST(FindBestPosition, TooLargeInEveryOrientationLeavesTheMemoAlone) {
    Job job({RectPart(1, 1, 1200, 1200, 2), RectPart(2, 1, 100, 50)}, 1000, 5000);
    ASSERT_NE(job.engine, nullptr);
    LayoutBuilder builder(*job.generator, *job.engine->occupancy, *job.engine, 0, 2);
    PartInstance* large = nullptr;
    for (PartInstance* instance : builder.instances)
        if (instance->type->clientId == 1)
            large = instance;
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(FindBestPosition(builder, *large));
    for (const auto& memo : builder.columnMemo)
        EXPECT_TRUE(std::all_of(memo.begin(), memo.end(), [](int64_t v) { return v == 0; }));

    OrderState state = IdentityOrder(builder);
    PlaceOrder(builder, state, 0);
    EXPECT_EQ(state.placedCount, 1);
    EXPECT_EQ(builder.instances[static_cast<size_t>(state.order.back())], large);
    EXPECT_EQ(large->sheetIndex, -1);
    const double smallArea = ReferenceArea(*builder.instances[static_cast<size_t>(state.order.front())]->type);
    EXPECT_DOUBLE_EQ(state.value, smallArea / static_cast<double>(job.engine->sheet->usableArea));
}

// A strip taller than the roll is wide fits only turned, although orientation 0 comes first.
TEST(FindBestPosition, PartThatFitsOnlyTurnedIsTurned) {
    Job job({RectPart(1, 1, 60, 1200, 2)}, 1000, 5000);
    ASSERT_NE(job.engine, nullptr);
    LayoutBuilder builder(*job.generator, *job.engine->occupancy, *job.engine, 0, 1);
    PartInstance& part = *builder.instances[0];
    ASSERT_EQ(part.type->orientations.front(), 0);
    ASSERT_TRUE(FindBestPosition(builder, part));
    EXPECT_EQ(builder.bestOrientation % 2, 1);
    EXPECT_EQ(part.Orientation(), 0);  // handed back as it came
}

// A whole layout of a job of rectangles and an L with a hole: sound, every part placed, the
// order a permutation led by the prefix, the value the placed area over the usable area.
TEST(PlaceOrder, PrefixThenGreedyGivesASoundLayout) {
    std::vector<nx_part*> parts;
    for (int k = 0; k < 10; ++k)
        parts.push_back(RectPart(k + 1, 1, 80 + 25 * k, 60 + 17 * (k % 4), k % 3));
    parts.push_back(LPart(20, 2));
    Job job(parts, 1520, 15000);
    ASSERT_NE(job.engine, nullptr);
    for (unsigned prefix : {0u, 3u}) {
        LayoutBuilder builder(*job.generator, *job.engine->occupancy, *job.engine, 0,
                              static_cast<int32_t>(job.engine->instances.size()));
        OrderState state = IdentityOrder(builder);
        std::reverse(state.order.begin(), state.order.end());
        const std::vector<int32_t> given = state.order;
        PlaceOrder(builder, state, prefix);

        EXPECT_EQ(state.placedCount, 12) << prefix;
        std::vector<int32_t> sorted = state.order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int32_t> all(builder.instances.size());
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(sorted, all);
        for (unsigned k = 0; k < prefix; ++k)
            EXPECT_EQ(state.order[k], given[k]);
        EXPECT_EQ(builder.placed.front(), builder.instances[static_cast<size_t>(state.order.front())]);
        ExpectSoundLayout(builder);

        double area = 0.0;
        int64_t length = 0;
        for (const PartInstance* instance : builder.instances) {
            area += ReferenceArea(*instance->type);
            length = std::max(length, instance->x1);
        }
        EXPECT_DOUBLE_EQ(state.value, area / static_cast<double>(job.engine->sheet->usableArea));
        EXPECT_EQ(state.length, length);
        EXPECT_LT(state.length, 3000000) << "twelve small parts need far less than 3 m of roll";
    }
}

// A second copy of a type starts its sweep where the first one's sweep found room, so copies
// never land left of the column their predecessor stopped at.
TEST(PlaceOrder, CopiesOfATypeSweepOnFromTheRememberedColumn) {
    Job job({RectPart(1, 40, 300, 400)}, 1000, 8000);
    ASSERT_NE(job.engine, nullptr);
    LayoutBuilder builder(*job.generator, *job.engine->occupancy, *job.engine, 0, 40);
    OrderState state = IdentityOrder(builder);
    PlaceOrder(builder, state, 40);
    EXPECT_EQ(state.placedCount, 40);
    ExpectSoundLayout(builder);
    // Two rows of parts 300 (plus gap) long across a 1000 wide roll: 20 columns, 0.3 m each.
    EXPECT_LE(state.length, 20 * 303000);
    for (size_t k = 1; k < builder.placed.size(); ++k)
        EXPECT_GE(builder.placed[k]->x0 + job.engine->sheet->sweepStep, builder.placed[k - 1]->x0 - 1) << k;
}

// The first group stays where the engine's best layout put it and the rest is placed around it.
TEST(PlaceOrder, FirstGroupFromTheBestLayoutIsANeighbour) {
    Job job({RectPart(1, 1, 200, 100), RectPart(2, 6, 150, 120)}, 1000, 5000, 1);
    ASSERT_NE(job.engine, nullptr);
    NestEngine& engine = *job.engine;
    const PartInstance& first = *engine.instances[0];
    ASSERT_EQ(first.type->clientId, 1);
    Solution best;
    InitSolution(best, engine.instances);
    SolutionEntry& entry = best.entries[first.instanceKey];
    entry.sheetIndex = engine.occupancy->sheetIndex;
    entry.x = static_cast<int32_t>(-first.type->variants[0]->outline.minX);
    entry.y = 500000;
    best.value = 0.01;
    best.length = 300000;
    ASSERT_FALSE(engine.UpdateBest(best, false));

    const int32_t count = static_cast<int32_t>(engine.instances.size());
    LayoutBuilder builder(*job.generator, *engine.occupancy, engine, 1, count);
    OrderState state = IdentityOrder(builder);
    PlaceOrder(builder, state, 0);
    EXPECT_EQ(state.placedCount, count);
    ASSERT_FALSE(builder.placed.empty());
    EXPECT_EQ(builder.placed.front(), builder.instances[0]);
    EXPECT_EQ(builder.instances[0]->x, entry.x);
    EXPECT_EQ(builder.instances[0]->y, 500000);
    EXPECT_EQ(builder.instances[0]->x0, 0);
    EXPECT_EQ(state.order.front(), 0);
    ExpectSoundLayout(builder);
}

namespace {

struct PlacedCopy {
    int32_t index;
    int orientation;
    int32_t x;
    int32_t y;
    bool operator==(const PlacedCopy&) const = default;
};

std::vector<PlacedCopy> Layout(const LayoutBuilder& builder, const OrderState& state) {
    std::vector<PlacedCopy> copies;
    for (int32_t index : state.order) {
        const PartInstance& instance = *builder.instances[static_cast<size_t>(index)];
        if (instance.sheetIndex != -1)
            copies.push_back({index, instance.Orientation(), instance.x, instance.y});
    }
    return copies;
}

}  // namespace

// A sweep kept from an earlier step gives what sweeping again would: the same layout, copy by
// copy, on jobs of many small copies (kept sweeps used most), mixed shapes and turns, and a
// first group placed before the rest.
TEST(PlaceOrder, KeptSweepsGiveTheLayoutOfFreshOnes) {
    struct Case {
        const char* name;
        std::function<std::vector<nx_part*>()> parts;
        double width;
        int firstGroup;
    };
    const Case cases[] = {
        {"rectangles of six sizes, turned",
         [] {
             std::vector<nx_part*> parts;
             for (int k = 0; k < 6; ++k)
                 parts.push_back(RectPart(k + 1, 30, 20 + 7 * k, 15 + 5 * (k % 3), 2));
             return parts;
         },
         300, 0},
        {"an L with a hole among rectangles",
         [] {
             return std::vector<nx_part*>{LPart(1, 8), RectPart(2, 20, 50, 30, 1), RectPart(3, 25, 35, 35)};
         },
         700, 0},
        {"after a first group",
         [] {
             return std::vector<nx_part*>{RectPart(1, 4, 120, 90, 2), RectPart(2, 40, 30, 20, 2)};
         },
         400, 1},
    };
    for (const Case& c : cases) {
        Job job(c.parts(), c.width, 20000, c.firstGroup);
        ASSERT_NE(job.engine, nullptr) << c.name;
        const int32_t count = static_cast<int32_t>(job.engine->instances.size());
        const int32_t start = job.engine->firstGroupCount;
        if (start > 0) {
            LayoutBuilder first(*job.generator, *job.engine->occupancy, *job.engine, 0, start);
            OrderState state = IdentityOrder(first);
            PlaceOrder(first, state, 0);
            Solution best;
            InitSolution(best, job.engine->instances);
            best.CaptureFrom(first.instances);
            best.value = state.value;
            best.length = state.length;
            job.engine->UpdateBest(best, false);
        }
        std::vector<PlacedCopy> layouts[2];
        for (bool reuse : {true, false}) {
            LayoutBuilder builder(*job.generator, *job.engine->occupancy, *job.engine, start, count);
            builder.reuseSweeps = reuse;
            OrderState state = IdentityOrder(builder);
            PlaceOrder(builder, state, 2);
            EXPECT_EQ(state.placedCount, count) << c.name;
            ExpectSoundLayout(builder);
            layouts[reuse ? 0 : 1] = Layout(builder, state);
        }
        EXPECT_EQ(layouts[0], layouts[1]) << c.name;
    }
}
