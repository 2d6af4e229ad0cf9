#include "geometry/GeomLine.h"

#include <gtest/gtest.h>

#include "tests/geometry/PointMatchers.h"

TEST(GeomLine, BuildsTwoPointList) {
    const GeomLine line(Position3D(0, 0, 0, 1), Position3D(3, 4, 0, 1));
    EXPECT_EQ(line.GeomType(), GeomTypeLine);
    EXPECT_EQ(line.GetPolyLine(), (std::vector<float>{0, 0, 0, 3, 4, 0}));
    EXPECT_EQ(line.getRect().getMaxY(), 4.0);
    EXPECT_FALSE(line.isClosed());
}

TEST(GeomLine, MatrixMovesPointsButNotEnds) {
    GeomLine line(Position3D(1, 0, 0, 1), Position3D(2, 0, 0, 1));
    double values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    line.Translate(Matrix4D(values));
    EXPECT_TRUE(PointNear(line.GetStartPt(), 11, 0, 0, 0));
    EXPECT_TRUE(PointNear(line.GetLineStart(), 1, 0, 0, 0));
    EXPECT_TRUE(PointNear(line.GetLineEnd(), 2, 0, 0, 0));
}

TEST(GeomLine, OtherTransformsMoveEndsWithPoints) {
    GeomLine line(Position3D(1, 1, 0, 1), Position3D(2, 3, 0, 1));
    line.Translate(Vector3D(1, 0, 0, 0));
    EXPECT_TRUE(PointNear(line.GetLineEnd(), 3, 3, 0, 0));
    line.Scale(Position3D(2, 2, 1, 1));
    EXPECT_TRUE(PointNear(line.GetLineStart(), 4, 2, 0, 0));
    EXPECT_TRUE(PointNear(line.GetStartPt(), 4, 2, 0, 0));

    // After a mirror the list runs from the mirrored end to the mirrored start.
    line.Mirror(Position3D(0, 0, 0, 1), Position3D(1, 0, 0, 1));
    EXPECT_TRUE(PointNear(line.GetLineStart(), 4, -2, 0));
    EXPECT_TRUE(PointNear(line.GetLineEnd(), 6, -6, 0));
    EXPECT_TRUE(PointNear(line.GetStartPt(), 6, -6, 0));
    EXPECT_TRUE(PointNear(line.GetEndPt(), 4, -2, 0));
}

TEST(GeomLine, CopyIsALineOfTheStoredEnds) {
    GeomLine line(Position3D(0, 0, 0, 1), Position3D(1, 0, 0, 1));
    line.Translate(Matrix4D::getRotateMatrix(90, 0, 0, 1));
    const std::unique_ptr<GeomCurve> copy = line.Copy();
    EXPECT_EQ(copy->GeomType(), GeomTypeLine);
    EXPECT_TRUE(PointNear(copy->GetEndPt(), 1, 0, 0, 0));
}
