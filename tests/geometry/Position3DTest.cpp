#include "geometry/Position3D.h"

#include <gtest/gtest.h>

#include <numbers>

#include "geometry/Matrix4D.h"
#include "geometry/Vector3D.h"
#include "tests/geometry/PointMatchers.h"

constexpr double kPi = std::numbers::pi;

TEST(Position3D, DefaultIsOriginWithUnitW) {
    const Position3D p;
    EXPECT_EQ(p.X(), 0.0f);
    EXPECT_EQ(p.Y(), 0.0f);
    EXPECT_EQ(p.Z(), 0.0f);
    EXPECT_EQ(p.W(), 1.0f);
}

TEST(Position3D, IsEqualUsesAbsoluteToleranceAndIgnoresW) {
    const Position3D origin(0, 0, 0, 1);
    EXPECT_TRUE(origin.isEqual(Position3D(1e-6f, 0, 0, 1)));
    EXPECT_FALSE(origin.isEqual(Position3D(2e-6f, 0, 0, 1)));
    EXPECT_FALSE(origin.isEqual(Position3D(0, 0, 2e-6f, 1)));
    EXPECT_TRUE(origin.isEqual(Position3D(0, 0, 0, 7)));
}

TEST(Position3D, IsInRectIsInclusiveWithCornersInAnyOrder) {
    EXPECT_TRUE(Position3D(1, 1, 0, 1).isInRect(Position3D(2, 2, 0, 1), Position3D(0, 0, 0, 1)));
    EXPECT_TRUE(Position3D(2, 0, 0, 1).isInRect(Position3D(2, 2, 0, 1), Position3D(0, 0, 0, 1)));
    EXPECT_TRUE(Position3D(1, 1, 50, 1).isInRect(Position3D(0, 0, 0, 1), Position3D(2, 2, 0, 1)));
    EXPECT_FALSE(Position3D(2.01f, 1, 0, 1).isInRect(Position3D(0, 0, 0, 1), Position3D(2, 2, 0, 1)));
}

TEST(Position3D, MinAndMaxKeepW) {
    Position3D p(1, 5, 3, 2);
    p.minP(Position3D(2, 4, 3, 1));
    EXPECT_TRUE(PointNear(p, 1, 4, 3, 0));
    EXPECT_EQ(p.W(), 2.0f);
    p.maxP(Position3D(7, 0, 9, 1));
    EXPECT_TRUE(PointNear(p, 7, 4, 9, 0));
    EXPECT_EQ(p.W(), 2.0f);
}

TEST(Position3D, RotateAboutOriginAndAboutCentre) {
    Position3D p(1, 0, 0, 1);
    p.Rotate(kPi / 2);
    EXPECT_TRUE(PointNear(p, 0, 1, 0));

    Position3D q(2, 0, 0, 1);
    q.Rotate(Position3D(1, 0, 0, 1), kPi);
    EXPECT_TRUE(PointNear(q, 0, 0, 0));
    EXPECT_EQ(q.W(), 1.0f);

    // Radius and start angle of the rotation about the origin both include z:
    // (3, 0, 4) has radius 5 and starts at acos(3 / 5).
    Position3D r(3, 0, 4, 1);
    r.Rotate(kPi);
    EXPECT_TRUE(PointNear(r, -3, -4, 4));
}

TEST(Position3D, ScaleAboutCentre) {
    Position3D p(3, 4, 1, 0);
    p.Scale(Position3D(1, 1, 0, 1), Position3D(2, -1, 3, 1));
    EXPECT_TRUE(PointNear(p, 5, -2, 3));
    EXPECT_EQ(p.W(), 1.0f);
}

TEST(Position3D, MirrorAboutLine) {
    struct Case {
        Position3D point, p1, p2;
        float ex, ey, ez;
    };
    const Case cases[] = {
        {{1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, 1, -1, 0},
        {{2, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 0, 1}, 0, 2, 0},
        {{-3, 2, 0, 1}, {0, 0, 0, 1}, {0, 5, 0, 1}, 3, 2, 0},
        // A point on either line point stays where it is.
        {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, 0, 0, 0},
        {{1, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, 1, 0, 0},
        // Coinciding line points mirror about the horizontal through them.
        {{2, 3, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, 2, -1, 0},
    };
    for (const Case& c : cases) {
        Position3D p = c.point;
        p.Mirror(c.p1, c.p2);
        EXPECT_TRUE(PointNear(p, c.ex, c.ey, c.ez)) << "point " << c.point.X() << "," << c.point.Y();
    }
}

TEST(Position3D, PointLineDistance) {
    const Position3D p(0, 1, 0, 1);
    EXPECT_NEAR(p.PointLineDistance(Position3D(0, 0, 0, 1), Position3D(2, 0, 0, 1)), 1.0, 1e-6);
    EXPECT_NEAR(p.PointLineDistance(Position3D(0, 0, 0, 1), Position3D(0, 0, 0, 1)), 1.0, 1e-6);
    EXPECT_NEAR(Position3D(5, 3, 4, 1).PointLineDistance(Position3D(0, 0, 0, 1), Position3D(1, 0, 0, 1)), 5.0, 1e-6);
}

TEST(Position3D, ArithmeticSetsWByResultKind) {
    const Position3D a(1, 2, 3, 5);
    const Position3D b(4, 6, 8, 5);
    EXPECT_EQ((a + b).W(), 1.0f);
    const Vector3D d = b - a;
    EXPECT_TRUE(VectorNear(d, 3, 4, 5, 0));
    EXPECT_EQ(d.W(), 0.0f);
    EXPECT_TRUE(PointNear(a + d, 4, 6, 8, 0));
    EXPECT_TRUE(PointNear(b - d, 1, 2, 3, 0));

    Position3D c = a;
    c += d;
    EXPECT_EQ(c.W(), 5.0f);
    c -= d;
    EXPECT_TRUE(PointNear(c, 1, 2, 3, 0));
}

TEST(Position3D, RowVectorProductDividesByW) {
    double values[16] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3};
    const Matrix4D m(values);
    // W = x * m3 + m15 = 1 + 3 = 4
    const Position3D p = Position3D(1, 2, 0, 1) * m;
    EXPECT_TRUE(PointNear(p, 0.25f, 0.5f, 0.0f, 1e-7f));
    EXPECT_EQ(p.W(), 1.0f);

    Position3D q(1, 2, 0, 9);
    q *= m;
    EXPECT_TRUE(PointNear(q, 0.25f, 0.5f, 0.0f, 1e-7f));
    EXPECT_EQ(q.W(), 9.0f);
}

TEST(Position3D, TranslateByMatrixLeavesPointAlone) {
    double values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    const Matrix4D m(values);
    const Position3D p(1, 2, 3, 1);
    EXPECT_TRUE(PointNear(p.Translate(m), 11, 22, 33, 0));
    EXPECT_TRUE(PointNear(p, 1, 2, 3, 0));
}

TEST(Position3D, SetPolarKeepsW) {
    Position3D p(9, 9, 9, 4);
    p.setPolar(2.0, kPi / 2);
    EXPECT_TRUE(PointNear(p, 0, 2, 0));
    EXPECT_EQ(p.W(), 4.0f);
}
