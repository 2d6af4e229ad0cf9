#include "model/CurveHitFunctions.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveHitFunctionsTest, PointInQuadCountsCrossings) {
    const float xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    EXPECT_EQ(IsPointInQuad(5, 5, xs, ys), 1);
    EXPECT_EQ(IsPointInQuad(15, 5, xs, ys), 0);
    EXPECT_EQ(IsPointInQuad(-1, 5, xs, ys), 0);
    const float dxs[4] = {5, 10, 5, 0}, dys[4] = {0, 5, 10, 5};  // a diamond
    EXPECT_EQ(IsPointInQuad(1, 1, dxs, dys), 0);
    EXPECT_EQ(IsPointInQuad(5, 5, dxs, dys), 1);
}

TEST(CurveHitFunctionsTest, SegmentBandOfHalfWidth30) {
    const double a[2] = {0, 0}, b[2] = {100, 0};
    double dist2 = -1, foot[2] = {-1, -1};
    const double inside[2] = {40, 29};
    ASSERT_EQ(IsPtInSegmentBand(inside, a, b, dist2, foot), 1);
    EXPECT_DOUBLE_EQ(foot[0], 40.0);
    EXPECT_DOUBLE_EQ(foot[1], 0.0);
    EXPECT_DOUBLE_EQ(dist2, 29.0 * 29.0);
    const double outside[2] = {40, 31};
    EXPECT_EQ(IsPtInSegmentBand(outside, a, b, dist2, foot), 0);
    const double beyond[2] = {101, 0};
    EXPECT_EQ(IsPtInSegmentBand(beyond, a, b, dist2, foot), 0);
    EXPECT_EQ(IsPtInSegmentBand(inside, a, a, dist2, foot), 0);  // zero length
}

TEST(CurveHitFunctionsTest, ScreenPolylineDistances) {
    struct Case {
        CPoint p;
        int hit;
        float dist;
    };
    const std::vector<int> pts{100, 100, 200, 100, 200, 200};
    const Case cases[] = {
        {{109, 108}, 1, 1.0f},       // within 9 pixels of the first point
        {{195, 205}, 1, 1.0f},       // near the last point
        {{150, 104}, 1, 16.0f},      // on the first segment, 4 pixels off
        {{206, 150}, 1, 36.0f},      // on the second segment
        {{150, 111}, 0, 100000.0f},  // a miss
        {{90, 100}, 0, 100000.0f},   // 10 pixels left of the first point: not strictly within
    };
    for (const Case& c : cases) {
        float dist = -1;
        EXPECT_EQ(IsPtNearScreenPolyline(c.p, pts, 10.0f, dist), c.hit) << c.p.x << "," << c.p.y;
        EXPECT_FLOAT_EQ(dist, c.dist) << c.p.x << "," << c.p.y;
    }
    // A zero-length segment in the middle is never hit; its neighbours end before the click.
    float dist = 0;
    EXPECT_EQ(IsPtNearScreenPolyline(CPoint(103, 100), {0, 0, 100, 100, 100, 100, 0, 200}, 2.0f, dist), 0);
    EXPECT_EQ(IsPtNearScreenPolyline(CPoint(5, 5), {5, 5, 5, 5}, 0.5f, dist), 1);  // end point rule
    EXPECT_EQ(IsPtNearScreenPolyline(CPoint(5, 5), {}, 10.0f, dist), 0);
}

TEST(CurveHitFunctionsTest, PointSegmentDistanceClampsToTheEnds) {
    const float a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const float mid[3] = {5, 3, 4}, past[3] = {13, 4, 0};
    EXPECT_FLOAT_EQ(PointSegmentDistanceSquared(mid, a, b), 25.0f);
    EXPECT_FLOAT_EQ(PointSegmentDistanceSquared(past, a, b), 25.0f);
    EXPECT_FLOAT_EQ(PointSegmentDistanceSquared(past, a, a), 185.0f);
}

TEST(CurveHitFunctionsTest, SegmentIntersectionCrossingTouchingAndApart) {
    struct Case {
        double a[2], b[2], c[2], d[2];
        int result;
        double x, y;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, 5, 5},    // crossing
        {{0, 0}, {10, 0}, {5, 5}, {5, 0}, 0, 5, 0},       // the second ends on the first: out = d
        {{0, 0}, {10, 0}, {5, 0}, {5, 5}, 0, 5, 0},       // the second starts on the first: out = c
        {{0, 0}, {10, 0}, {10, 0}, {20, 5}, 0, 10, 0},    // shared end point
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, -1, 99, 99},   // parallel, disjoint
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}, -1, 99, 99},  // collinear, disjoint
    };
    for (const Case& c : cases) {
        double out[2] = {99, 99};
        EXPECT_EQ(IntersectSegments2D(c.a, c.b, c.c, c.d, out), c.result);
        EXPECT_NEAR(out[0], c.x, 1e-9);
        EXPECT_NEAR(out[1], c.y, 1e-9);
    }
}

}  // namespace
