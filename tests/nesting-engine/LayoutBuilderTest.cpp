/*
 * Checks the state a LayoutBuilder has straight after construction, against the engine, occupancy
 * and generator it was given. The first test compares its copied instances, instance range, memo
 * sizes and sheet bounds with the engine's. The second gives the engine a best layout before
 * constructing the builder, because the first group's placement is taken from there at
 * construction.
 */
#include "nesting-engine/layout/LayoutBuilder.h"

#include "tests/nesting-engine/LayoutTestJob.h"

#include <gtest/gtest.h>

using namespace layouttest;

TEST(LayoutBuilder, OwnInstancesRangeAndSheetBounds) {
    Job job({RectPart(1, 2, 100, 50), RectPart(2, 3, 40, 40)}, 1000, 5000);
    ASSERT_NE(job.engine, nullptr);
    NestEngine& engine = *job.engine;
    LayoutBuilder builder(*job.generator, *engine.occupancy, engine, 1, 4);

    ASSERT_EQ(builder.instances.size(), engine.instances.size());
    for (size_t k = 0; k < builder.instances.size(); ++k) {
        EXPECT_NE(builder.instances[k], engine.instances[k]);
        EXPECT_EQ(builder.instances[k]->instanceKey, engine.instances[k]->instanceKey);
        EXPECT_EQ(builder.instances[k]->typeKey, engine.instances[k]->typeKey);
    }
    // The job has five copies, numbered 0 to 4. The range (1, 4) is half open, so copy 0 before it
    // and copy 4 at its end are both left out.
    EXPECT_EQ(builder.remaining, (std::unordered_set<int32_t>{1, 2, 3}));
    EXPECT_EQ(builder.obstacles, &engine.occupancy->obstacles);
    EXPECT_EQ(builder.typeCount, job.generator->ShapeCount());
    for (const auto& memo : builder.columnMemo)
        EXPECT_EQ(memo.size(), static_cast<size_t>(builder.typeCount));
    EXPECT_EQ(builder.sheetX0, engine.sheet->innerBox.x0);
    EXPECT_EQ(builder.sheetX1, engine.sheet->innerBox.x1);
    EXPECT_EQ(builder.sheetY1, engine.sheet->innerBox.y1);
}

// A part of the first group is copied from the engine's best layout with its contact regions
// at its placed position, not at its type's origin.
TEST(LayoutBuilder, FirstGroupComesFromTheBestLayoutWithItsContactRegions) {
    Job job({RectPart(1, 1, 100, 50, 2), RectPart(2, 2, 40, 40)}, 1000, 5000, 1);
    ASSERT_NE(job.engine, nullptr);
    NestEngine& engine = *job.engine;
    const PartInstance& first = *engine.instances[0];
    // A turned orientation is needed: with code 0, an instance left at its default would pass the
    // check as well.
    const int code = first.type->orientations.back();
    ASSERT_NE(code, 0);

    Solution best;
    InitSolution(best, engine.instances);
    SolutionEntry& entry = best.entries[first.instanceKey];
    entry.orientation = static_cast<uint32_t>(code);
    entry.sheetIndex = engine.occupancy->sheetIndex;
    entry.x = 400000;
    entry.y = 250000;
    best.value = 0.1;
    best.length = 500000;
    // UpdateBest answers false when it takes the layout, so false means success here.
    ASSERT_FALSE(engine.UpdateBest(best, false));

    LayoutBuilder builder(*job.generator, *engine.occupancy, engine, 1, 3);
    const PartInstance& copy = *builder.instances[0];
    EXPECT_EQ(copy.Orientation(), code);
    EXPECT_EQ(copy.x, 400000);
    EXPECT_EQ(copy.y, 250000);
    EXPECT_EQ(copy.sheetIndex, engine.occupancy->sheetIndex);

    // This is a copy because the translation below shifts the boxes in place; the type's own
    // regions must stay at its origin.
    BoxList expected = first.type->contactRegions[static_cast<size_t>(code)];
    ASSERT_FALSE(expected.rows.empty());
    BoxListTranslate(expected, 400000, 250000);
    EXPECT_EQ(copy.contactLists[static_cast<size_t>(code)].rows, expected.rows);
    EXPECT_EQ(copy.storedPositions[static_cast<size_t>(code)], PackedPoint(400000, 250000));
    // The box of the placed orientation is where the copy stands.
    EXPECT_EQ(copy.x1 - copy.x0, first.type->variants[code]->outline.maxX - first.type->variants[code]->outline.minX);
    EXPECT_EQ(copy.x0, 400000 + first.type->variants[code]->outline.minX);

    // Without a first group nothing is copied.
    LayoutBuilder plain(*job.generator, *engine.occupancy, engine, 0, 3);
    // A sheet index of -1 marks an instance that is not placed.
    EXPECT_EQ(plain.instances[0]->sheetIndex, -1);
    EXPECT_EQ(plain.instances[0]->Orientation(), 0);
}
