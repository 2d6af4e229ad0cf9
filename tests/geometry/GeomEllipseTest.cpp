#include "geometry/GeomEllipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/geometry/PointMatchers.h"

using std::numbers::pi;

TEST(GeomEllipse, CircleHasSixtyFourPoints) {
    const Position3D c(3, 4, 0, 1);
    const GeomEllipse circle(c, 10);
    EXPECT_EQ(circle.GeomType(), GeomTypeEllipse);
    const std::vector<Position3D> pts = circle.GetPolyLine1();
    ASSERT_EQ(pts.size(), 64u);
    EXPECT_TRUE(PointNear(pts.front(), 13, 4, 0, 1e-4f));
    EXPECT_TRUE(PointNear(pts.back(), 13, 4, 0, 1e-4f));
    EXPECT_TRUE(PointNear(pts[1], 3 + 10 * std::cos(0.1f), 4 + 10 * std::sin(0.1f), 0, 1e-4f));
    EXPECT_FALSE(circle.isClosed());
    EXPECT_NEAR(circle.getRect().Width(), 20, 0.01);
    EXPECT_NEAR(circle.getRect().Length(), 20, 0.01);
    EXPECT_NEAR(circle.getRect().getCenterPt().X(), 3, 0.01);
}

TEST(GeomEllipse, QuarterArcBothWays) {
    const Position3D c(0, 0, 0, 1);
    const GeomEllipse ccw(c, 10, 0, 90, false);
    const std::vector<Position3D> forward = ccw.GetPolyLine1();
    EXPECT_TRUE(PointNear(forward.front(), 10, 0, 0, 1e-4f));
    EXPECT_TRUE(PointNear(forward.back(), 0, 10, 0, 1e-4f));
    for (const Position3D& p : forward) {
        EXPECT_GE(p.X(), -1e-4f);
        EXPECT_GE(p.Y(), -1e-4f);
    }
    EXPECT_EQ(forward.size(), 17u);

    const GeomEllipse cw(c, 10, 0, 90, true);
    const std::vector<Position3D> backward = cw.GetPolyLine1();
    EXPECT_TRUE(PointNear(backward.front(), 10, 0, 0, 1e-4f));
    EXPECT_TRUE(PointNear(backward.back(), 0, 10, 0, 1e-4f));
    // The long way round passes through (0, -10).
    bool passesBottom = false;
    for (const Position3D& p : backward)
        passesBottom = passesBottom || (std::abs(p.X()) < 0.5f && p.Y() < -9.9f);
    EXPECT_TRUE(passesBottom);
    EXPECT_NEAR(backward[1].Y(), -1.0, 0.01);
}

TEST(GeomEllipse, EqualAnglesAndZeroAxis) {
    const Position3D c(1, 1, 0, 1);
    const GeomEllipse full(c, 10, 30, 30, false);
    EXPECT_EQ(full.GetPolyLine1().size(), 64u);
    const GeomEllipse onlyEnd(c, 10, 30, 30, true);
    ASSERT_EQ(onlyEnd.GetPolyLine1().size(), 1u);
    EXPECT_TRUE(PointNear(onlyEnd.GetStartPt(), 1 + 10 * std::cos(pi / 6), 1 + 10 * std::sin(pi / 6), 0, 1e-4f));

    const GeomEllipse dot(Position3D(2, 3, 4, 1), Vector3D(0, 0, 0, 0), 0.5);
    EXPECT_EQ(dot.GetPolyLine(), (std::vector<float>{2, 3, 4}));
}

TEST(GeomEllipse, MajorAxisTurnsTheEllipse) {
    const GeomEllipse e(Position3D(10, 20, 0, 1), Vector3D(0, 5, 0, 0), 0.5);
    // Chords of about 0.5 leave the sampled box a little inside the true one.
    const BoundBox& box = e.getRect();
    EXPECT_NEAR(box.getMinY(), 15, 1e-2);
    EXPECT_NEAR(box.getMaxY(), 25, 1e-2);
    EXPECT_NEAR(box.getMinX(), 7.5, 1e-2);
    EXPECT_NEAR(box.getMaxX(), 12.5, 1e-2);
}

TEST(GeomEllipse, TransformsKeepParametersInStep) {
    GeomEllipse arc(Position3D(0, 0, 0, 1), Vector3D(4, 0, 0, 0), 1.0, 0.5, 1.0);
    arc.Rotate(-pi);
    EXPECT_NEAR(arc.GetStartAngle(), 0.5 - pi + 2 * pi, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), 1.0 - pi + 2 * pi, 1e-12);

    GeomEllipse m(Position3D(0, 5, 0, 1), Vector3D(4, 0, 0, 0), 1.0, 0.5, 1.0);
    const size_t count = m.GetPolyLine1().size();
    m.Mirror(Position3D(0, 0, 0, 1), Position3D(1, 0, 0, 1));
    EXPECT_NEAR(m.GetStartAngle(), 2 * pi - 0.5, 1e-12);
    EXPECT_NEAR(m.GetEndAngle(), 2 * pi - 1.0, 1e-12);
    EXPECT_TRUE(m.IsReverse());
    EXPECT_TRUE(PointNear(m.GetCenter(), 0, -5, 0));
    // The points are mirrored and reversed: the list now starts at the mirrored end.
    const std::vector<Position3D> pts = m.GetPolyLine1();
    ASSERT_EQ(pts.size(), count);
    EXPECT_TRUE(PointNear(pts.front(), 4 * std::cos(1.0f), -5 - 4 * std::sin(1.0f), 0, 1e-4f));

    GeomEllipse moved(Position3D(0, 0, 0, 1), 2);
    moved.Translate(Vector3D(1, 2, 0, 0));
    EXPECT_TRUE(PointNear(moved.GetCenter(), 1, 2, 0, 0));
    moved.Translate(Matrix4D::getTranslateMatrix(5, 5, 5).MatrixTransposed());
    EXPECT_TRUE(PointNear(moved.GetCenter(), 1, 2, 0, 0));
    EXPECT_NEAR(moved.getRect().getMinX(), 4, 1e-2);

    GeomEllipse scaled(Position3D(1, 1, 0, 1), 2);
    scaled.Scale(Position3D(2, 3, 1, 1));
    EXPECT_TRUE(PointNear(scaled.GetCenter(), 2, 3, 0, 0));
    EXPECT_TRUE(VectorNear(scaled.GetMajorAxis(), 4, 0, 0, 0));
    EXPECT_DOUBLE_EQ(scaled.GetRatio(), 1.0);
}

TEST(GeomEllipse, CopyAndAssignment) {
    GeomEllipse e(Position3D(0, 0, 0, 1), 3, 10, 80, true);
    e.TextList().push_back("note");
    const std::unique_ptr<GeomCurve> copy = e.Copy();
    const auto* ellipse = dynamic_cast<const GeomEllipse*>(copy.get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->GetPolyLine(), e.GetPolyLine());
    EXPECT_TRUE(ellipse->IsReverse());
    EXPECT_TRUE(ellipse->TextList().empty());
    EXPECT_EQ(ellipse->getRect().getMaxX(), e.getRect().getMaxX());

    GeomEllipse target;
    target = e;
    EXPECT_EQ(target.GetPolyLine(), e.GetPolyLine());
    EXPECT_TRUE(target.TextList().empty());
    EXPECT_EQ(target.getRect().getMinY(), e.getRect().getMinY());
}

TEST(GeomEllipse, HugeOrInfiniteAnglesDoNotHang) {
    const GeomEllipse huge(Position3D(0, 0, 0, 1), Vector3D(1, 0, 0, 0), 1.0, 1e30, 2e30);
    EXPECT_FALSE(huge.isEmpty());
    const GeomEllipse endless(Position3D(0, 0, 0, 1), Vector3D(1, 0, 0, 0), 1.0, 0.0, INFINITY);
    EXPECT_FALSE(endless.isEmpty());
    const GeomEllipse flat(Position3D(0, 0, 0, 1), Vector3D(1, 0, 0, 0), -1.75, 0.0, 1.0);
    EXPECT_FALSE(flat.isEmpty());
}
