/*
 * Drives the triangle, rectangle, circle, ellipse and arc tools through their clicks, and calls
 * the arc sampling directly. A shape is built from two or three clicks, previewed as a rubber
 * curve while the mouse moves and added to the model on the last click, with the tool ready for
 * another. Outlines are read back point by point, so the order of the points is checked as well as
 * their positions. Earlier moves count: the ellipse takes its major axis from one, and the arc its
 * last valid samples.
 */
#include "view/ArcSampling.h"
#include "view/CCreateArc.h"
#include "view/CCreateCircle.h"
#include "view/CCreateEllipse.h"
#include "view/CCreateRect.h"
#include "view/CCreateTriangle.h"

#include "ToolTestFixture.h"

#include <cmath>

namespace {

class ShapeToolTest : public ToolTest {};

TEST_F(ShapeToolTest, TriangleIsAClosedOutlineOfItsThreeCorners) {
    view.CreateGLCurve(CreateObject::Triangle);
    Click(0, 0);
    EXPECT_EQ(Tip(), L"<CSM_CREATETRITIPS2>");
    Click(100, 0);
    EXPECT_EQ(Tip(), L"<CSM_CREATETRITIPS3>");
    Move(50, 80);
    // Three corners plus the first repeated, as the preview is already a closed outline.
    EXPECT_EQ(Points(Current<CCreateTriangle>()->GetRubberCurve()).size(), 4u);
    Click(50, 80);
    EXPECT_EQ(Tip(), L"<CSM_CREATETRITIPS1>");
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(curves[0].IsClosed());
    const std::vector<Position3D> points = Points(curves[0]);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_AT(points[0], 0.0, 0.0);
    EXPECT_AT(points[1], 100.0, 0.0);
    EXPECT_AT(points[2], 50.0, 80.0);
    EXPECT_AT(points[3], 0.0, 0.0);
    ASSERT_NE(Current<CCreateTriangle>(), nullptr);  // ready for the next one
}

TEST_F(ShapeToolTest, RectangleRunsFromTheFirstCornerAlongY) {
    struct Case {
        double x1, y1, x2, y2;
    };
    // The cases drag the second corner up, back and down. The corners are not sorted: (-20, 40) to
    // (30, -10) runs (-20, 40), (-20, -10), (30, -10), (30, 40) and back, counter-clockwise, while
    // the first two cases run clockwise.
    for (const Case c : {Case{0, 0, 100, 50}, Case{100, 50, 0, 0}, Case{-20, 40, 30, -10}}) {
        view.ClearScreen();
        view.CreateGLCurve(CreateObject::Rect);
        Click(c.x1, c.y1);
        EXPECT_EQ(Tip(), L"<CSM_CREATERECTTIPS2>");
        Click(c.x2, c.y2);
        EXPECT_EQ(Tip(), L"<CSM_CREATERECTTIPS1>");
        const std::vector<CGLCurve> curves = Curves();
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<Position3D> points = Points(curves[0]);
        ASSERT_EQ(points.size(), 5u);
        EXPECT_AT(points[0], c.x1, c.y1);
        EXPECT_AT(points[1], c.x1, c.y2);
        EXPECT_AT(points[2], c.x2, c.y2);
        EXPECT_AT(points[3], c.x2, c.y1);
        EXPECT_AT(points[4], c.x1, c.y1);
    }
}

TEST_F(ShapeToolTest, EscAfterTheSecondCornerDropsTheShapeAndASecondEscEndsTheTool) {
    view.CreateGLCurve(CreateObject::Triangle);
    Click(0, 0);
    Click(100, 0);
    Key(VK_ESCAPE);
    ASSERT_NE(Current<CCreateTriangle>(), nullptr);
    // Back to no clicks with the tool alive, so the next Esc finds nothing in progress and ends
    // it.
    EXPECT_EQ(Current<CCreateTriangle>()->GetClickCount(), 0);
    EXPECT_EQ(Tip(), L"<CSM_CREATETRITIPS1>");
    Key(VK_ESCAPE);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    EXPECT_TRUE(Curves().empty());
}

TEST_F(ShapeToolTest, DegenerateShapesAreAddedWithoutHarm) {
    view.CreateGLCurve(CreateObject::Triangle);
    // All three corners coincide, yet the outline still gets its four points.
    for (int i = 0; i < 3; ++i)
        Click(10, 10);
    view.CreateGLCurve(CreateObject::Rect);
    Click(-30, 20);
    Click(-30, 20);
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    std::size_t total = 0;
    for (const CGLCurve& curve : curves)
        total += Points(curve).size();
    EXPECT_EQ(total, 9u);  // four equal points and five equal points
    // The drawing still paints.
    EXPECT_EQ(view.DrawScene(), 1);
}

TEST_F(ShapeToolTest, TriangleAndRectangleDoNotJoinTouchingOpenCurves) {
    // Starts on the rectangle's first corner, where a line from the line tool would be merged.
    // Here both curves must stay separate.
    AddOpenPolyline({P(0, 0), P(-80, -60)});
    view.CreateGLCurve(CreateObject::Rect);
    Click(0, 0);
    Click(60, 40);
    EXPECT_EQ(Curves().size(), 2u);
}

class CircleToolTest : public ToolTest {};

TEST_F(CircleToolTest, SecondClickOnTheCentreAddsARadiusZeroCircle) {
    view.CreateGLCurve(CreateObject::Circle);
    Click(20, 10);
    EXPECT_EQ(Tip(), L"<CSM_CREATECIRCLETIPS2>");
    Move(80, 10);
    EXPECT_FALSE(Current<CCreateCircle>()->GetRubberCurve().IsEmpty());
    Move(20, 10);  // a radius below 1e-6 is no preview
    EXPECT_TRUE(Current<CCreateCircle>()->GetRubberCurve().IsEmpty());
    // The empty preview does not block the click: a circle whose points all lie on the centre is
    // added.
    Press(20, 10);
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    for (const Position3D& p : Points(curves[0]))
        EXPECT_AT(p, 20.0, 10.0);
    EXPECT_EQ(Tip(), L"<CSM_CREATECIRCLETIPS1>");
}

TEST_F(CircleToolTest, CircleThroughTheSecondClick) {
    view.CreateGLCurve(CreateObject::Circle);
    Click(0, 0);
    Click(0, 50);
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(curves[0].IsClosed());
    // The radius is the distance between the clicks, 50 from (0, 0) to (0, 50), so each point must
    // lie that far from the origin.
    for (const Position3D& p : Points(curves[0]))
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), 50.0, 1e-3);
}

TEST_F(CircleToolTest, EllipsePolarAxisSplitsAt45Degrees) {
    view.SetPolarAxis(true);
    struct Case {
        double x, y;
        bool horizontal;
    };
    // (100, 100) is 45 degrees; (100, 104) is just over 46.
    for (const Case c : {Case{100, 100, true}, Case{100, 104, false}}) {
        view.CreateGLCurve(CreateObject::Ellipse);
        // Fetched anew in each round, as CreateGLCurve starts the tool again.
        auto* ellipse = Current<CCreateEllipse>();
        Click(0, 0);
        EXPECT_EQ(Tip(), L"<CSM_CREATEEIIIPSETIPS2>");
        Click(c.x, c.y);
        EXPECT_EQ(Tip(), L"<CSM_CREATEEIIIPSETIPS3>");
        // Exactly 45 degrees counts as horizontal: (100, 100) drops its y and becomes (100, 0),
        // while (100, 104) drops its x and becomes (0, 104).
        EXPECT_EQ(ellipse->GetHorAxis(), c.horizontal) << c.y;
        if (c.horizontal)
            EXPECT_AT(ellipse->GetSecondPt(), c.x, 0.0);
        else
            EXPECT_AT(ellipse->GetSecondPt(), 0.0, c.y);
        // Drops the half-made ellipse, so the round leaves no curve behind and needs no
        // ClearScreen.
        Key(VK_ESCAPE);
    }
}

TEST_F(CircleToolTest, EllipseOnAVerticalAxisIgnoresAClickOnTheAxis) {
    view.CreateGLCurve(CreateObject::Ellipse);
    auto* ellipse = Current<CCreateEllipse>();
    Click(0, 0);
    Click(0, 100);
    // A vertical axis has no finite slope, so a formula built on the slope would fail here; the y
    // of 77 plays no part.
    EXPECT_DOUBLE_EQ(ellipse->DistanceFromAxis(30.0, 77.0), 30.0);  // the plain x difference
    Move(1, 100);                                                   // fixes the major axis: sqrt(50 * 50 + 1 * 1) long
    Press(0, 20);                                                   // on the axis: ignored, the tool keeps waiting
    EXPECT_TRUE(Curves().empty());
    // A count of 2 shows that the press was not taken as the third step, so a click off the axis
    // can still finish the ellipse.
    EXPECT_EQ(ellipse->GetClickCount(), 2);
    Click(30, 50);
    EXPECT_EQ(Tip(), L"<CSM_CREATEEIIIPSETIPS1>");
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(curves[0].IsClosed());
    const BoundBox box = curves[0].GetGLCurveMinBox();
    // Half the major axis: the centre is (0, 50), midway between the two clicks, and the move to
    // (1, 100) is sqrt(2501), about 50.01, away from it.
    const double major = std::sqrt(50.0 * 50.0 + 1.0);
    EXPECT_NEAR((box.getMinY() + box.getMaxY()) / 2, 50.0, 0.05);
    EXPECT_NEAR((box.getMinX() + box.getMaxX()) / 2, 0.0, 0.05);
    EXPECT_NEAR(box.getMaxY() - box.getMinY(), 2 * major, 0.05);
    // The click is 30 off the axis against a nominal half length of 50, so the width is 2 * 50.01
    // * 0.6, about 60.01.
    EXPECT_NEAR(box.getMaxX() - box.getMinX(), 2 * major * 30.0 / 50.0, 0.1);
}

TEST_F(CircleToolTest, EllipseOtherAxisGrowsWithTheThirdClick) {
    double widths[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        view.ClearScreen();
        view.CreateGLCurve(CreateObject::Ellipse);
        Click(-100, 0);
        Click(100, 0);
        // Sets the major axis before the last click, as in the test above: half of it is sqrt(100
        // * 100 + 1), about 100.005, from the centre (0, 0).
        Move(100, 1);
        Click(0, i == 0 ? 20 : 40);
        const std::vector<CGLCurve> curves = Curves();
        ASSERT_EQ(curves.size(), 1u);
        widths[i] = curves[0].GetGLCurveMinBox().getMaxY() - curves[0].GetGLCurveMinBox().getMinY();
    }
    // 2 * 100.005 * 20 / 100 is 40.002, and an offset of 40 gives 80.004; the tolerance takes in
    // the small excess from the move to y = 1.
    EXPECT_NEAR(widths[0], 40.0, 0.1);
    EXPECT_NEAR(widths[1], 80.0, 0.1);
}

class ArcToolTest : public ToolTest {};

// Every sample on the circle through the three points, from the first to the second.
void ExpectArc(const std::vector<Position3D>& arc, const Position3D& a, const Position3D& through, const Position3D& b,
               double cx, double cy, double r) {
    // A failed ASSERT leaves only this helper, not the test that called it. It also keeps front()
    // and back() off an empty vector.
    ASSERT_EQ(arc.size(), 20u);
    EXPECT_AT(arc.front(), a.X(), a.Y());
    EXPECT_AT(arc.back(), b.X(), b.Y());
    // Larger than any distance in the cases, so the first sample replaces it.
    double nearestThrough = 1e9;
    for (std::size_t i = 0; i < arc.size(); ++i) {
        EXPECT_NEAR(std::hypot(arc[i].X() - cx, arc[i].Y() - cy), r, 1e-4) << i;
        nearestThrough = std::min(nearestThrough, arc[i].distanceTo(through));
    }
    // The arc passes the through point (within a chord's sagitta).
    EXPECT_LT(nearestThrough, 2.0 * r * std::sin(std::acos(-1.0) / 19.0));
}

TEST_F(ArcToolTest, SamplesFromTheFirstClickOverTheThroughPointToTheSecond) {
    struct Case {
        Position3D a, through, b;
        double cx, cy, r;
    };
    // The last three numbers are the expected centre and radius: (10, 10), (30, 30) and (50, 10)
    // all lie 20 from (30, 10). The third case sweeps from 0 over 90 to 270 degrees, so the arc
    // must follow the through point and not the shorter way round.
    const Case cases[] = {
        {P(-100, 0), P(0, 100), P(100, 0), 0, 0, 100},   // upper half, clockwise
        {P(-100, 0), P(0, -100), P(100, 0), 0, 0, 100},  // lower half, counter-clockwise
        {P(100, 0), P(0, 100), P(0, -100), 0, 0, 100},   // three quarters
        {P(10, 10), P(30, 30), P(50, 10), 30, 10, 20},   // off the origin
        {P(0, 0), P(80, 80), P(0, 160), 0, 80, 80},      // over the right
    };
    for (const Case& c : cases) {
        std::vector<Position3D> arc;
        ArcThroughThreePoints(c.a, c.through, c.b, arc);
        ExpectArc(arc, c.a, c.through, c.b, c.cx, c.cy, c.r);
    }
    // No circle: coinciding or collinear points.
    for (const auto& [a, t, b] : {std::tuple{P(0, 0), P(0, 0), P(10, 0)}, std::tuple{P(0, 0), P(5, 0), P(10, 0)}}) {
        std::vector<Position3D> arc;
        ArcThroughThreePoints(a, t, b, arc);
        // The vector was empty before the call, so this shows that nothing was put into it.
        EXPECT_TRUE(arc.empty());
    }
}

TEST_F(ArcToolTest, ThirdClickAddsTheOpenArcAndACollinearOneKeepsTheLast) {
    view.CreateGLCurve(CreateObject::Arc);
    Click(-100, 0);
    // The tool takes both ends first and the through point last, whereas ArcThroughThreePoints
    // takes the through point second.
    Click(100, 0);
    Move(0, 100);
    EXPECT_EQ(Current<CCreateArc>()->GetArcPoints().size(), 20u);
    EXPECT_FALSE(Current<CCreateArc>()->GetRubberCurve().IsEmpty());
    Move(0, 0);  // on the line: the preview keeps the last arc
    EXPECT_EQ(Current<CCreateArc>()->GetArcPoints().size(), 20u);
    // Adds the kept samples, so the arc runs over the (0, 100) of the earlier move and not through
    // the pressed (0, 0).
    Press(0, 0);
    std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_FALSE(curves[0].IsClosed());
    ExpectArc(Points(curves[0]), P(-100, 0), P(0, 100), P(100, 0), 0, 0, 100);

    // No arc computed since the first click: nothing is added.
    Click(-50, -50);
    Click(50, -50);
    Move(0, -50);
    Press(0, -50);
    // The first click of the new arc must have dropped the old samples: if kept, they would be
    // added here again and make two curves.
    EXPECT_EQ(Curves().size(), 1u);
    EXPECT_EQ(Tip(), L"");  // the arc shows no tip
}

}  // namespace
