/*
 * Checks how outlines and holes become integer polygons, with or without an offset. The shapes are
 * built by hand in millimetres, converted, and then offset at 1000 units per millimetre, so 50 mm
 * grown by 2 mm must come out as 52000. Outlines have a positive area and holes a negative one,
 * and several checks rely on that sign. The last test starts from integer points and needs no
 * scale.
 */
#include "nesting-engine/geometry/ShapeOffset.h"

#include "nesting-engine/geometry/IntGeometry.h"
#include "nesting-engine/geometry/PolygonOps.h"
#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The caller owns the result; here it goes to a unique_ptr or to an nx_part, which deletes it.
nx_contour* Contour(std::vector<nx_point> points) {
    auto* contour = new nx_contour;
    contour->points = std::move(points);
    return contour;
}

nx_contour* RectContour(double x0, double y0, double x1, double y1) {
    return Contour({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A 100 by 60 mm plate centred on the origin with a 20 by 20 mm hole.
EngineShape Plate() {
    // The record deletes both contours on return, so the converted shape can't lean on them.
    nx_part part;
    part.id = 3;
    part.quantity = 2;
    part.outline = RectContour(-50, -30, 50, 30);
    part.holes.push_back(RectContour(-10, -10, 10, 10));
    return ConvertPart(part);
}

}  // namespace

TEST(OffsetOutline, CirclesVanishAtOneMillimetre) {
    // A single point with 1.5 in its last field stands for a circle of that radius in mm.
    const CurvePolygon circle = BuildCurvePolygon(*std::unique_ptr<nx_contour>(Contour({{0, 0, false, 1.5}})));
    EXPECT_TRUE(OffsetOutline(circle, 1000, -0.6, 0).empty());       // radius 0.9
    const PointList outline = OffsetOutline(circle, 1000, -0.4, 0);  // radius 1.1
    ASSERT_EQ(outline.size(), 64u);
    EXPECT_GT(PolygonArea(outline), 0);
    const PointList hole = OffsetOutline(circle, 1000, -0.4, 1);
    EXPECT_LT(PolygonArea(hole), 0);
    // The polygon encloses the circle of radius 1.1 mm.
    EXPECT_GE(double(AbsArea(outline)), std::numbers::pi * 1100 * 1100);
}

TEST(OffsetOutline, SegmentsAreRoundedAndOffset) {
    const EngineShape plate = Plate();
    const PointList grown = OffsetOutline(*plate.outline, 1000, 2, 0);
    const PointsBoxResult box = PointsBox(grown);
    EXPECT_EQ(box.left, -52000);
    EXPECT_EQ(box.right, 52000);
    EXPECT_EQ(box.bottom, -32000);
    EXPECT_EQ(box.top, 32000);
    EXPECT_GT(PolygonArea(grown), 0);
}

TEST(OffsetShape, GrowsTheOutlineShrinksHolesAtEvenCoordinates) {
    const IntShape shape = OffsetShape(Plate(), 1000, 1.0);
    EXPECT_EQ(shape.outline.minX, -51000);
    EXPECT_EQ(shape.outline.maxX, 51000);
    EXPECT_EQ(shape.outline.minY, -31000);
    EXPECT_EQ(shape.outline.maxY, 31000);
    EXPECT_GT(shape.outline.area, 0);
    ASSERT_EQ(shape.holes.size(), 1u);
    // The hole loses 1 mm on each side, 20000 - 2 * 1000 = 18000, and holes count negative.
    EXPECT_EQ(shape.holes[0].area, -18000LL * 18000);
    for (const PackedPoint& p : shape.outline.points) {
        EXPECT_EQ(p.x % 2, 0);
        EXPECT_EQ(p.y % 2, 0);
    }

    // A hole narrower than twice the offset disappears.
    EXPECT_TRUE(OffsetShape(Plate(), 1000, 11.0).holes.empty());
}

TEST(CornerCutShape, CutsTheCornersBeyondTheBox) {
    const EngineShape plate = Plate();
    const IntShape base = OffsetShape(plate, 1000, 1.0);
    // Box takes x0, x1, y0, y1. This one is 51000 by 31000 either way from the origin, while the 5
    // mm offset reaches 55000 by 35000, which leaves corners to cut.
    const Box box{base.outline.minX, base.outline.maxX, base.outline.minY, base.outline.maxY};
    const IntShape full = OffsetShape(plate, 1000, 5.0);
    const IntShape cut = CornerCutShape(plate, 1000, 5.0, box);
    EXPECT_LT(cut.outline.area, full.outline.area);
    EXPECT_GT(cut.outline.area, base.outline.area);
    // Nothing of the cut outline lies strictly inside a corner square.
    const int64_t t = 5000;
    for (const PackedPoint& p : cut.outline.points) {
        const bool beyondX = p.x < box.x0 || p.x > box.x1;
        const bool beyondY = p.y < box.y0 || p.y > box.y1;
        // The absolute values work because plate and box are centred on the origin. One corner
        // square spans 51000 to 56000 in x and 31000 to 36000 in y; points on its border pass, as
        // the comparisons are strict.
        EXPECT_FALSE(beyondX && beyondY && std::llabs(p.x) < box.x1 + t && std::llabs(p.y) < box.y1 + t)
            << p.x << "," << p.y;
    }
    EXPECT_EQ(cut.holes.size(), 1u);
}

TEST(ScaledOutline, EvenPointsAndTheBoxRule) {
    nx_part part;
    part.outline = RectContour(-10.0007, -5.0003, 10.0007, 5.0003);
    const EngineShape shape = ConvertPart(part);
    const ScaledPoints scaled = ScaledOutline(shape, 1000, 0.0);
    ASSERT_EQ(scaled.points.size(), 4u);
    for (const PackedPoint& p : scaled.points) {
        EXPECT_EQ(p.x % 2, 0);
        EXPECT_EQ(p.y % 2, 0);
    }
    // -10000.7 must become the even -10000; the nearest integer would be the odd -10001.
    EXPECT_EQ(scaled.points[0], PackedPoint(-10000, -5000));
    // Largest x truncated at full scale; the other three at half scale and doubled.
    EXPECT_EQ(scaled.box.x0, -10000);
    EXPECT_EQ(scaled.box.x1, 10000);
    EXPECT_EQ(scaled.box.y0, -5000);
    // At half scale 5.0003 gives 2500.15, cut to 2500 and doubled to 5000.
    EXPECT_EQ(scaled.box.y1, 5000);

    const ScaledPoints turned = ScaledOutline(shape, 1000, std::numbers::pi / 2);
    // A quarter turn swaps the half sizes; the tolerance of 2 is one step between even
    // coordinates.
    EXPECT_NEAR(double(turned.box.x1), 5000, 2);
    EXPECT_NEAR(double(turned.box.y1), 10000, 2);
}

TEST(ShapeFromPoints, OffsetsOnlyByAPositiveDistance) {
    const PointList square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    EXPECT_EQ(ShapeFromPoints(square, 0).outline.area, 1000000);
    // A negative distance leaves the square as it is instead of shrinking it.
    EXPECT_EQ(ShapeFromPoints(square, -100).outline.area, 1000000);
    const IntShape grown = ShapeFromPoints(square, 100);
    EXPECT_EQ(grown.outline.minX, -100);
    EXPECT_TRUE(grown.holes.empty());
}
