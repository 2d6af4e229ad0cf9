#include "nesting-engine/layout/NestEngine.h"

#include "nesting-engine/layout/Placement.h"
#include "tests/nesting-engine/LayoutTestJob.h"
#include "tests/nesting-engine/NfpTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

using namespace layouttest;

namespace {

constexpr int64_t kMm = 1000;

// Gives the engine the job's no-fit polygons and the run's second set of instances.
void PrepareForCompaction(Job& job) {
    NestEngine& engine = *job.engine;
    engine.nfpGenerator = std::move(job.generator);
    for (const PartInstance* instance : engine.instances)
        engine.compactionInstances.push_back(
            std::make_unique<PartInstance>(instance->type, static_cast<int>(instance->typeKey & 0xFFFF)));
}

// Places an instance in orientation code with its bounding box's lower-left corner at (x0, y0).
void Put(Solution& layout, const PartInstance& instance, int code, int64_t x0, int64_t y0) {
    PartInstance probe(instance.type, 0);
    probe.SetOrientation(code);
    SolutionEntry& entry = layout.entries[instance.instanceKey];
    entry.orientation = static_cast<uint32_t>(code);
    entry.sheetIndex = 0;
    entry.x = static_cast<int32_t>(x0 - (probe.x0 - probe.x));
    entry.y = static_cast<int32_t>(y0 - (probe.y0 - probe.y));
    entry.angle = instance.baseAngle;
}

// Fresh instances standing where the best layout puts them, by instance key.
struct Placed {
    std::vector<std::unique_ptr<PartInstance>> owned;
    std::vector<PartInstance*> list;
    std::map<uint32_t, PartInstance*> byKey;

    Placed(const NestEngine& engine, const Solution& layout) {
        for (const PartInstance* instance : engine.instances) {
            owned.push_back(
                std::make_unique<PartInstance>(instance->type, static_cast<int>(instance->typeKey & 0xFFFF)));
            list.push_back(owned.back().get());
            byKey[instance->instanceKey] = owned.back().get();
        }
        layout.ApplyTo(list);
    }
};

double Overlap(const PartInstance& a, const PartInstance& b) {
    return nfptest::OverlapArea(*a.type->variants[a.Orientation()], *b.type->variants[b.Orientation()],
                                int64_t(b.x) - a.x, int64_t(b.y) - a.y);
}

std::vector<nx_part*> MixedParts() {
    return {RectPart(1, 2, 400, 300, 2), RectPart(2, 2, 250, 250, 2), RectPart(3, 3, 180, 90, 2), LPart(4, 2)};
}

}  // namespace

// A layout with every part far from its neighbours settles down and left, without overlaps, and
// the query reports the length the compacted parts really use.
TEST(FinalCompact, LooseLayoutSettlesDownAndLeftAndReportsItsTrueLength) {
    Job job(MixedParts(), 1520, 15000);
    ASSERT_NE(job.engine, nullptr);
    NestEngine& engine = *job.engine;
    PrepareForCompaction(job);

    Solution loose;
    InitSolution(loose, engine.instances);
    for (size_t i = 0; i < engine.instances.size(); ++i) {
        const PartInstance& instance = *engine.instances[i];
        const auto& codes = instance.type->orientations;
        Put(loose, instance, codes[i % codes.size()], int64_t(200 + 800 * (i / 2)) * kMm,
            int64_t(150 + 650 * (i % 2)) * kMm);
    }
    // Stale measures: the compaction must not pass them on.
    loose.value = 0.05;
    loose.length = 14000 * kMm;
    engine.UpdateBest(loose, false);
    const Placed before(engine, loose);

    std::vector<nx_placement> placements(engine.instances.size());
    nx_result result{0, 0, placements.data(), 0.0, 10000000.0, static_cast<int32_t>(placements.size())};
    ASSERT_TRUE(engine.QueryInto(result, true));

    const Placed after(engine, engine.bestLayout);
    const Box& inner = engine.sheet->innerBox;
    int64_t length = 0, looseLength = 0;
    double area = 0.0;
    int64_t travelled = 0;
    for (const auto& [key, p] : after.byKey) {
        const PartInstance& q = *before.byKey.at(key);
        ASSERT_EQ(p->sheetIndex, 0) << key;
        EXPECT_EQ(p->Orientation(), q.Orientation()) << key;
        EXPECT_LE(p->y0, q.y0) << key;
        EXPECT_LE(p->x0, q.x0) << key;
        EXPECT_GE(p->x0, inner.x0) << key;
        EXPECT_GE(p->y0, inner.y0) << key;
        travelled += (q.x0 - p->x0) + (q.y0 - p->y0);
        length = std::max(length, p->x1);
        looseLength = std::max(looseLength, q.x1);
        area += ReferenceArea(*p->type);
    }
    EXPECT_GT(travelled, 3000 * kMm);
    for (size_t a = 0; a < after.list.size(); ++a) {
        for (size_t b = a + 1; b < after.list.size(); ++b)
            EXPECT_LT(Overlap(*after.list[a], *after.list[b]), 1000.0) << a << " and " << b;
    }

    EXPECT_EQ(engine.bestLayout.length, length);
    EXPECT_LT(length, looseLength - 500 * kMm);
    EXPECT_DOUBLE_EQ(engine.bestLength, double(length) / kMm);
    EXPECT_DOUBLE_EQ(result.length, double(length) / kMm);
    EXPECT_DOUBLE_EQ(engine.bestValue, area / double(engine.sheet->usableArea));
    EXPECT_DOUBLE_EQ(result.value, engine.bestValue);

    // The written placements are the compacted ones: the lowest part now lies on the bottom edge.
    const auto lowest = std::min_element(after.list.begin(), after.list.end(),
                                         [](const PartInstance* a, const PartInstance* b) { return a->y0 < b->y0; });
    EXPECT_EQ((*lowest)->y0, 0);

    // The caller now holds the compacted layout: compacting again finds nothing better to give.
    EXPECT_FALSE(engine.QueryInto(result, true));
}

// A bar stops a part sliding left and a defect stops one falling; neither obstacle moves.
TEST(FinalCompact, BarsAndDefectsStopTheMoves) {
    Job job({RectPart(1, 1, 100, 100), RectPart(2, 1, 100, 100)}, 1520, 15000, 0, 2.0, [](nx_strip_with_hole& sheet) {
        sheet.bar_interval = 3000;
        sheet.add_defect(new nx_contour{{{1000, 0}, {2000, 0}, {2000, 200}, {1000, 200}}});
    });
    ASSERT_NE(job.engine, nullptr);
    NestEngine& engine = *job.engine;
    const auto& obstacles = engine.occupancy->obstacles;
    ASSERT_EQ(obstacles.size(), 5u);  // four bars, then the defect
    const PartInstance& bar = *obstacles[0];
    const PartInstance& defect = *obstacles[4];
    ASSERT_EQ(bar.x0, 3000 * kMm);
    std::vector<std::array<int64_t, 4>> obstacleBoxes;
    for (const PartInstance* obstacle : obstacles)
        obstacleBoxes.push_back({obstacle->x0, obstacle->x1, obstacle->y0, obstacle->y1});
    PrepareForCompaction(job);

    // Part 1 hangs over the middle of the defect, part 2 stands on the bottom 40 mm right of the bar.
    ASSERT_EQ(engine.instances[0]->instanceKey >> 16, 1u);
    Solution loose;
    InitSolution(loose, engine.instances);
    Put(loose, *engine.instances[0], 0, 1400 * kMm, 400 * kMm);
    Put(loose, *engine.instances[1], 0, bar.x1 + 40 * kMm, 0);
    loose.value = 0.01;
    loose.length = 14000 * kMm;
    engine.UpdateBest(loose, false);

    engine.FinalCompact();

    const Placed after(engine, engine.bestLayout);
    const PartInstance& hanging = *after.list[0];
    const PartInstance& standing = *after.list[1];
    EXPECT_LT(hanging.y0, 400 * kMm);
    EXPECT_GE(hanging.y0, defect.y1);
    EXPECT_LE(hanging.y0, defect.y1 + 10);
    EXPECT_LT(hanging.x0, 1400 * kMm);
    EXPECT_GE(standing.x0, bar.x1);
    EXPECT_LE(standing.x0, bar.x1 + 10);
    EXPECT_EQ(standing.y0, 0);
    for (const PartInstance* part : after.list) {
        for (const PartInstance* obstacle : obstacles)
            EXPECT_LT(Overlap(*obstacle, *part), 1000.0) << part->instanceKey << " and " << obstacle->itemIndex;
    }
    for (size_t k = 0; k < obstacles.size(); ++k) {
        const std::array<int64_t, 4> now{obstacles[k]->x0, obstacles[k]->x1, obstacles[k]->y0, obstacles[k]->y1};
        EXPECT_EQ(now, obstacleBoxes[k]) << k;
    }
    EXPECT_EQ(engine.bestLayout.length, standing.x1);
    EXPECT_DOUBLE_EQ(engine.bestValue, 2 * ReferenceArea(*hanging.type) / double(engine.sheet->usableArea));
}

// Before a run has made the no-fit polygons there is nothing to compact with: the best layout,
// its value and its length stay as they were, and a finalizing query writes them unchanged.
TEST(FinalCompact, WithoutNoFitPolygonsNothingChanges) {
    Job job({RectPart(1, 2, 100, 100)}, 1520, 15000);
    ASSERT_NE(job.engine, nullptr);
    NestEngine& engine = *job.engine;
    ASSERT_EQ(engine.nfpGenerator, nullptr);
    Solution loose;
    InitSolution(loose, engine.instances);
    Put(loose, *engine.instances[0], 0, 500 * kMm, 600 * kMm);
    Put(loose, *engine.instances[1], 0, 900 * kMm, 300 * kMm);
    loose.value = 0.3;
    loose.length = 1234567;
    engine.UpdateBest(loose, false);

    std::vector<nx_placement> placements(2);
    nx_result result{0, 0, placements.data(), 0.0, 10000000.0, 2};
    ASSERT_TRUE(engine.QueryInto(result, true));
    EXPECT_DOUBLE_EQ(result.value, 0.3);
    EXPECT_DOUBLE_EQ(result.length, 1234.567);
    EXPECT_EQ(engine.bestLayout.length, 1234567);
    for (const auto& [key, entry] : loose.entries) {
        const SolutionEntry& now = engine.bestLayout.entries.at(key);
        EXPECT_EQ(now.x, entry.x) << key;
        EXPECT_EQ(now.y, entry.y) << key;
    }
}
