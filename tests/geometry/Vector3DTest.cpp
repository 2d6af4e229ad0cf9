#include "geometry/Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/Matrix4D.h"
#include "tests/geometry/PointMatchers.h"

using std::numbers::pi;

TEST(Vector3D, AngleCoversAllQuadrantsAndShortVectors) {
    struct Case {
        Vector3D v;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0, 0}, 0.0},         {{0, 1, 0, 0}, pi / 2}, {{-1, 0, 0, 0}, pi},     {{0, -1, 0, 0}, 3 * pi / 2},
        {{1, -1, 0, 0}, 7 * pi / 4}, {{0, 0, 0, 0}, 0.0},    {{1e-7f, 0, 0, 0}, 0.0}, {{-1e-7f, 0, 0, 0}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.v.Angle(), c.angle, 1e-6) << c.v.X() << "," << c.v.Y();
}

TEST(Vector3D, NormalizeFollowsItsTolerances) {
    Vector3D v(3, 4, 0, 7);
    v.normalize();
    EXPECT_TRUE(VectorNear(v, 0.6f, 0.8f, 0.0f, 1e-7f));
    EXPECT_EQ(v.W(), 7.0f);

    // Squared length 1e-6 is within 1e-5 of zero: left unchanged.
    Vector3D tiny(0.001f, 0, 0, 0);
    tiny.normalize();
    EXPECT_EQ(tiny.X(), 0.001f);
    const Vector3D tinyUnit = Vector3D(0.001f, 0, 0, 0).normalized();
    EXPECT_TRUE(VectorNear(tinyUnit, 0, 0, 0, 0));

    // Nearly unit length is copied exactly, w included.
    const Vector3D almost = Vector3D(1.000001f, 0, 0, 3).normalized();
    EXPECT_EQ(almost.X(), 1.000001f);
    EXPECT_EQ(almost.W(), 3.0f);

    const Vector3D scaled = Vector3D(0, 0, 10, 3).normalized();
    EXPECT_TRUE(VectorNear(scaled, 0, 0, 1, 0));
    EXPECT_EQ(scaled.W(), 0.0f);
}

TEST(Vector3D, AngleToTakesArgumentAsUnit) {
    EXPECT_EQ(Vector3D(2, 0, 0, 0).AngleTo(Vector3D(1, 0, 0, 0)), 0.0);
    EXPECT_NEAR(Vector3D(1, 0, 0, 0).AngleTo(Vector3D(0, 1, 0, 0)), pi / 2, 1e-7);
    EXPECT_EQ(Vector3D(0, 0, 0, 0).AngleTo(Vector3D(0, 1, 0, 0)), 0.0);
    // angleTo is the direction from this to the argument.
    EXPECT_NEAR(Vector3D(1, 1, 0, 0).angleTo(Vector3D(1, 0, 0, 0)), 3 * pi / 2, 1e-6);
}

TEST(Vector3D, ProductsAndTests) {
    const Vector3D x(1, 0, 0, 0), y(0, 1, 0, 0);
    EXPECT_TRUE(VectorNear(Vector3D::crossProduct(x, y), 0, 0, 1, 0));
    EXPECT_EQ(Vector3D::dotProduct(Vector3D(1, 2, 3, 9), Vector3D(4, 5, 6, 9)), 32.0f);
    EXPECT_TRUE(Vector3D::IsParallel(Vector3D(2, 0, 0, 0), Vector3D(-5, 0, 0, 0)));
    EXPECT_FALSE(Vector3D::IsParallel(x, y));
    EXPECT_TRUE(Vector3D::IsOrthogonal(x, y));
    EXPECT_FALSE(Vector3D::IsOrthogonal(x, Vector3D(1, 1, 0, 0)));
    EXPECT_EQ(Vector3D(3, 4, 12, 0).length(), 13.0f);
}

TEST(Vector3D, FreeOperatorsGiveVectors) {
    const Vector3D v(1, 2, 3, 1);
    EXPECT_TRUE(VectorNear(v * 2.0f, 2, 4, 6, 0));
    EXPECT_TRUE(VectorNear(2.0f * v, 2, 4, 6, 0));
    EXPECT_EQ((v * 2.0f).W(), 0.0f);
    EXPECT_TRUE(VectorNear(v - Vector3D(1, 1, 1, 1), 0, 1, 2, 0));
    EXPECT_TRUE(VectorNear(v / 2.0f, 0.5f, 1, 1.5f, 0));
    EXPECT_TRUE(std::isinf((v / 0.0f).X()));
}

TEST(Vector3D, CentredTransformsTreatVectorAsPosition) {
    Vector3D v(2, 0, 0, 0);
    v.Rotate(Position3D(1, 0, 0, 1), pi / 2);
    EXPECT_TRUE(VectorNear(v, 1, 1, 0));
    EXPECT_EQ(v.W(), 0.0f);

    Vector3D s(2, 2, 0, 0);
    s.Scale(Position3D(1, 1, 0, 1), 3, 2, 1);
    EXPECT_TRUE(VectorNear(s, 4, 3, 0));

    Vector3D m(1, 1, 0, 5);
    const Vector3D copy = m.Mirror(Position3D(0, 0, 0, 1), Position3D(1, 0, 0, 1));
    EXPECT_TRUE(VectorNear(m, 1, -1, 0));
    EXPECT_EQ(m.W(), 5.0f);
    EXPECT_EQ(copy.W(), 0.0f);
}

TEST(Vector3D, TranslateByMatrixUsesRowProduct) {
    const Matrix4D r = Matrix4D::getRotateMatrix(90, 0, 0, 1);
    const Vector3D v(1, 0, 0, 0);
    EXPECT_TRUE(VectorNear(v.Translate(r), 0, -1, 0));
    EXPECT_EQ(v.Translate(r).W(), 0.0f);
}
