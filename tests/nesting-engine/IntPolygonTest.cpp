/*
 * Checks how MakeIntPolygon turns a point list into a polygon with bounds and a signed area, and
 * how PackedPoint keeps two coordinates in one 64-bit word. The second argument picks the
 * direction: 0 gives counter-clockwise points and positive area, 1 clockwise points and negative
 * area.
 */
#include "nesting-engine/geometry/IntPolygon.h"

#include <gtest/gtest.h>

TEST(MakeIntPolygon, NormalisesOrientationAndStartsAtLeastXThenLeastY) {
    // A square given clockwise, starting at its upper-right corner.
    const PointList clockwise{{10, 10}, {10, 0}, {0, 0}, {0, 10}};

    const IntPolygon outline = MakeIntPolygon(clockwise, 0);
    EXPECT_EQ(outline.points, (PointList{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(outline.area, 100);
    EXPECT_EQ(outline.minX, 0);
    EXPECT_EQ(outline.maxX, 10);
    EXPECT_EQ(outline.minY, 0);
    EXPECT_EQ(outline.maxY, 10);
    EXPECT_TRUE(outline.pieces.empty());

    const IntPolygon hole = MakeIntPolygon(clockwise, 1);
    EXPECT_EQ(hole.points, (PointList{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    EXPECT_EQ(hole.area, -100);
}

TEST(MakeIntPolygon, RepeatedStartVertexDoesNotHideTheOrientation) {
    // Clockwise, with the lower-left corner given three times.
    const PointList ring{{0, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const IntPolygon outline = MakeIntPolygon(ring, 0);
    EXPECT_GT(outline.area, 0);
    EXPECT_EQ(outline.points.front(), PackedPoint(0, 0));
    // Counter-clockwise: the first point after the start copies runs along the bottom.
    size_t k = 0;
    // Skips the start copies without fixing how many of them the result keeps.
    while (outline.points[k] == PackedPoint(0, 0))
        ++k;
    EXPECT_EQ(outline.points[k], PackedPoint(10, 0));
}

TEST(MakeIntPolygon, AreaIsTruncatedTowardsZero) {
    const PointList triangle{{0, 0}, {3, 0}, {0, 1}};  // area 1.5
    // Twice the area is 3, so half of it is 1.5; for the hole, -1.5 must become -1, where rounding
    // down would give -2.
    EXPECT_EQ(MakeIntPolygon(triangle, 0).area, 1);
    EXPECT_EQ(MakeIntPolygon(triangle, 1).area, -1);
    EXPECT_TRUE(MakeIntPolygon({}, 0).points.empty());
}

TEST(PackedPoint, PacksXLowAndYHigh) {
    const PackedPoint p(-2, 7);
    // The x half must enter as unsigned 32 bits: a sign-extended -2 would fill the y half with
    // ones and lose the 7.
    EXPECT_EQ(p.Word(), (uint64_t(7) << 32) | 0xFFFFFFFEu);
    EXPECT_EQ(PackedPoint::FromWord(p.Word()), p);
}
