/*
 * Checks the integer polygon helpers on shapes small enough to work out by hand: hull, area,
 * bounding box, offsetting and the cutting of concave rings. The same few rings, built by the
 * helpers below in thousandths of a millimetre, serve several tests. The two U shapes are one
 * shape in two directions, so they show which way a cut is chosen, and the last test looks at both
 * cuts directly.
 */
#include "nesting-engine/geometry/IntGeometry.h"

#include "nesting-engine/geometry/PolygonOps.h"

#include <gtest/gtest.h>

namespace {

// Units per millimetre.
constexpr int32_t mm = 1000;

// Counter-clockwise from the lower-left corner; the hull comparison relies on both the direction
// and the first point.
PointList Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A U of 100 by 100 mm opening upwards: arms and base 20 mm thick.
PointList UpwardU() {
    return {{0, 0},
            {100 * mm, 0},
            {100 * mm, 100 * mm},
            {80 * mm, 100 * mm},
            {80 * mm, 20 * mm},
            {20 * mm, 20 * mm},
            {20 * mm, 100 * mm},
            {0, 100 * mm}};
}

// The same U opening to the right.
PointList RightwardU() {
    return {{0, 0},
            {100 * mm, 0},
            {100 * mm, 20 * mm},
            {20 * mm, 20 * mm},
            {20 * mm, 80 * mm},
            {100 * mm, 80 * mm},
            {100 * mm, 100 * mm},
            {0, 100 * mm}};
}

// An L of 70 by 200 mm.
PointList TallL() {
    return {{0, 0}, {70 * mm, 0}, {70 * mm, 20 * mm}, {20 * mm, 20 * mm}, {20 * mm, 200 * mm}, {0, 200 * mm}};
}

}  // namespace

TEST(ConvexHull, RectangleAndConcaveRing) {
    // The same corners, counter-clockwise, from whichever corner the deque starts.
    PointList rectangleHull = ConvexHull(Rect(0, 0, 30, 10));
    ASSERT_EQ(rectangleHull.size(), 4u);
    // If (0, 0) were missing, find would return end(), the rotation would change nothing and the
    // comparison below would fail.
    std::rotate(rectangleHull.begin(), std::find(rectangleHull.begin(), rectangleHull.end(), PackedPoint(0, 0)),
                rectangleHull.end());
    EXPECT_EQ(rectangleHull, Rect(0, 0, 30, 10));

    // The hull of the U is its box, counter-clockwise from a corner.
    const PointList hull = ConvexHull(UpwardU());
    ASSERT_EQ(hull.size(), 4u);
    // The cast comes before the multiplication because 100000 * 100000 = 10^10 does not fit in 32
    // bits.
    EXPECT_EQ(PolygonArea(hull), int64_t(100 * mm) * (100 * mm));
    for (const PackedPoint& corner : Rect(0, 0, 100 * mm, 100 * mm))
        EXPECT_NE(std::find(hull.begin(), hull.end(), corner), hull.end());

    // A collinear middle point on an edge is not a hull vertex.
    const PointList withMiddle{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(ConvexHull(withMiddle).size(), 4u);
}

TEST(IntGeometry, AreasAndBoxes) {
    EXPECT_EQ(AbsArea(Rect(0, 0, 30, 10)), 300);
    PointList clockwise = Rect(0, 0, 30, 10);
    std::reverse(clockwise.begin(), clockwise.end());
    EXPECT_EQ(AbsArea(clockwise), 300);
    EXPECT_EQ(AbsArea({{0, 0}, {5, 5}}), 0);

    // The y axis points up, so top is the largest y and bottom the smallest.
    const PointsBoxResult box = PointsBox({{3, -4}, {-1, 7}, {2, 2}});
    EXPECT_EQ(box.left, -1);
    EXPECT_EQ(box.top, 7);
    EXPECT_EQ(box.right, 3);
    EXPECT_EQ(box.bottom, -4);
    // No points give an inverted box, left beyond right and bottom beyond top, which a caller can
    // tell from the box of a single point.
    const PointsBoxResult empty = PointsBox({});
    EXPECT_GT(empty.left, empty.right);
    EXPECT_GT(empty.bottom, empty.top);
}

TEST(OffsetKeepLargest, GrowsShrinksAndVanishes) {
    PointList grown = Rect(0, 0, 1000, 1000);
    OffsetKeepLargest(grown, 100);
    const PointsBoxResult box = PointsBox(grown);
    EXPECT_EQ(box.left, -100);
    EXPECT_EQ(box.right, 1100);
    EXPECT_EQ(box.bottom, -100);
    EXPECT_EQ(box.top, 1100);

    // A dumbbell whose 100-unit neck the shrinking cuts keeps its larger end.
    PointList dumbbell{{0, 0},      {1000, 0},   {1000, 450}, {1100, 450}, {1100, 300},  {1500, 300},
                       {1500, 700}, {1100, 700}, {1100, 550}, {1000, 550}, {1000, 1000}, {0, 1000}};
    // The neck spans y 450 to 550, and taking 100 off both sides removes more than its height. The
    // left square shrinks to 100..900 and the right one to 1200..1400, so a right edge below 1000
    // shows that the larger was kept.
    OffsetKeepLargest(dumbbell, -100);
    ASSERT_FALSE(dumbbell.empty());
    EXPECT_LT(PointsBox(dumbbell).right, 1000);
    EXPECT_EQ(PointsBox(dumbbell).left, 100);

    PointList small = Rect(0, 0, 100, 100);
    // Taking 60 off each side of a 100-unit square leaves nothing, and the list must come back
    // empty rather than with a stale or inverted ring.
    OffsetKeepLargest(small, -60);
    EXPECT_TRUE(small.empty());
}

TEST(SplitConcaveRing, SplitsOnlyLargeStronglyConcaveRings) {
    struct Case {
        const char* name;
        PointList ring;
        size_t pieces;
    };
    // The small U is the large one at half scale, and both fill 52% of their box (5200 of 10000
    // and 1300 of 2500 square mm), so size alone keeps it whole.
    const Case cases[] = {
        {"L of 70 by 200 mm, one side below 80 mm", TallL(), 0},
        {"convex square of 100 mm", Rect(0, 0, 100 * mm, 100 * mm), 0},
        {"U opening upwards: cut at mid x", UpwardU(), 2},
        {"U opening right: cut at mid y", RightwardU(), 2},
        {"small U of 50 mm",
         {{0, 0},
          {50 * mm, 0},
          {50 * mm, 50 * mm},
          {40 * mm, 50 * mm},
          {40 * mm, 10 * mm},
          {10 * mm, 10 * mm},
          {10 * mm, 50 * mm},
          {0, 50 * mm}},
         0},
    };
    for (const Case& c : cases) {
        IntPolygon ring = MakeIntPolygon(c.ring, 0);
        SplitConcaveRing(ring);
        EXPECT_EQ(ring.pieces.size(), c.pieces) << c.name;
        int64_t total = 0;
        for (const PointList& piece : ring.pieces)
            total += AbsArea(piece);
        // A ring left whole has no pieces and a total of 0, so the sum is compared only after a
        // cut; the pieces must then add up to the ring's area exactly, with no overlap or loss.
        if (!ring.pieces.empty()) {
            EXPECT_EQ(total, ring.area) << c.name;
        }
    }

    // Which side each piece of the upward U lies on: left first, then right.
    IntPolygon u = MakeIntPolygon(UpwardU(), 0);
    SplitConcaveRing(u);
    ASSERT_EQ(u.pieces.size(), 2u);
    // Both limits include 50 mm because the pieces share the cut line.
    EXPECT_LE(PointsBox(u.pieces[0]).right, 50 * mm);
    EXPECT_GE(PointsBox(u.pieces[1]).left, 50 * mm);
}

TEST(SplitAtMid, PieceCountsOfBothCuts) {
    auto [left, right] = SplitAtMidX(UpwardU());
    auto [lower, upper] = SplitAtMidY(UpwardU());
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(right.size(), 1u);
    EXPECT_EQ(lower.size(), 1u);
    // At y = 50 mm the cut crosses both arms, so the upper half falls into two separate arm ends
    // while the base holds the lower half together. The cut at mid x crosses only the base and
    // gives two pieces in all instead of three.
    EXPECT_EQ(upper.size(), 2u);
}
