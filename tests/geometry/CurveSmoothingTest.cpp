#include "geometry/CurveSmoothing.h"

#include <gtest/gtest.h>

#include "tests/geometry/PointMatchers.h"
#include "tests/geometry/TestPoints.h"

TEST(CurveSmoothing, SampleCubicBezierCounts) {
    std::vector<Position3D> straight;
    SampleCubicBezier(straight, 0, 0, 1, 0, 2, 0, 3, 0, 2);
    ASSERT_EQ(straight.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(PointNear(straight[i], static_cast<float>(i), 0, 0)) << i;
    EXPECT_EQ(straight[1].W(), 1.0f);

    // All four points equal: no start point, 15 inner samples and the end point.
    std::vector<Position3D> still;
    SampleCubicBezier(still, 4, 5, 4, 5, 4, 5, 4, 5, 15);
    ASSERT_EQ(still.size(), 16u);
    for (const Position3D& p : still)
        EXPECT_TRUE(PointNear(p, 4, 5, 0, 0));

    // The samples lie on the curve at t = h, 2h, ...
    std::vector<Position3D> arc;
    SampleCubicBezier(arc, 0, 0, 0, 10, 10, 10, 10, 0, 3);
    ASSERT_EQ(arc.size(), 5u);
    const double t = 0.5;
    const double yMid = 3 * (1 - t) * (1 - t) * t * 10 + 3 * (1 - t) * t * t * 10;
    EXPECT_TRUE(PointNear(arc[2], 5, static_cast<float>(yMid), 0, 1e-4f));

    std::vector<Position3D> appended = points({{9, 9}});
    SampleCubicBezier(appended, 0, 0, 1, 0, 2, 0, 3, 0, 2);
    EXPECT_EQ(appended.size(), 5u);
}

TEST(CurveSmoothing, ControlPointsAtEndsAndInside) {
    float before[2], after[2];
    ComputeSmoothControlPoints(Position3D(0, 0, 0, 1), Position3D(10, 10, 0, 1), Position3D(20, 0, 0, 1), before, after,
                               0, 0.6f);
    EXPECT_FLOAT_EQ(before[0], -3);
    EXPECT_FLOAT_EQ(before[1], 0);
    EXPECT_FLOAT_EQ(after[0], 3);
    EXPECT_FLOAT_EQ(after[1], 0);
    ComputeSmoothControlPoints(Position3D(0, 0, 0, 1), Position3D(10, 10, 0, 1), Position3D(20, 0, 0, 1), before, after,
                               1, 0.6f);
    EXPECT_FLOAT_EQ(before[0], -3);
    EXPECT_FLOAT_EQ(before[1], -3);
    EXPECT_FLOAT_EQ(after[0], 3);
    ComputeSmoothControlPoints(Position3D(0, 0, 0, 1), Position3D(10, 10, 0, 1), Position3D(20, 0, 0, 1), before, after,
                               -1, 0.6f);
    EXPECT_FLOAT_EQ(after[0], 3);
    EXPECT_FLOAT_EQ(after[1], -3);
    EXPECT_FLOAT_EQ(before[0], -3);
}

TEST(CurveSmoothing, SmoothCurveThroughThreePoints) {
    std::vector<Position3D> out;
    SmoothCurveThroughPoints(points({{0, 0}, {10, 10}, {20, 0}}), out);
    ASSERT_EQ(out.size(), 34u);
    EXPECT_TRUE(PointNear(out.front(), 0, 0, 0, 0));
    EXPECT_TRUE(PointNear(out[16], 10, 10, 0, 0));
    EXPECT_TRUE(PointNear(out[17], 10, 10, 0, 0));
    EXPECT_TRUE(PointNear(out.back(), 20, 0, 0, 0));
    // Control points (3, 3), (7, 10) | (13, 10), (17, 3): the first span's samples match.
    std::vector<Position3D> span;
    SampleCubicBezier(span, 0, 0, 3, 3, 7, 10, 10, 10, 15);
    for (size_t i = 0; i < span.size(); ++i)
        EXPECT_TRUE(PointNear(out[i], span[i].X(), span[i].Y(), 0, 0)) << i;
    // Horizontal tangent at the middle point: its neighbours lie at the same height.
    EXPECT_NEAR(out[15].Y(), out[18].Y(), 1e-4);

    std::vector<Position3D> none;
    SmoothCurveThroughPoints(points({{1, 1}}), none);
    SmoothCurveThroughPoints({}, none);
    EXPECT_TRUE(none.empty());
}

TEST(CurveSmoothing, MakeCurveSegmentSampleCounts) {
    struct Case {
        float bx;
        size_t count;
    };
    // n inner samples give n + 2 points: the start, the samples and the end.
    const Case cases[] = {{0.05f, 2}, {0.5f, 12}, {0.25f, 7}, {0.7f, 17}, {1000, 22}, {400, 17}};
    for (const Case& c : cases) {
        std::vector<Position3D> out;
        MakeCurveSegment(Position3D(0, 0, 0, 1), Position3D(c.bx, 0, 0, 1), Position3D(c.bx / 2, 1, 0, 1), out);
        EXPECT_EQ(out.size(), c.count) << c.bx;
        EXPECT_TRUE(PointNear(out.back(), c.bx, 0, 0, 0)) << c.bx;
    }
    // The bend follows the third point.
    std::vector<Position3D> bent;
    MakeCurveSegment(Position3D(0, 0, 0, 1), Position3D(10, 0, 0, 1), Position3D(5, 10, 0, 1), bent);
    EXPECT_GT(bent[8].Y(), 4.0f);
}

TEST(CurveSmoothing, PenStrokeCornersOnceAndCurvesSampled) {
    std::vector<Position3D> out;
    SmoothPenStroke(points({{0, 0}, {0, 0}, {10, 0}, {10, 0}}), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(PointNear(out[1], 10, 0, 0, 0));

    out.clear();
    SmoothPenStroke(points({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 5}}), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(PointNear(out[2], 10, 5, 0, 0));

    // A curved span after a straight one repeats the shared point.
    out.clear();
    SmoothPenStroke(points({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {12, 0}, {12, 5}, {10, 5}}), out);
    EXPECT_EQ(out.size(), 2u + 17u);

    // A trailing group without its end point is not read.
    out.clear();
    SmoothPenStroke(points({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {3, 3}, {4, 4}}), out);
    EXPECT_EQ(out.size(), 2u);
    SmoothPenStroke(points({{0, 0}, {1, 1}}), out);
    EXPECT_EQ(out.size(), 2u);
}
