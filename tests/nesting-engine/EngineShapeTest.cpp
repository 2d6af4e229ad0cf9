/*
 * Checks how the interface's part and sheet records become an EngineShape. Each test fills one
 * record by hand, converts it once and reads every expectation from that result: copied fields,
 * area less holes, and bounding box. The part test then copies the shape, and the sheet test draws
 * the point lists from it.
 */
#include "nesting-engine/geometry/EngineShape.h"

#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(ConvertPart, CopiesTheRecordAndSubtractsHoles) {
    nx_part part;
    part.id = 12;
    part.quantity = 4;
    part.rotation = 2;
    part.outline = new nx_contour;
    part.outline->points = {{0, 0}, {0, 20}, {40, 20}, {40, 0}};  // clockwise
    part.holes.push_back(new nx_contour);
    part.holes.back()->points = {{20, 10, false, 5}};

    const EngineShape shape = ConvertPart(part);
    EXPECT_EQ(shape.id, 12);
    EXPECT_EQ(shape.quantity, 4);
    EXPECT_EQ(shape.rotationMode, 2);
    // The clockwise outline still counts as positive area: 40 * 20 = 800, less the hole, whose
    // single point with a 5 stands for a circle of radius 5.
    EXPECT_NEAR(shape.area, 800 - 25 * std::numbers::pi, 1e-9);
    EXPECT_DOUBLE_EQ(shape.box.maxX, 40);
    EXPECT_DOUBLE_EQ(shape.box.maxY, 20);
    ASSERT_EQ(shape.holes.size(), 1u);
    EXPECT_EQ(shape.holes[0]->kind, 1);

    const EngineShape copy(shape);
    EXPECT_NE(copy.outline.get(), shape.outline.get());
    EXPECT_EQ(copy.holes.size(), 1u);
}

TEST(ConvertSheet, RectangleFromLengthAndWidthLessDefects) {
    nx_strip_with_hole sheet;
    sheet.set_size(1000, 3000);
    sheet.set_margins(10, 20, 30, 40);
    sheet.sheet_quantity = 2;
    sheet.bar_interval = 3000;
    auto* defect = new nx_contour;
    defect->points = {{100, 100}, {200, 100}, {200, 150}, {100, 150}};
    sheet.add_defect(defect);

    const EngineShape shape = ConvertSheet(sheet);
    EXPECT_EQ(shape.id, 0);
    EXPECT_EQ(shape.quantity, 2);
    // The length runs along x and the width along y. Only the 100 by 50 defect is taken off the
    // 3000 * 1000; the margins are carried along without shrinking area or box.
    EXPECT_DOUBLE_EQ(shape.area, 3000000 - 5000);
    EXPECT_DOUBLE_EQ(shape.box.maxX, 3000);
    EXPECT_DOUBLE_EQ(shape.box.maxY, 1000);
    EXPECT_FLOAT_EQ(shape.margins[0], 10);
    EXPECT_FLOAT_EQ(shape.margins[3], 40);
    EXPECT_DOUBLE_EQ(shape.barInterval, 3000);
    EXPECT_EQ(shape.holes.size(), 1u);

    const ShapePointLists points = ShapePoints(shape);
    EXPECT_EQ(points.outline.size(), 4u);
    ASSERT_EQ(points.holes.size(), 1u);
    EXPECT_EQ(points.holes[0].size(), 4u);
}
