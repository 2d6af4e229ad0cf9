/*
 * These tests pin how a BoundBox is built, queried, combined and moved, mostly with exact float
 * comparison. The combining and clipping tests run tables of operands and expected corners through
 * one loop. Several cases pass corners with the maximum first, because the box keeps corners as
 * given and the queries sort out which is smaller. A box of four zeros is the expected result
 * wherever there is nothing to enclose or no overlap.
 */
#include "geometry/BoundBox.h"

#include <gtest/gtest.h>

#include "tests/geometry/PointMatchers.h"

namespace {

::testing::AssertionResult BoxIs(const BoundBox& b, float x1, float y1, float x2, float y2) {
    // Compares x and y exactly and leaves z out, so tests that care about z use PointNear on the
    // corners instead.
    const Position3D& f = b.getFirstPt();
    const Position3D& s = b.getSecondPt();
    if (f.X() == x1 && f.Y() == y1 && s.X() == x2 && s.Y() == y2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box ((" << f.X() << ", " << f.Y() << "), (" << s.X() << ", " << s.Y()
                                         << "))";
}

}  // namespace

TEST(BoundBox, FromPointLists) {
    const BoundBox none{std::vector<Position3D>{}};
    EXPECT_TRUE(BoxIs(none, 0, 0, 0, 0));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(BoundBox(std::vector<Position3D>{Position3D(5, 5, 5, 1)}).isEmpty());

    // Each axis is reduced separately: the low corner takes x and z from the second point and y
    // from the first. Its w of 4 comes from the first point in the list.
    const BoundBox pts(std::vector<Position3D>{{3, -1, 2, 4}, {-2, 5, 0, 1}, {1, 1, 9, 1}});
    EXPECT_TRUE(PointNear(pts.getFirstPt(), -2, -1, 0, 0));
    EXPECT_TRUE(PointNear(pts.getSecondPt(), 3, 5, 9, 0));
    EXPECT_EQ(pts.getFirstPt().W(), 4.0f);

    // A trailing partial triple is ignored.
    const BoundBox flat(std::vector<float>{1, 2, 3, -4, 5, 6, 100, 100});
    EXPECT_TRUE(PointNear(flat.getFirstPt(), -4, 2, 3, 0));
    EXPECT_TRUE(PointNear(flat.getSecondPt(), 1, 5, 6, 0));
    // Two floats do not make a full triple, so this gives the same zero box as an empty list.
    EXPECT_TRUE(BoxIs(BoundBox(std::vector<float>{1, 2}), 0, 0, 0, 0));

    const BoundBox four(Position3D(1, 1, 0, 1), Position3D(-1, 2, 0, 1), Position3D(0, -3, 0, 1),
                        Position3D(4, 0, 0, 1));
    EXPECT_TRUE(BoxIs(four, -1, -3, 4, 2));
}

TEST(BoundBox, QueriesAcceptCornersInEitherOrder) {
    // First corner (2, 3), second (0, 1): x runs 0 to 2 and y 1 to 3, so both extents are 2 and
    // the area is 4.
    const BoundBox b(2, 3, 0, 1);
    EXPECT_EQ(b.getMinX(), 0.0);
    EXPECT_EQ(b.getMaxY(), 3.0);
    EXPECT_EQ(b.Width(), 2.0f);
    EXPECT_EQ(b.Length(), 2.0f);
    EXPECT_EQ(b.getArea(), 4.0);
    const Position3D c = b.getCenterPt();
    EXPECT_TRUE(PointNear(c, 1, 2, 0, 0));
    EXPECT_EQ(c.W(), 1.0f);
    // The receiver is the inner box. The second one reaches x 2.5, past the right edge at 2.
    EXPECT_TRUE(BoundBox(0.5, 1.5, 1.5, 2.5).isInRect(b));
    EXPECT_FALSE(BoundBox(0.5, 1.5, 2.5, 2.5).isInRect(b));
}

TEST(BoundBox, NullAboveTenToTheTen) {
    // The limit itself, 1e10, still counts as a real box; a z of -2e10 shows that depth and
    // negative values count too.
    EXPECT_FALSE(BoundBox(0, 0, 1e10, 1).isNull());
    EXPECT_TRUE(BoundBox(0, 0, 2e10, 1).isNull());
    EXPECT_TRUE(BoundBox(Position3D(0, 0, -2e10f, 1), Position3D(0, 0, 0, 1)).isNull());
}

TEST(BoundBox, Intersection) {
    struct Case {
        BoundBox a, b;
        float x1, y1, x2, y2;
    };
    const BoundBox unit(0, 0, 1, 1);
    const Case cases[] = {
        {unit, BoundBox(0.5, 0.5, 2, 2), 0.5f, 0.5f, 1, 1},
        // Shared edge: a box of zero width that is not empty.
        {unit, BoundBox(1, 0, 2, 1), 1, 0, 1, 1},
        // Shared horizontal edge.
        {unit, BoundBox(0, 1, 1, 2), 0, 1, 1, 1},
        // Shared corner only.
        {unit, BoundBox(1, 1, 2, 2), 0, 0, 0, 0},
        {unit, BoundBox(2, 2, 3, 3), 0, 0, 0, 0},
        // Empty operand on either side.
        {unit, BoundBox(0.5, 0.5, 0.5, 0.5), 0, 0, 0, 0},
        {BoundBox(), unit, 0, 0, 0, 0},
        // Corners given maximum first still intersect.
        {BoundBox(1, 1, 0, 0), BoundBox(0.5, 0.5, 2, 2), 0.5f, 0.5f, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(BoxIs(c.a & c.b, c.x1, c.y1, c.x2, c.y2));
        // Works on a copy because the table is const; both operators must give the same corners.
        BoundBox inPlace = c.a;
        inPlace &= c.b;
        EXPECT_TRUE(BoxIs(inPlace, c.x1, c.y1, c.x2, c.y2));
    }
    EXPECT_FALSE((unit & BoundBox(1, 0, 2, 1)).isEmpty());
}

TEST(BoundBox, Union) {
    const BoundBox unit(0, 0, 1, 1);
    EXPECT_TRUE(BoxIs(BoundBox() + unit, 0, 0, 1, 1));
    EXPECT_TRUE(BoxIs(unit + BoundBox(), 0, 0, 1, 1));
    EXPECT_TRUE(BoxIs(unit + BoundBox(-1, 0.5, 0.5, 3), -1, 0, 1, 3));
    // A box whose corners coincide in x and y is ignored even when its z differs.
    const BoundBox flatPoint(Position3D(5, 5, 0, 1), Position3D(5, 5, 3, 1));
    // The z gap of 3 keeps isEmpty() false, yet the union must still skip the box, or the result
    // would stretch to 5.
    EXPECT_FALSE(flatPoint.isEmpty());
    EXPECT_TRUE(BoxIs(unit + flatPoint, 0, 0, 1, 1));
    EXPECT_TRUE(BoxIs(flatPoint + unit, 0, 0, 1, 1));
    // Two slightly different empty boxes are combined.
    const BoundBox e1(Position3D(0, 0, 0, 1), Position3D(1e-7f, 0, 0, 1));
    // The corners differ by about 1e-7 in y: close enough for isEmpty(), but still distinct
    // floats, so the union takes them in and its top ends at 0.5000001.
    const BoundBox e2(Position3D(0.5f, 0.5f, 0, 1), Position3D(0.5f, 0.5000001f, 0, 1));
    ASSERT_TRUE(e2.isEmpty());
    EXPECT_TRUE(BoxIs(e1 + e2, 0, 0, 0.5f, 0.5000001f));

    BoundBox acc;
    for (const BoundBox& b : {BoundBox(0, 0, 1, 1), BoundBox(3, -2, 4, 0)})
        acc += b;
    EXPECT_TRUE(BoxIs(acc, 0, -2, 4, 1));
}

TEST(BoundBox, ContactIncludesTouching) {
    const BoundBox unit(0, 0, 1, 1);
    // Meeting at the corner (1, 1) is contact, although the intersection of this same pair is the
    // zero box.
    EXPECT_TRUE(unit.isContactsRect(BoundBox(1, 1, 2, 2)));
    EXPECT_TRUE(unit.isContactsRect(BoundBox(0.2, 0.2, 0.4, 0.4)));
    EXPECT_FALSE(unit.isContactsRect(BoundBox(1.01, 0, 2, 1)));
}

TEST(BoundBox, LineClip) {
    struct Case {
        double x1, y1, x2, y2;
        bool visible;
        double ex1, ey1, ex2, ey2;
    };
    // Each row holds the segment, whether any of it is visible, and the clipped ends in their
    // original direction. The segment from (-2, 8) to (8, -2) follows x + y = 6, so it is cut to
    // (0, 6) and (6, 0).
    const Case cases[] = {
        {-5, 5, 15, 5, true, 0, 5, 10, 5},   {-5, -5, -1, 20, false, 0, 0, 0, 0}, {1, 2, 3, 4, true, 1, 2, 3, 4},
        {5, -5, 5, 15, true, 5, 0, 5, 10},   {-5, 0, 5, 10, true, 0, 5, 5, 10},   {-2, 8, 8, -2, true, 0, 6, 6, 0},
        {20, 20, 30, 30, false, 0, 0, 0, 0},
    };
    const BoundBox box(0, 0, 10, 10);
    for (const Case& c : cases) {
        // LineClip overwrites its arguments, so copies keep the row intact for the failure
        // message.
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(box.LineClip(x1, y1, x2, y2), c.visible) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        if (!c.visible)
            continue;
        EXPECT_NEAR(x1, c.ex1, 1e-9);
        EXPECT_NEAR(y1, c.ey1, 1e-9);
        EXPECT_NEAR(x2, c.ex2, 1e-9);
        EXPECT_NEAR(y2, c.ey2, 1e-9);
    }
}

TEST(BoundBox, TransformsMoveCornersWithoutReordering) {
    BoundBox b(0, 0, 2, 1);
    b.Translate(Vector3D(1, 1, 0, 0));
    EXPECT_TRUE(BoxIs(b, 1, 1, 3, 2));
    // Scaling about (1, 1) by (-1, 2) leaves the first corner in place and sends (3, 2) to x = 1 -
    // 2 = -1 and y = 1 + 2 = 3. The first corner now has the larger x, which getMinX() and Width()
    // must cope with.
    b.Scale(Position3D(1, 1, 0, 1), Position3D(-1, 2, 1, 1));
    EXPECT_TRUE(BoxIs(b, 1, 1, -1, 3));
    EXPECT_EQ(b.getMinX(), -1.0);
    EXPECT_EQ(b.Width(), 2.0f);

    BoundBox r(1, 0, 2, 0);
    // A positive 90 degrees about z turns (1, 0) into (0, -1), which is clockwise with y up. The
    // small tolerance absorbs rounding in the rotation.
    r.Translate(Matrix4D::getRotateMatrix(90, 0, 0, 1));
    EXPECT_TRUE(PointNear(r.getFirstPt(), 0, -1, 0, 1e-6f));
    EXPECT_TRUE(PointNear(r.getSecondPt(), 0, -2, 0, 1e-6f));
}
