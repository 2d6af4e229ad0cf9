/*
 * Checks turning and mirroring of integer shapes, both by exact orientation codes and by free
 * angles. The exact path compares points and areas outright; the floating-point path allows for
 * truncation to even coordinates. In both, outlines must keep a positive area and holes a negative
 * one.
 */
#include "nesting-engine/geometry/IntShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(RotateIntPolygon, QuarterTurnAndEvenResults) {
    EXPECT_EQ(RotateIntPolygon({{2, 0}}, 0.0, 1.0), (PointList{{0, 2}}));
    const double half = std::numbers::pi;
    // A quarter turn, as half is pi; the cosine comes out near 6e-17 rather than 0, and truncation
    // removes that remainder from x.
    EXPECT_EQ(RotateIntPolygon({{2, 0}}, std::cos(half / 2), std::sin(half / 2)), (PointList{{0, 2}}));
    // Odd results are truncated to even ones.
    EXPECT_EQ(RotateIntPolygon({{3, 5}}, 1.0, 0.0), (PointList{{2, 4}}));
}

TEST(OrientShape, CodesTransformAboutTheCentre) {
    const PackedPoint centre(10, 20);
    const PackedPoint p(13, 24);  // (3, 4) from the centre
    // The low two bits count counter-clockwise quarter turns, and 4 adds a mirroring of y before
    // them: code 5 takes (3, 4) to (3, -4), then to (4, 3), giving (14, 23).
    const PackedPoint expected[8] = {{13, 24}, {6, 23}, {7, 16}, {14, 17}, {13, 16}, {14, 23}, {7, 24}, {6, 17}};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(OrientPoint(p, code, centre), expected[code]) << code;

    IntShape shape;
    shape.outline = MakeIntPolygon({{0, 0}, {40, 0}, {40, 20}, {0, 20}}, 0);
    shape.holes.push_back(MakeIntPolygon({{10, 5}, {20, 5}, {20, 15}, {10, 15}}, 1));
    for (int code = 0; code < 8; ++code) {
        const IntShape oriented = OrientShape(shape, code, {0, 0});
        // Mirroring reverses the direction of a ring, so codes 4 to 7 keep these signs only if the
        // points are put back in order.
        EXPECT_EQ(oriented.outline.area, 800) << code;
        ASSERT_EQ(oriented.holes.size(), 1u);
        EXPECT_EQ(oriented.holes[0].area, -100) << code;
    }
    const IntShape quarter = OrientShape(shape, 1, {0, 0});
    EXPECT_EQ(quarter.outline.maxX - quarter.outline.minX, 20);
    EXPECT_EQ(quarter.outline.maxY - quarter.outline.minY, 40);
}

TEST(OrientationCodes, PerRotationMode) {
    EXPECT_EQ(OrientationCodes(0), (std::vector<int>{0}));
    EXPECT_EQ(OrientationCodes(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(OrientationCodes(2), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(OrientationCodes(3), (std::vector<int>{0, 1, 2, 3}));
    // Modes outside 0 to 3 fall back to the unturned code alone.
    EXPECT_EQ(OrientationCodes(7), (std::vector<int>{0}));
    EXPECT_EQ(OrientationCodes(-1), (std::vector<int>{0}));
}

TEST(RotateIntShape, KeepsOutlineCounterClockwiseAndHolesClockwise) {
    IntShape shape;
    shape.outline = MakeIntPolygon({{-20, -10}, {20, -10}, {20, 10}, {-20, 10}}, 0);
    shape.holes.push_back(MakeIntPolygon({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}}, 1));
    // Truncation after the floating-point turn may cost a coordinate 2 units.
    const IntShape turned = RotateIntShape(shape, std::numbers::pi / 2);
    // Losing 2 units on both sides of the 20 by 40 result leaves 18 * 38 = 684, which is 116 short
    // and within the tolerance.
    EXPECT_NEAR(double(turned.outline.area), 800, 120);
    EXPECT_GT(turned.outline.area, 0);
    EXPECT_NEAR(double(turned.outline.maxY), 20, 2);
    EXPECT_NEAR(double(turned.outline.maxX - turned.outline.minX), 20, 2);
    ASSERT_EQ(turned.holes.size(), 1u);
    EXPECT_LT(turned.holes[0].area, 0);
    for (const PackedPoint& p : turned.outline.points) {
        EXPECT_EQ(p.x % 2, 0);
        EXPECT_EQ(p.y % 2, 0);
    }
}
