#include "geometry/GeomPolyLine.h"

#include <gtest/gtest.h>

TEST(GeomPolyLine, RectAndClosedWaitForSetGeomCurve) {
    const std::vector<Position3D> pts = {{0, 0, 0, 1}, {5, 2, 0, 1}, {0, 0, 0, 1}};
    GeomPolyLine poly(pts);
    EXPECT_EQ(poly.GeomType(), GeomTypePolyLine);
    EXPECT_EQ(poly.GetPolyLine().size(), 9u);
    EXPECT_TRUE(poly.getRect().isEmpty());
    EXPECT_FALSE(poly.isClosed());

    poly.SetGeomCurve(pts);
    EXPECT_EQ(poly.getRect().getMaxX(), 5.0);
    EXPECT_TRUE(poly.isClosed());

    poly.SetPolyLine({{9, 9, 0, 1}, {10, 10, 0, 1}});
    EXPECT_EQ(poly.getRect().getMaxX(), 5.0);
    EXPECT_TRUE(poly.isClosed());
}

TEST(GeomPolyLine, CopyKeepsPointsWithDefaultRect) {
    GeomPolyLine poly({{0, 0, 0, 1}, {5, 2, 0, 1}});
    poly.Translate(Vector3D(1, 1, 0, 0));
    const std::unique_ptr<GeomCurve> copy = poly.Copy();
    EXPECT_EQ(copy->GeomType(), GeomTypePolyLine);
    EXPECT_EQ(copy->GetPolyLine(), poly.GetPolyLine());
    EXPECT_TRUE(copy->getRect().isEmpty());
}
