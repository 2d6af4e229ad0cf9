/*
 * Checks how contours of points and arcs become curve polygons, and how arcs are then turned into
 * points. A contour point flagged true is one the arc passes through between its neighbours, not a
 * corner. Outlines come out counter-clockwise with positive area whichever way they were given, so
 * a clockwise arc in the result is one that bends into the shape. Expected values come from plain
 * geometry, such as 50 pi for a half disc of radius 10.
 */
#include "nesting-engine/geometry/CurvePolygon.h"

#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

nx_contour Contour(std::vector<nx_point> points) {
    nx_contour contour;
    contour.points = std::move(points);
    return contour;
}

double Distance(PointD a, PointD b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST(BuildCurvePolygon, OnePointIsAFullCircle) {
    // A lone point is the centre and its fourth value the radius: 3 - 5 and 3 + 5 give x from -2
    // to 8, 4 - 5 and 4 + 5 give y from -1 to 9, and the area is 25 pi.
    const CurvePolygon circle = BuildCurvePolygon(Contour({{3, 4, false, 5}}));
    EXPECT_EQ(circle.kind, 1);
    EXPECT_NEAR(circle.area, 78.53981633974483, 1e-12);
    EXPECT_DOUBLE_EQ(circle.box.minX, -2);
    EXPECT_DOUBLE_EQ(circle.box.maxX, 8);
    EXPECT_DOUBLE_EQ(circle.box.minY, -1);
    EXPECT_DOUBLE_EQ(circle.box.maxY, 9);
}

TEST(BuildCurvePolygon, ClockwiseSquareComesOutCounterClockwise) {
    const CurvePolygon square = BuildCurvePolygon(Contour({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    EXPECT_EQ(square.kind, 0);
    EXPECT_EQ(square.segments.size(), 4u);
    EXPECT_DOUBLE_EQ(square.area, 100);
    const PointDList points = OutlinePoints(square);
    ASSERT_EQ(points.size(), 4u);
    double twice = 0;
    // The shoelace sum is twice the signed area and positive only for counter-clockwise order. The
    // stored area is positive either way round, so it alone would not show that the points were
    // reversed.
    for (size_t k = 0; k < 4; ++k)
        twice += points[k].x * points[(k + 1) % 4].y - points[(k + 1) % 4].x * points[k].y;
    EXPECT_GT(twice, 0);
}

TEST(BuildCurvePolygon, ClosingSegmentOnlyForARealGap) {
    struct Case {
        double gap;
        size_t segments;
    };
    // Five points make four segments. A gap of 0.002 adds none, while 0.004 to either side adds a
    // fifth that closes the outline, so the tolerance lies between the two. The expected size is
    // the table's number plus one.
    for (const Case& c : {Case{0.0, 3}, Case{0.002, 3}, Case{0.004, 4}, Case{-0.004, 4}}) {
        // Three sides of a square, the fourth point coming back near the first.
        const CurvePolygon polygon = BuildCurvePolygon(Contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {c.gap, 0}}));
        EXPECT_EQ(polygon.segments.size(), c.segments + 1) << "gap " << c.gap;
    }
}

TEST(BuildCurvePolygon, ArcsGiveTrueAreasDirectionsAndBoxes) {
    // Half disc of radius 10: the arc from (10, 0) through (0, 10) to (-10, 0), closed by a line.
    const CurvePolygon half = BuildCurvePolygon(Contour({{10, 0}, {0, 10, true}, {-10, 0}}));
    // Three points give only two segments, because the flagged one lies within the arc.
    ASSERT_EQ(half.segments.size(), 2u);
    const ArcSegment& arc = std::get<ArcSegment>(half.segments[0]);
    EXPECT_TRUE(arc.ccw);
    EXPECT_NEAR(arc.radius, 10, 1e-12);
    EXPECT_NEAR(arc.centre.x, 0, 1e-12);
    EXPECT_NEAR(arc.centre.y, 0, 1e-12);
    EXPECT_NEAR(half.area, kPi * 50, 1e-9);
    EXPECT_NEAR(half.box.maxY, 10, 1e-12);
    EXPECT_NEAR(half.box.minY, 0, 1e-12);

    // Quarter pie: centre, (10, 0), arc through 45 degrees to (0, 10).
    const double d = 10 / std::sqrt(2.0);
    const CurvePolygon pie = BuildCurvePolygon(Contour({{0, 0}, {10, 0}, {d, d, true}, {0, 10}}));
    EXPECT_NEAR(pie.area, kPi * 25, 1e-9);
    EXPECT_NEAR(pie.box.maxX, 10, 1e-12);
    EXPECT_NEAR(pie.box.maxY, 10, 1e-12);

    // The same pie given clockwise is reversed: positive area, the arc now counter-clockwise.
    const CurvePolygon reversed = BuildCurvePolygon(Contour({{0, 0}, {0, 10}, {d, d, true}, {10, 0}}));
    EXPECT_NEAR(reversed.area, kPi * 25, 1e-9);
    bool sawArc = false;
    // Reversal can change the arc's place in the list, so it is looked for by type; sawArc makes
    // sure the check inside really ran.
    for (const Segment& segment : reversed.segments) {
        if (const ArcSegment* a = std::get_if<ArcSegment>(&segment)) {
            EXPECT_TRUE(a->ccw);
            sawArc = true;
        }
    }
    EXPECT_TRUE(sawArc);

    // A square of side 20 with a clockwise (inward) half circle of radius 10 taken from its top.
    const CurvePolygon notched = BuildCurvePolygon(Contour({{-10, -10}, {10, -10}, {10, 10}, {0, 0, true}, {-10, 10}}));
    // The arc runs from (10, 10) down through (0, 0) to (-10, 10) about (0, 10), and takes 50 pi,
    // about 157, out of 400. It follows two straight sides, hence index 2.
    EXPECT_NEAR(notched.area, 400 - 50 * kPi, 1e-9);
    EXPECT_FALSE(std::get<ArcSegment>(notched.segments[2]).ccw);
}

TEST(BuildCurvePolygon, DegenerateInputDoesNotBreakTheKernel) {
    EXPECT_TRUE(BuildCurvePolygon(Contour({})).segments.empty());
    EXPECT_EQ(BuildCurvePolygon(Contour({})).area, 0.0);

    // Collinear arc points make straight segments.
    const CurvePolygon flat = BuildCurvePolygon(Contour({{0, 0}, {5, 0, true}, {10, 0}, {10, 10}}));
    // Three points on a line have no circle of finite radius through them. What remains is the
    // triangle with legs of 10, area 50.
    for (const Segment& segment : flat.segments)
        EXPECT_TRUE(std::holds_alternative<LineSegment>(segment));
    EXPECT_NEAR(flat.area, 50, 1e-12);

    // An arc flagged on the last point runs back to the first point.
    const CurvePolygon wrapped = BuildCurvePolygon(Contour({{-10, 0}, {10, 0}, {0, 10, true}}));
    // One line from (-10, 0) to (10, 0), then the arc through (0, 10) back to the start; it closes
    // the outline, so no further segment is added.
    ASSERT_EQ(wrapped.segments.size(), 2u);
    EXPECT_NEAR(wrapped.area, kPi * 50, 1e-9);
}

TEST(AppendArcOutside, PointCountsFollowTheSweep) {
    PointDList full;
    AppendArcOutside({0, 0}, 10, 0, 2 * kPi, full, true);
    // 64 steps: start, 32 outside and 31 on-circle points alternating, end.
    ASSERT_EQ(full.size(), 65u);
    int outside = 0, on = 0;
    // The first and last points are left out of the count, so odd k from 1 to 63 gives 32 outside
    // points and even k from 2 to 62 gives 31 on the circle.
    for (size_t k = 1; k + 1 < full.size(); ++k) {
        const double r = Distance(full[k], {0, 0});
        if (k % 2 == 1) {
            EXPECT_GT(r, 10 + 1e-9) << k;
            ++outside;
        } else {
            EXPECT_NEAR(r, 10, 1e-9) << k;
            ++on;
        }
    }
    EXPECT_EQ(outside, 32);
    EXPECT_EQ(on, 31);

    PointDList quarter;
    AppendArcOutside({0, 0}, 10, 0, kPi / 2, quarter, false);
    EXPECT_EQ(quarter.size(), 16u);  // start and 15 inner points of 16 steps

    PointDList tiny;
    AppendArcOutside({0, 0}, 10, 0, 2 * kPi / 180, tiny, false);
    // Even two degrees get a point outside the circle between start and end. Here the end is
    // present although the last argument is false, unlike in the quarter above.
    ASSERT_EQ(tiny.size(), 3u);
    EXPECT_NEAR(Distance(tiny[0], {10, 0}), 0, 1e-12);
    EXPECT_GT(Distance(tiny[1], {0, 0}), 10);
    EXPECT_NEAR(tiny[2].x, 10 * std::cos(2 * kPi / 180), 1e-12);
}

TEST(AppendArcOutside, PolylineEnclosesTheArc) {
    PointDList points;
    AppendArcOutside({1, 2}, 7, 0.3, 2.0, points, true);
    // Every chord stays outside the circle: its midpoint is at least the radius away.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        // Points merely sampled on the circle would fail, since the chord between two of them cuts
        // inside it. The points pushed outward are what keep the polyline clear of the arc.
        const PointD mid{(points[k].x + points[k + 1].x) / 2, (points[k].y + points[k + 1].y) / 2};
        EXPECT_GE(Distance(mid, {1, 2}), 7 - 1e-9) << k;
    }
}

TEST(ArcSegment, ClockwiseArcStopsTwoStepsBeforeItsEnd) {
    // Clockwise from 90 to 3 degrees about the origin: 87 degrees make 17 steps.
    const double end = 3 * kPi / 180;
    const ArcSegment arc(false, {0, 10}, {10 * std::cos(end), 10 * std::sin(end)}, {0, 0}, 10);
    PointDList points;
    arc.AppendPoints(points);
    // Seventeen steps have 18 points with both ends counted. The last two are left out, so the
    // list stops at index 15, at 90 - 15 * 87 / 17, about 13.2 degrees.
    ASSERT_EQ(points.size(), 16u);
    EXPECT_NEAR(points.front().x, 0, 1e-9);
    EXPECT_NEAR(points.front().y, 10, 1e-9);
    // A clockwise arc bends into the shape, so its chords already run on the side away from the
    // material and the points can stay on the circle.
    for (const PointD& p : points)
        EXPECT_NEAR(Distance(p, {0, 0}), 10, 1e-9);
    const double step = 87.0 / 17.0;
    EXPECT_NEAR(std::atan2(points.back().y, points.back().x), (90 - 15 * step) * kPi / 180, 1e-9);
}

TEST(RotateCurvePolygon, TurnsSegmentsKeepsAreaAndCircles) {
    const CurvePolygon half = BuildCurvePolygon(Contour({{10, 0}, {0, 10, true}, {-10, 0}}));
    const CurvePolygon turned = RotateCurvePolygon(half, kPi / 2);
    EXPECT_DOUBLE_EQ(turned.area, half.area);
    // A quarter turn about the origin takes the top of the half disc from (0, 10) to (-10, 0), so
    // the box now spans x from -10 to 0 and y from -10 to 10.
    EXPECT_NEAR(turned.box.minX, -10, 1e-9);
    EXPECT_NEAR(turned.box.maxX, 0, 1e-9);
    EXPECT_NEAR(turned.box.minY, -10, 1e-9);
    EXPECT_NEAR(turned.box.maxY, 10, 1e-9);

    const CurvePolygon circle = BuildCurvePolygon(Contour({{3, 4, false, 5}}));
    // A circle keeps its centre. Turning (3, 4) by one radian about the origin would have put x
    // near -1.74.
    EXPECT_DOUBLE_EQ(RotateCurvePolygon(circle, 1.0).centre.x, 3);
}
