/*
 * Builds engines from small jobs on a 1520 by 15000 mm strip and checks the numbering and sizes
 * they derive, how they rank layouts, and what they report to a caller. Job holds the sheet and
 * parts, Build and Free run the engine's creation and destruction with stdout captured, and Layout
 * makes a solution to hand to UpdateBest. The best and elite layouts are state inside the engine,
 * so the calls within a test depend on those before them.
 */
#include "nesting-engine/layout/NestEngine.h"

#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The outline is centred on (0, 0), so a 10 by 10 part runs from -5 to 5 on both axes. The caller
// owns the returned part; the tests hand it to Job.
nx_part* RectPart(int id, int quantity, double w, double h, int rotation = 0) {
    auto* part = new nx_part;
    part->id = id;
    part->quantity = quantity;
    part->rotation = rotation;
    part->outline = new nx_contour{{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}};
    return part;
}

// The parts are deleted through owned, while parts lists the same pointers in the form Build
// takes. Declare the job before the engine, so that the engine is destroyed first.
struct Job {
    nx_strip_with_hole sheet;
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;

    explicit Job(std::vector<nx_part*> list) {
        sheet.set_size(1520, 15000);
        sheet.set_margins(5, 5, 10, 10);
        for (nx_part* part : list) {
            owned.emplace_back(part);
            parts.push_back(part);
        }
    }
};

// Returns null when the sheet leaves no room. The capture has to be closed before another one
// starts, since gtest allows a single stdout capturer at a time.
std::unique_ptr<NestEngine> Build(const Job& job, int firstGroup, double gap = 2.0) {
    testing::internal::CaptureStdout();
    auto engine = NestEngine::Build(job.sheet, firstGroup, job.parts, gap);
    testing::internal::GetCapturedStdout();
    return engine;
}

// The engine prints while it is destroyed, so the reset has to happen inside the capture. Pass
// printed to get that text.
void Free(std::unique_ptr<NestEngine>& engine, std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    engine.reset();
    const std::string text = testing::internal::GetCapturedStdout();
    if (printed)
        *printed = text;
}

// Starts from an entry for each of the engine's instances, with none placed. The length is in
// units, 1000 to the millimetre, while the engine's bestLength is in millimetres.
Solution Layout(const NestEngine& engine, double value, int64_t length) {
    Solution solution;
    InitSolution(solution, engine.instances);
    solution.value = value;
    solution.length = length;
    return solution;
}

}  // namespace

TEST(NestEngineBuild, TypesInstancesAndJobSizes) {
    // Areas 100, 400, 900 and 1600 mm²; the first two types form the first group.
    Job job({RectPart(1, 1, 10, 10), RectPart(2, 2, 20, 20), RectPart(3, 1, 30, 30), RectPart(5, 3, 40, 40)});
    auto engine = Build(job, 2);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->partTypes.size(), 4u);
    // The first group stays ahead of the rest, and inside each group the larger area comes first:
    // 400 then 100, followed by 1600 then 900.
    const int order[4] = {2, 1, 5, 3};  // client ids in engine order
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(engine->partTypes[k]->clientId, order[k]) << k;
        EXPECT_EQ(engine->partTypes[k]->index, k);
    }
    EXPECT_EQ(engine->partTypeCount, 4u);
    EXPECT_EQ(engine->instanceCount, 7u);
    // This counts copies, not types: one of id 1 and two of id 2.
    EXPECT_EQ(engine->firstGroupCount, 3);
    EXPECT_EQ(engine->gapUnits, 2000);

    // Copies of id 5 get the ids 5 << 16 plus the copy number, after the types before it.
    std::vector<uint32_t> keys;
    for (const PartInstance* instance : engine->instances)
        keys.push_back(instance->instanceKey);
    EXPECT_EQ(keys, (std::vector<uint32_t>{131072, 131073, 65536, 327680, 327681, 327682, 196608}));
    // Instance 3 is the first copy of id 5. Its type key is made from the engine index 2, whereas
    // its instance key is made from the client id.
    EXPECT_EQ(engine->instances[3]->typeKey, (2u << 16) | 0u);

    // Typical size: sqrt((100 + 2*400 + 900 + 3*1600) mm² / 7) in units.
    const int64_t typical = static_cast<int64_t>(std::sqrt(6600e6 / 7));
    // 6600 mm² over 7 copies gives a typical size of 30705 units after truncation; times 5 and
    // then divided by 4 in integers, that is 38381.
    EXPECT_EQ(engine->sheet->sizeUnit, typical * 5 / 4);

    // The inner region starts 5 - 1 and 10 - 1 mm into the sheet.
    EXPECT_EQ(engine->sheetOffsets.at(0), PackedPoint(4000, 9000));
    EXPECT_EQ(engine->referencePoints.at(0), PackedPoint(0, 0));

    std::string printed;
    Free(engine, &printed);
    EXPECT_EQ(printed, "End!\n");
}

TEST(NestEngineBuild, ObstaclesAreNumberedAfterTheTypes) {
    Job job({RectPart(1, 1, 10, 10), RectPart(2, 1, 20, 20)});
    job.sheet.bar_interval = 3000;
    auto engine = Build(job, 0);
    // Bars repeat every 3020 mm, with centres at 3010, 6030, 9050 and 12070 mm; a fifth at 15090
    // mm would lie past the strip's end.
    ASSERT_EQ(engine->occupancy->obstacles.size(), 4u);
    EXPECT_EQ(engine->sheet->bars[0]->index, 2);
    // Unlike the type index, the item index of obstacles starts at 0.
    EXPECT_EQ(engine->occupancy->obstacles[0]->itemIndex, 0);
    EXPECT_EQ(engine->occupancy->obstacles[1]->x, 3000000 + 20000 + 3000000 + 10000);
    EXPECT_TRUE(engine->occupancy->obstacles[0]->IsObstacle());
    EXPECT_EQ(engine->nextInstanceNumber, 4 + 2);
    Free(engine);
}

TEST(NestEngineBest, UpdateBestKeepsOnlyBetterLayouts) {
    Job job({RectPart(1, 2, 10, 10)});
    auto engine = Build(job, 0);
    // False means the layout became the new best; true means it was refused.
    EXPECT_FALSE(engine->UpdateBest(Layout(*engine, 0.5, 100000), false));
    EXPECT_DOUBLE_EQ(engine->bestValue, 0.5);
    EXPECT_DOUBLE_EQ(engine->bestLength, 100);
    EXPECT_EQ(engine->bestLayout.entries.size(), 2u);

    EXPECT_TRUE(engine->UpdateBest(Layout(*engine, 0.5, 100000), false));         // equal
    // A value higher by 1e-7 does not make up for a longer layout, but the same value with a
    // shorter length is taken below.
    EXPECT_TRUE(engine->UpdateBest(Layout(*engine, 0.5 + 1e-7, 100001), false));  // longer
    EXPECT_FALSE(engine->UpdateBest(Layout(*engine, 0.5 + 1e-7, 99999), false));
    EXPECT_DOUBLE_EQ(engine->bestLength, 99.999);
    Free(engine);
}

TEST(NestEngineBest, ElitesStaySortedWorstFirstAndFeedTheSearch) {
    Job job({RectPart(1, 2, 10, 10)});
    auto engine = Build(job, 0);
    engine->CreateElites();
    ASSERT_EQ(engine->elites.size(), 8u);

    Solution target = Layout(*engine, 0.77, 5);
    // All empty: the target stays untouched.
    auto [value, length] = engine->TakeElite(0, target);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(length, kUnsetLength);
    EXPECT_EQ(target.value, 0.77);

    engine->UpdateBest(Layout(*engine, 0.3, 1000), true);
    engine->UpdateBest(Layout(*engine, 0.6, 1000), true);
    engine->UpdateBest(Layout(*engine, 0.4, 1000), true);  // not the best, still an elite
    EXPECT_DOUBLE_EQ(engine->bestValue, 0.6);
    // Empty places sort as the worst, so three layouts fill the last three of the eight places.
    EXPECT_DOUBLE_EQ(engine->elites[5]->value, 0.3);
    EXPECT_DOUBLE_EQ(engine->elites[6]->value, 0.4);
    EXPECT_DOUBLE_EQ(engine->elites[7]->value, 0.6);

    // Index 0 is still empty: the best elite is taken instead; index 6 and past the end as asked.
    EXPECT_DOUBLE_EQ(engine->TakeElite(0, target).first, 0.6);
    EXPECT_DOUBLE_EQ(target.value, 0.6);
    EXPECT_DOUBLE_EQ(engine->TakeElite(6, target).first, 0.4);
    EXPECT_DOUBLE_EQ(engine->TakeElite(100, target).first, 0.6);
    Free(engine);
}

TEST(NestEngineQuery, WritesPlacementsInCallerCoordinates) {
    Job job({RectPart(5, 3, 10, 10, 2)});
    auto engine = Build(job, 0);
    Solution layout = Layout(*engine, 0.25, 40000);
    // Copy 0 at (10000, 20000) in orientation 1; copy 1 at (30000, 5000); copy 2 not placed.
    layout.entries[327680] = SolutionEntry{1, 0, 10000, 20000, 0.0};
    layout.entries[327681] = SolutionEntry{0, 0, 30000, 5000, 0.0};
    engine->UpdateBest(layout, false);

    // The odd starting values show which fields the query leaves alone.
    std::vector<nx_placement> placements(3, nx_placement{0, 0, -7.0, -7.0, -7.0, 9});
    // The last field gives the room in the array, three placements here.
    nx_result result{0, 0, placements.data(), 0.0, 0.0, 3};
    ASSERT_TRUE(engine->QueryInto(result, false));
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.sheets, 1);
    EXPECT_DOUBLE_EQ(result.value, 0.25);
    EXPECT_DOUBLE_EQ(result.length, 40);
    int seen = 0;
    for (const nx_placement& p : placements) {
        // Placements are matched by id, so the test does not depend on their order.
        if (p.id == 327680) {
            EXPECT_EQ(p.slot, 0);
            EXPECT_DOUBLE_EQ(p.x, 10 + 4);  // the inner region starts 4 mm in
            EXPECT_DOUBLE_EQ(p.y, 20 + 9);
            EXPECT_DOUBLE_EQ(p.angle, 1.5707963267948966);
            EXPECT_EQ(p.mirrored, 0);
        } else if (p.id == 327681) {
            EXPECT_DOUBLE_EQ(p.x, 34);
            EXPECT_DOUBLE_EQ(p.angle, 0);
        } else {
            EXPECT_EQ(p.id, 327682u);
            EXPECT_EQ(p.slot, -1);
            EXPECT_EQ(p.x, -7.0);  // untouched
            EXPECT_EQ(p.mirrored, 9);
        }
        ++seen;
    }
    EXPECT_EQ(seen, 3);

    // The same layout again is not better; nothing is written.
    placements[0].id = 0xFFFFFFFFu;
    // The result still carries the value and length from the first call, and the layout has to
    // beat those.
    EXPECT_FALSE(engine->QueryInto(result, false));
    EXPECT_EQ(placements[0].id, 0xFFFFFFFFu);

    // Too small an array is refused rather than overrun.
    nx_result small{0, 0, placements.data(), 0.0, 0.0, 2};
    EXPECT_FALSE(engine->QueryInto(small, false));
    Free(engine);
}

TEST(NestEngineBuild, RefusesASheetWithoutRoom) {
    Job job({RectPart(1, 1, 10, 10)});
    // The two 8000 mm margins together exceed the 15000 mm length.
    job.sheet.set_margins(8000, 8000, 0, 0);
    EXPECT_EQ(Build(job, 0), nullptr);
}

// A tiny part with a gap near the sheet's width: its offset shape is a hundred thousand
// typical sizes across, and its contact regions stay a bounded number of cells.
TEST(NestEngine, TinyPartWithAWideGapBuildsPromptly) {
    auto* circle = new nx_part;
    circle->id = 3;
    circle->quantity = 2;
    // A single point with a radius describes a circle, here 0.003 mm. Half the gap adds 750 mm on
    // every side of it.
    circle->outline = new nx_contour{{{0, 0, false, 0.003}}};
    Job job({circle});
    auto engine = Build(job, 0, 1500.0);
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->partTypes.size(), 1u);
    for (const BoxList& regions : engine->partTypes[0]->contactRegions)
        EXPECT_LE(regions.rows.size(), 512u);
    Free(engine);
}
