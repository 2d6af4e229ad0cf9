#include "geometry/Matrix4D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/geometry/PointMatchers.h"

namespace {

Matrix4D sample() {
    double v[16];
    for (int i = 0; i < 16; ++i)
        v[i] = i + 1;
    return Matrix4D(v);
}

}  // namespace

TEST(Matrix4D, KindFromConstruction) {
    EXPECT_EQ(Matrix4D().getKind(), Matrix4D::KindIdentity);

    double nearIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(Matrix4D(nearIdentity).getKind(), Matrix4D::KindIdentity);
    nearIdentity[6] = 1e-300;
    EXPECT_EQ(Matrix4D(nearIdentity).getKind(), Matrix4D::KindGeneral);

    float floats[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(Matrix4D(floats).getKind(), Matrix4D::KindIdentity);

    const Matrix4D identity;
    const Matrix4D copied(identity);
    EXPECT_EQ(copied.getKind(), Matrix4D::KindGeneral);
    EXPECT_TRUE(copied == identity);
    Matrix4D assigned = sample();
    assigned = identity;
    EXPECT_EQ(assigned.getKind(), Matrix4D::KindIdentity);

    EXPECT_EQ(Matrix4D::getTranslateMatrix(1, 2, 3).getKind(), Matrix4D::KindTranslation);
    EXPECT_EQ(Matrix4D::getRotateMatrix(30, 0, 0, 1).getKind(), Matrix4D::KindRotation);
}

TEST(Matrix4D, ProductWithIdentityIsMarkedGeneral) {
    const Matrix4D identity;
    const Matrix4D m = sample();
    const Matrix4D left = identity * m;
    const Matrix4D right = m * identity;
    const Matrix4D both = identity * identity;
    EXPECT_TRUE(left == m);
    EXPECT_TRUE(right == m);
    EXPECT_TRUE(both == identity);
    EXPECT_EQ(left.getKind(), Matrix4D::KindGeneral);
    EXPECT_EQ(right.getKind(), Matrix4D::KindGeneral);
    EXPECT_EQ(both.getKind(), Matrix4D::KindGeneral);
}

TEST(Matrix4D, FullProductIsRowTimesColumn) {
    const Matrix4D m = sample();
    const Matrix4D sq = m * m;
    // Row 0 of m is 1..4, column 1 is 2, 6, 10, 14.
    EXPECT_EQ(sq[1], 1 * 2 + 2 * 6 + 3 * 10 + 4 * 14);
    const Matrix4D t = Matrix4D::getTranslateMatrix(1, 0, 0) * Matrix4D::getTranslateMatrix(0, 2, 0);
    EXPECT_EQ(t[3], 1.0);
    EXPECT_EQ(t[7], 2.0);
}

TEST(Matrix4D, InPlaceProductKeepsKindOfTheOtherOperand) {
    Matrix4D a;
    a *= Matrix4D::getRotateMatrix(90, 0, 0, 1);
    EXPECT_EQ(a.getKind(), Matrix4D::KindRotation);

    Matrix4D r = Matrix4D::getRotateMatrix(90, 0, 0, 1);
    const Matrix4D before = r;
    r *= Matrix4D();
    EXPECT_TRUE(r == before);
    EXPECT_EQ(r.getKind(), Matrix4D::KindRotation);

    r *= sample();
    EXPECT_EQ(r.getKind(), Matrix4D::KindGeneral);
}

TEST(Matrix4D, RotationTurnsOppositeWaysUnderTheTwoProducts) {
    const Matrix4D r = Matrix4D::getRotateMatrix(90, 0, 0, 1);
    EXPECT_TRUE(PointNear(r * Position3D(1, 0, 0, 1), 0, 1, 0, 1e-6f));
    EXPECT_TRUE(PointNear(Position3D(1, 0, 0, 1) * r, 0, -1, 0, 1e-6f));
    EXPECT_TRUE(VectorNear(r * Vector3D(1, 0, 0, 0), 0, 1, 0, 1e-6f));
}

TEST(Matrix4D, RotationAxisIsNormalised) {
    EXPECT_TRUE(Matrix4D::getRotateMatrix(90, 0, 0, 2) == Matrix4D::getRotateMatrix(90, 0, 0, 1));
    EXPECT_TRUE(Matrix4D::getRotateMatrix(90, Vector3D(0, 0, 5, 0)) == Matrix4D::getRotateMatrix(90, 0, 0, 1));

    const Matrix4D zeroAxis = Matrix4D::getRotateMatrix(45, 0, 0, 0);
    EXPECT_TRUE(zeroAxis == Matrix4D());
    EXPECT_EQ(zeroAxis.getKind(), Matrix4D::KindRotation);
    EXPECT_TRUE(Matrix4D::getRotateMatrix(45, Vector3D()) == Matrix4D());
}

TEST(Matrix4D, TranslationMatchesColumnProduct) {
    const Matrix4D t = Matrix4D::getTranslateMatrix(5, 6, 7);
    EXPECT_TRUE(PointNear(t * Position3D(1, 1, 1, 1), 6, 7, 8, 0));
    // The point's w scales the translation in the column product.
    EXPECT_TRUE(PointNear(t * Position3D(1, 1, 1, 0), 1, 1, 1, 0));
    EXPECT_TRUE(Matrix4D::getTranslateMatrix(Vector3D(5, 6, 7, 0)) == t);
}

TEST(Matrix4D, BadIndexPrintsAndChangesNothing) {
    Matrix4D m = sample();
    const Matrix4D before = m;
    testing::internal::CaptureStdout();
    const Vector3D c = m.column(4);
    const Vector3D r = m.row(-1);
    m.setColumn(7, Vector3D(1, 1, 1, 1));
    m.setRow(-2, Vector3D(1, 1, 1, 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrong Index!Wrong Index!Wrong Index!Wrong Index!");
    EXPECT_TRUE(VectorNear(c, 0, 0, 0, 0));
    EXPECT_TRUE(VectorNear(r, 0, 0, 0, 0));
    EXPECT_TRUE(m == before);
}

TEST(Matrix4D, RowsColumnsAndExports) {
    Matrix4D m = sample();
    EXPECT_TRUE(VectorNear(m.column(1), 2, 6, 10, 0));
    EXPECT_TRUE(VectorNear(m.row(2), 9, 10, 11, 0));
    m.setColumn(3, Vector3D(-1, -2, -3, -4));
    EXPECT_EQ(m[15], -4.0);
    EXPECT_EQ(m[7], -2.0);
    m.setRow(0, Vector3D(7, 8, 9, 10));
    EXPECT_EQ(m[3], 10.0);

    const Matrix4D s = sample();
    const auto columnMajor = s.Datas();
    const auto rowMajor = s.Datas0();
    EXPECT_EQ(columnMajor[1], s[4]);
    EXPECT_EQ(rowMajor[1], s[1]);
    EXPECT_TRUE(s.MatrixTransposed().MatrixTransposed() == s);
    EXPECT_EQ(Matrix4D().MatrixTransposed().getKind(), Matrix4D::KindIdentity);
}

TEST(Matrix4D, ColumnsConstructor) {
    const Matrix4D m(Vector3D(1, 2, 3, 4), Vector3D(5, 6, 7, 8), Vector3D(9, 10, 11, 12), Position3D(13, 14, 15, 16));
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[4], 2.0);
    EXPECT_EQ(m[12], 4.0);
    EXPECT_EQ(m[1], 5.0);
    EXPECT_EQ(m[3], 13.0);
    EXPECT_EQ(m[15], 16.0);
    EXPECT_EQ(m.getKind(), Matrix4D::KindGeneral);
}

TEST(Matrix4D, EulerOfZeroIsIdentityValues) {
    Matrix4D m = sample();
    m.Eular2Matrix(0, 0, 0);
    EXPECT_TRUE(m == Matrix4D());
    EXPECT_EQ(m.getKind(), Matrix4D::KindGeneral);
    m.Eular2Matrix(0, 0, std::acos(-1.0) / 2);
    EXPECT_NEAR(m[1], 1.0, 1e-12);
    EXPECT_NEAR(m[4], -1.0, 1e-12);
}

TEST(Matrix4D, ElementwiseArithmetic) {
    Matrix4D m;
    m += Matrix4D();
    EXPECT_EQ(m[0], 2.0);
    EXPECT_EQ(m.getKind(), Matrix4D::KindGeneral);
    m -= Matrix4D();
    EXPECT_TRUE(m == Matrix4D());
    m *= 3.0f;
    EXPECT_EQ(m[5], 3.0);
    m /= 2.0f;
    EXPECT_EQ(m[10], 1.5);
}

TEST(Matrix4D, GlobalToLocalReplacesLastRow) {
    const Matrix4D r = Matrix4D::getRotateMatrix(90, 0, 0, 1);
    const Position3D p(1, 0, 0, 1);
    const Matrix4D local = Matrix4D::_Global2LocalCoord_RotateMat(r, p);
    // p * r = (0, -1, 0)
    EXPECT_NEAR(local[12], -1.0, 1e-6);
    EXPECT_NEAR(local[13], -1.0, 1e-6);
    EXPECT_NEAR(local[14], 0.0, 1e-6);
    EXPECT_EQ(local[0], r[0]);
    EXPECT_EQ(local.getKind(), Matrix4D::KindGeneral);
}
