#include "geometry/GeomCurve.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <functional>
#include <numbers>
#include <random>

#include "tests/geometry/PointMatchers.h"
#include "tests/geometry/TestPoints.h"

TEST(GeomCurve, ClosedFlagAndRectFromFloatList) {
    const GeomCurve closed(flat({{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_TRUE(closed.isClosed());
    EXPECT_TRUE(PointNear(closed.getRect().getFirstPt(), 0, 0, 0, 0));
    EXPECT_TRUE(PointNear(closed.getRect().getSecondPt(), 1, 1, 0, 0));
    EXPECT_EQ(closed.GeomType(), GeomTypeCurve);

    const GeomCurve open(flat({{0, 0}, {1, 0}, {1, 1}, {1e-5f, 0}}));
    EXPECT_FALSE(open.isClosed());
}

TEST(GeomCurve, RectCoversCoordinatesBeyondTenMillion) {
    const GeomCurve far(flat({{2e7f, 3e7f}, {2.5e7f, 3.5e7f}}));
    EXPECT_EQ(far.getRect().getMinX(), 2e7);
    EXPECT_EQ(far.getRect().getMinY(), 3e7);
    EXPECT_EQ(far.getRect().getMaxX(), 2.5e7);
    const GeomCurve negative(flat({{-3e7f, -1}, {-2e7f, -2}}));
    EXPECT_EQ(negative.getRect().getMaxX(), -2e7);
}

TEST(GeomCurve, SetGeomCurveWithEmptyOrPartialLists) {
    GeomCurve c(flat({{0, 0}, {1, 0}, {0, 0}}));
    c.SetGeomCurve(std::vector<float>{});
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(c.isClosed());
    EXPECT_EQ(c.getRect().getMaxX(), 1.0);

    GeomCurve d(flat({{0, 0}, {1, 2}}));
    d.SetGeomCurve(std::vector<Position3D>{});
    EXPECT_EQ(d.GetPolyLine().size(), 6u);

    // Two floats hold no whole point.
    GeomCurve partial;
    partial.SetGeomCurve(std::vector<float>{5, 6});
    EXPECT_TRUE(PointNear(partial.GetStartPt(), 0, 0, 0, 0));
    EXPECT_FALSE(partial.isClosed());
    EXPECT_TRUE(PointNear(partial.getRect().getFirstPt(), 1e7f, 1e7f, 1e7f, 0));
    EXPECT_TRUE(PointNear(partial.getRect().getSecondPt(), -1e7f, -1e7f, -1e7f, 0));
}

TEST(GeomCurve, StartEndAndPoints) {
    const GeomCurve c(std::vector<float>{1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(PointNear(c.GetStartPt(), 1, 2, 3, 0));
    EXPECT_TRUE(PointNear(c.GetEndPt(), 5, 6, 7, 0));
    EXPECT_EQ(c.GetPolyLine1().size(), 2u);
    EXPECT_TRUE(PointNear(GeomCurve().GetEndPt(), 0, 0, 0, 0));
}

TEST(GeomCurve, ClearDataResetsPointsAndRectOnly) {
    GeomCurve c(flat({{0, 0}, {4, 4}, {0, 0}}));
    c.PointList().emplace_back(1, 1, 1, 1);
    c.ClearData();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(c.getRect().isEmpty());
    EXPECT_TRUE(c.isClosed());
    EXPECT_EQ(c.PointList().size(), 1u);
}

TEST(GeomCurve, CopyRebuildsFromPointsOnly) {
    GeomCurve c(flat({{0, 0}, {2, 1}}));
    c.TextList().push_back("kept");
    GeomCurve assigned;
    assigned = c;
    EXPECT_EQ(assigned.TextList().size(), 1u);
    const std::unique_ptr<GeomCurve> copy = c.Copy();
    EXPECT_EQ(copy->GetPolyLine(), c.GetPolyLine());
    EXPECT_TRUE(copy->TextList().empty());
    EXPECT_EQ(copy->getRect().getMaxX(), 2.0);
}

TEST(GeomCurve, ReducePoint) {
    struct Case {
        std::vector<std::pair<float, float>> in, out;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0.001f}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {4, 0}}},
        {{{0, 0}, {1, 0.5f}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {1, 0.5f}, {2, 0}, {4, 0}}},
        // Three points are left alone however straight.
        {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        // A spike back to its start keeps its apex.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}}, {{0, 0}, {3, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        GeomCurve curve(flat(c.in));
        curve.ReducePoint();
        EXPECT_EQ(curve.GetPolyLine(), flat(c.out)) << "input of " << c.in.size() << " points";
    }
}

TEST(GeomCurve, MirrorReversesOrder) {
    GeomCurve c(flat({{0, 1}, {1, 1}, {2, 2}}));
    c.Mirror(Position3D(0, 0, 0, 1), Position3D(1, 0, 0, 1));
    const std::vector<Position3D> pts = c.GetPolyLine1();
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(PointNear(pts[0], 2, -2, 0));
    EXPECT_TRUE(PointNear(pts[1], 1, -1, 0));
    EXPECT_TRUE(PointNear(pts[2], 0, -1, 0));
    EXPECT_NEAR(c.getRect().getMinY(), -2.0, 1e-5);
}

TEST(GeomCurve, TransformsUpdateRect) {
    GeomCurve c(flat({{1, 0}, {2, 0}}));
    c.Rotate(std::numbers::pi / 2);
    EXPECT_NEAR(c.getRect().getMaxY(), 2.0, 1e-5);
    c.Translate(Vector3D(10, 0, 0, 0));
    EXPECT_NEAR(c.getRect().getMinX(), 10.0, 1e-5);
    c.Scale(Position3D(10, 0, 0, 1), Position3D(1, 2, 1, 1));
    EXPECT_NEAR(c.getRect().getMaxY(), 4.0, 1e-5);
    c.Translate(Matrix4D::getRotateMatrix(90, 0, 0, 1));
    // The row-vector product turns clockwise: (10, 4) goes to (4, -10).
    EXPECT_NEAR(c.getRect().getMaxX(), 4.0, 1e-4);
    EXPECT_NEAR(c.getRect().getMinY(), -10.0, 1e-4);
}

TEST(GeomCurve, AddPointArray) {
    struct Case {
        std::vector<std::pair<float, float>> old, pts;
        int mode;
        std::vector<std::pair<float, float>> out;
        bool closed;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, 3, {{0, 0}, {1, 0}, {2, 0}}, false},
        {{{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}, 4, {{0, 0}, {1, 0}, {2, 0}}, false},
        {{{0, 0}, {1, 0}}, {{0, 0}, {-1, 0}}, 1, {{-1, 0}, {0, 0}, {1, 0}}, false},
        {{{0, 0}, {1, 0}}, {{-1, 0}, {0, 0}}, 2, {{-1, 0}, {0, 0}, {1, 0}}, false},
        {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 0}}, 3, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true},
        {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, 7, {{0, 0}, {1, 0}}, false},
        // Fewer than two points give nothing to join.
        {{{0, 0}, {1, 0}}, {{5, 5}}, 1, {{0, 0}, {1, 0}}, false},
        {{{0, 0}, {1, 0}}, {}, 2, {{0, 0}, {1, 0}}, false},
    };
    for (const Case& c : cases) {
        GeomCurve curve(flat(c.old));
        curve.AddPointArray(points(c.pts), c.mode);
        EXPECT_EQ(curve.GetPolyLine(), flat(c.out)) << "mode " << c.mode;
        EXPECT_EQ(curve.isClosed(), c.closed) << "mode " << c.mode;
    }
    GeomCurve grown(flat({{0, 0}, {1, 0}}));
    grown.AddPointArray(points({{1, 0}, {5, 3}}), 3);
    EXPECT_EQ(grown.getRect().getMaxY(), 3.0);
}

TEST(GeomCurve, TransformsAgreeForOneAndManyThreads) {
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<float> coord(-1000.0f, 1000.0f);
    std::vector<float> xyz(3 * 5003);
    for (float& v : xyz)
        v = coord(rng);

    const Position3D centre(3, -7, 0, 1);
    const Position3D factor(1.5f, -0.5f, 2.0f, 1);
    const Position3D lineA(1, 2, 0, 1), lineB(-4, 9, 0, 1);
    const Matrix4D turn = Matrix4D::getRotateMatrix(33, 0, 0, 1) * Matrix4D::getTranslateMatrix(4, 5, 6);
    const std::vector<std::function<void(GeomCurve&)>> transforms = {
        [](GeomCurve& c) { c.Translate(Vector3D(1.25f, -3, 0.5f, 0)); },
        [&](GeomCurve& c) { c.Translate(turn); },
        [&](GeomCurve& c) { c.Rotate(centre, 0.7); },
        [](GeomCurve& c) { c.Rotate(-2.1); },
        [&](GeomCurve& c) { c.Scale(centre, factor); },
        [&](GeomCurve& c) { c.Scale(factor); },
        [&](GeomCurve& c) { c.Mirror(lineA, lineB); },
    };
    const int savedThreads = omp_get_max_threads();
    for (size_t t = 0; t < transforms.size(); ++t) {
        GeomCurve serial(xyz), parallel(xyz);
        omp_set_num_threads(1);
        transforms[t](serial);
        omp_set_num_threads(8);
        transforms[t](parallel);
        EXPECT_EQ(serial.GetPolyLine(), parallel.GetPolyLine()) << "transform " << t;
        EXPECT_EQ(serial.getRect().getMinX(), parallel.getRect().getMinX()) << "transform " << t;
        EXPECT_NE(serial.GetPolyLine(), xyz) << "transform " << t;
    }
    omp_set_num_threads(savedThreads);
}
