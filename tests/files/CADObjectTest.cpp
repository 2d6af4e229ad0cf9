/*
 * Checks how drawing objects turn themselves into points, from plain lines up to weighted splines.
 * A test builds an object, feeds it vertices, control points or knots where its kind takes them,
 * calls Discretize(2.0) and then reads points, which has to come after the last Add call. Exact
 * counts are asserted where the sampling rule is fixed, while curves are checked by their distance
 * from the ideal shape. Out-of-range input must still end quickly with a bounded list of finite
 * points.
 */
#include "files/CADObject.h"
#include "files/EllipseObject.h"
#include "files/SplineObject.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CADObject, LineAndPolyline) {
    // A line whose ends coincide still yields both points; dropping repeated points is something
    // the polyline below does, not the line.
    LineObject line(ImportPoint(1, 1, 0), ImportPoint(1, 1, 0));
    line.Discretize(2.0);
    EXPECT_EQ(line.points.size(), 2u);

    // The repeated (0, 0) is dropped, so three vertices leave two points. The bulge of 0.00005 on
    // the last vertex is small enough to count as straight, which keeps the kind at kPolyline.
    PolylineObject plain(false, 3);
    plain.AddVertex(ImportPoint(0, 0, 0));
    plain.AddVertex(ImportPoint(0, 0, 0));
    plain.AddVertex(ImportPoint(1, 0, 0, 0.00005));
    plain.Discretize(2.0);
    EXPECT_EQ(plain.kind, CADObject::kPolyline);
    EXPECT_EQ(plain.points.size(), 2u);
}

TEST(CADObject, BulgeOfOneIsAHalfCircle) {
    // Closed square-ish polyline whose last vertex has bulge 1: a half circle back to
    // the first vertex, below the chord from (0, 10) to (0, 0) on its left.
    PolylineObject p(true, 3);
    // A bulge is the tangent of a quarter of the arc's angle and belongs to the side that starts
    // at its vertex. Here 4 * atan(1) is 180 degrees on the closing side from (0, 10) to (0, 0),
    // so the circle has its centre at (0, 5) and radius 5.
    p.AddVertex(ImportPoint(0, 0, 0));
    p.AddVertex(ImportPoint(10, 0, 0));
    p.AddVertex(ImportPoint(0, 10, 0, 1.0));
    p.Discretize(2.0);
    EXPECT_EQ(p.kind, CADObject::kBulgePolyline);
    ASSERT_GT(p.points.size(), 50u);
    EXPECT_TRUE(p.points.back().IsNear(ImportPoint(0, 0, 0), 1e-9));
    // The straight sides stay at x >= 0, so starting from 0 lets only points of the arc lower the
    // minimum.
    double minX = 0.0;
    for (const ImportPoint& q : p.points) {
        minX = std::min(minX, q.x);
        if (q.x < 0) {
            EXPECT_NEAR(std::hypot(q.x, q.y - 5.0), 5.0, 1e-9);
        }
    }
    // The samples need not hit the leftmost point (-5, 5) itself. With 50 steps over the half
    // circle, each 3.6 degrees, the nearest one falls short by at most 5 * (1 - cos 1.8°), about
    // 0.0025.
    EXPECT_NEAR(minX, -5.0, 0.01);
}

TEST(CADObject, EllipseFamily) {
    // The same 114 points are expected from radius 0.001 to 2500, so the sampling of a circle must
    // not depend on its size.
    for (double r : {0.001, 1.0, 2500.0}) {
        CircleObject circle(ImportPoint(3, 4, 0), r);
        circle.Discretize(2.0);
        ASSERT_EQ(circle.points.size(), 114u) << r;
        // The tolerance grows with the radius because rounding errors in the coordinates do too.
        EXPECT_TRUE(circle.points.front().IsNear(circle.points.back(), 1e-9 * r));
    }
    // The angles of an arc are in degrees: 0 to 90 runs from (10, 0) to (0, 10).
    ArcObject quarter(ImportPoint(0, 0, 0), 10, 0, 90, false);
    quarter.Discretize(2.0);
    EXPECT_TRUE(quarter.points.front().IsNear(ImportPoint(10, 0, 0), 1e-9));
    EXPECT_TRUE(quarter.points.back().IsNear(ImportPoint(0, 10, 0), 1e-9));
    for (const ImportPoint& q : quarter.points)
        EXPECT_GE(q.x, -1e-9);

    // Equal start and end angles mean a full turn, not an empty arc, hence the point count of a
    // circle.
    ArcObject full(ImportPoint(0, 0, 0), 1, 30, 30, false);
    full.Discretize(2.0);
    EXPECT_EQ(full.points.size(), 114u);

    // Whether an ellipse is closed follows from its parameter range, given in radians: a span of
    // two pi closes it, half of that does not.
    EXPECT_TRUE(EllipseObject(ImportPoint(0, 0, 0), ImportPoint(2, 0, 0), 0.5, 0, kImportTwoPi).closed);
    EXPECT_FALSE(EllipseObject(ImportPoint(0, 0, 0), ImportPoint(2, 0, 0), 0.5, 0, kImportPi).closed);

    // A major axis of zero length collapses to one point at the centre instead of a run of equal
    // points.
    EllipseObject point(ImportPoint(5, 6, 0), ImportPoint(0, 0, 0), 0.5, 0, 1);
    point.Discretize(2.0);
    ASSERT_EQ(point.points.size(), 1u);
    EXPECT_EQ(point.points[0].x, 5.0);
}

// Out-of-range values end at once and stay bounded.
TEST(CADObject, HostileEllipseValues) {
    struct Case {
        double ratio, start, end;
    };
    for (const Case& c :
         {Case{-0.5, 0, kImportTwoPi}, Case{0.5, 1e300, -1e300}, Case{0.0, 0, 1}, Case{1e-300, 1e300, 3}}) {
        EllipseObject e(ImportPoint(0, 0, 0), ImportPoint(10, 0, 0), c.ratio, c.start, c.end);
        e.Discretize(2.0);
        EXPECT_GE(e.points.size(), 1u);
        // The bound holds whatever the range is: a span such as 1e300 to -1e300 must not become a
        // number of steps.
        EXPECT_LE(e.points.size(), 2003u);
        for (const ImportPoint& p : e.points) {
            EXPECT_TRUE(p.IsFinite());
            // The half height is the major axis times the ratio's magnitude: 10 * 0.5 = 5 for the
            // ratio -0.5, and practically flat for 0 and 1e-300.
            EXPECT_LE(std::fabs(p.y), 10.0 * std::fabs(c.ratio) + 1e-9);
        }
    }
}

TEST(CADObject, SplineSampling) {
    struct Case {
        uint32_t degree;
        std::vector<std::pair<double, double>> controls;
        size_t points;
    };
    // The first three cases give no points: degree 4, degree 0, and degree 3 with only three
    // control points, one short of the four it needs. In the others L is the length of the control
    // polygon, for example 500 + 300 + 500 = 1300, so 650 points.
    const std::vector<Case> cases = {
        {4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 0},
        {0, {{0, 0}, {1, 0}}, 0},
        {3, {{0, 0}, {1, 0}, {2, 0}}, 0},
        {3, {{0, 0}, {500, 0}, {500, 300}, {1000, 300}}, 650},             // L = 1300: L / 2
        {2, {{0, 0}, {50, 50}, {100, 0}}, 200},                            // 6 <= L < 400
        {1, {{0, 0}, {0.3, 0}, {0.6, 0}}, 20},                             // L / 0.03
        {3, {{0, 0}, {0.001, 0}, {0.002, 0}, {0.003, 0}, {0.004, 0}}, 5},  // at least the controls
    };
    for (const Case& c : cases) {
        // No knots are announced or added, so the spline has to make its own.
        SplineObject s(c.degree, 0, static_cast<uint32_t>(c.controls.size()), 8);
        for (const auto& [x, y] : c.controls)
            s.AddControlPoint(ImportPoint(x, y, 0));
        s.Discretize(2.0);
        EXPECT_EQ(s.points.size(), c.points) << c.degree << " " << c.controls.size();
        // A spline that gave no points has no front or back to compare.
        if (!s.points.empty()) {
            // Clamped: the curve runs from the first control point to the last.
            EXPECT_TRUE(
                s.points.front().IsNear(ImportPoint(c.controls.front().first, c.controls.front().second, 0), 1e-9));
            EXPECT_TRUE(
                s.points.back().IsNear(ImportPoint(c.controls.back().first, c.controls.back().second, 0), 1e-9));
        }
    }
}

TEST(CADObject, SplineOnTheFilesKnotsAndWeights) {
    // A quadratic rational Bezier with weights 1, sqrt(2)/2, 1 is a quarter circle.
    SplineObject s(2, 6, 3, 8);
    s.AddControlPoint(ImportPoint(1, 0, 0), 1.0);
    s.AddControlPoint(ImportPoint(1, 1, 0), std::sqrt(0.5));
    s.AddControlPoint(ImportPoint(0, 1, 0), 1.0);
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        s.AddKnot(k);
    s.Discretize(2.0);
    ASSERT_GE(s.points.size(), 3u);
    // The samples stay on the unit circle only if both the weights and the knots are used; with
    // equal weights the middle would lie about 1.06 from the origin.
    for (const ImportPoint& p : s.points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9);

    // Knots that decrease are not used: the uniform knots give the plain Bezier.
    SplineObject bad(2, 6, 3, 8);
    bad.AddControlPoint(ImportPoint(1, 0, 0), 1.0);
    bad.AddControlPoint(ImportPoint(1, 1, 0), std::sqrt(0.5));
    bad.AddControlPoint(ImportPoint(0, 1, 0), 1.0);
    for (double k : {0.0, 1.0, 0.0, 1.0, 1.0, 1.0})
        bad.AddKnot(k);
    bad.Discretize(2.0);
    ASSERT_FALSE(bad.points.empty());
    // The plain Bezier passes (0.75, 0.75) halfway, about 1.06 from the origin. The tolerance of
    // 0.02 is smaller than the 0.06 that separates this from the weighted circle, so the check
    // tells the two curves apart.
    const ImportPoint& mid = bad.points[bad.points.size() / 2];
    EXPECT_NEAR(std::hypot(mid.x, mid.y), std::hypot(0.75, 0.75), 0.02);
}
