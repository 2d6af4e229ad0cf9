#include "model/CGLCurve.h"

#include "tests/drawframe/FrameFixture.h"

#include <gtest/gtest.h>

namespace {

// The fixture's frame: 2.5 world units a pixel, world (0, 0) at pixel (200, 200),
// world y up, pixel y down. A world point (x, y) is the pixel (200 + x/2.5, 200 - y/2.5).
class CurveHitTest : public FrameFixture {
protected:
    // A closed square from world (0, 0) to (100, 100): pixels x 200..240, y 160..200.
    static CGLCurve Square() {
        return CGLCurve(GeomCurve(std::vector<float>{0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0, 0, 0, 0}));
    }
    // An open line from world (0, 0) to (100, 100).
    static CGLCurve Diagonal() { return CGLCurve(GeomCurve(std::vector<float>{0, 0, 0, 100, 100, 0})); }
};

TEST_F(CurveHitTest, ScreenBoxAndTheStrictTenPixelMargin) {
    // Truncation toward zero makes exact pixel borders fragile: this square from world
    // (1, 1) to (101, 101) spans pixels 200.4..240.4 across and 159.6..199.6 down.
    CGLCurve square{GeomCurve(std::vector<float>{1, 1, 0, 101, 1, 0, 101, 101, 0, 1, 101, 0, 1, 1, 0})};
    CPoint lower(0, 0), upper(0, 0);
    square.GetGLCurveScreenMinBox(frame.get(), lower, upper);
    EXPECT_EQ(lower, CPoint(200, 159));
    EXPECT_EQ(upper, CPoint(240, 199));

    struct Case {
        CPoint p;
        bool near;
    };
    const Case cases[] = {
        {{190, 180}, false}, {{191, 180}, true}, {{250, 180}, false}, {{249, 180}, true},
        {{220, 149}, false}, {{220, 150}, true}, {{220, 209}, false}, {{220, 208}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.IsPointNearScreenMinBox(frame.get(), c.p), c.near) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(square.IsPointNearScreenMinBox(nullptr, CPoint(220, 180)));

    // A box that projects onto one pixel (200, 199) is widened to two; a point's box is not.
    CGLCurve tiny{GeomCurve(std::vector<float>{0.2f, 0.2f, 0, 1.0f, 1.0f, 0})};
    tiny.GetGLCurveScreenMinBox(frame.get(), lower, upper);
    EXPECT_EQ(lower, CPoint(199, 198));
    EXPECT_EQ(upper, CPoint(200, 199));
    CGLCurve point{GeomCurve(std::vector<float>{0.5f, 0.5f, 0})};
    point.GetGLCurveScreenMinBox(frame.get(), lower, upper);
    EXPECT_EQ(lower, CPoint(200, 199));
    EXPECT_EQ(upper, CPoint(200, 199));

    CPoint untouched(7, 7);
    square.GetGLCurveScreenMinBox(nullptr, untouched, untouched);
    EXPECT_EQ(untouched, CPoint(7, 7));
    EXPECT_EQ(CGLCurve::GetPickRadius(nullptr, 6, true), 0.0);
    EXPECT_NEAR(CGLCurve::GetPickRadius(frame.get(), 6, true), 15.0, 1e-4);
}

TEST_F(CurveHitTest, ClickInsideAClosedCurveWithTheOutlineCounting) {
    CGLCurve square = Square();
    EXPECT_TRUE(square.IsPointInGLCurveInner(frame.get(), CPoint(220, 180)));
    EXPECT_TRUE(square.IsPointInGLCurveInner(frame.get(), CPoint(200, 180)));  // on the left edge
    EXPECT_FALSE(square.IsPointInGLCurveInner(frame.get(), CPoint(245, 180)));
    EXPECT_FALSE(square.IsPointInGLCurveInner(nullptr, CPoint(220, 180)));
    EXPECT_TRUE(square.IsPointInGLCurveInner(Position3D(0, 50, 0, 1)));
    EXPECT_TRUE(square.IsPointInGLCurveInner(Position3D(50, 50, 0, 1)));
    EXPECT_FALSE(square.IsPointInGLCurveInner(Position3D(101, 50, 0, 1)));
    CGLCurve line = Diagonal();
    EXPECT_FALSE(line.IsPointInGLCurveInner(frame.get(), CPoint(220, 180)));
    EXPECT_FALSE(CGLCurve().IsPointInGLCurveInner(Position3D(0, 0, 0, 1)));
}

TEST_F(CurveHitTest, ClickNearTheOutlineReportsItsDistance) {
    CGLCurve line{
        GeomCurve(std::vector<float>{0, 0, 0, 250, 0, 0, 250, 250, 0})};  // pixels (200,200) (300,200) (300,100)
    struct Case {
        CPoint p;
        bool hit;
        float dist;
    };
    const Case cases[] = {
        {{209, 193}, true, 1.0f},        // within 9 pixels of the first point
        {{250, 204}, true, 16.0f},       // 4 pixels from the first segment
        {{303, 150}, true, 9.0f},        // 3 pixels from the second segment
        {{250, 215}, false, 100000.0f},  // a miss
    };
    for (const Case& c : cases) {
        float dist = -1;
        EXPECT_EQ(line.IsPointOnGLCurve(frame.get(), c.p, dist), c.hit) << c.p.x << "," << c.p.y;
        EXPECT_FLOAT_EQ(dist, c.dist) << c.p.x << "," << c.p.y;
    }
    float dist = -1;
    EXPECT_FALSE(CGLCurve().IsPointOnGLCurve(frame.get(), CPoint(0, 0), dist));
}

TEST_F(CurveHitTest, VertexPickAndHoverFlag) {
    CGLCurve square = Square();
    EXPECT_TRUE(square.IsPointOnGLCurvePt(frame.get(), CPoint(243, 162)));   // (240, 160) is 3.6 pixels away
    EXPECT_FALSE(square.IsPointOnGLCurvePt(frame.get(), CPoint(220, 160)));  // on an edge, far from vertices
    EXPECT_FALSE(square.IsPointOnGLCurvePt(frame.get(), CPoint(247, 160)));  // 7 pixels
    EXPECT_FALSE(CGLCurve().IsPointOnGLCurvePt(frame.get(), CPoint(200, 200)));

    EXPECT_EQ(square.MouseMoveCurve(1, CPoint(201, 199), frame.get()), 1);
    EXPECT_TRUE(square.IsVertexHover());
    EXPECT_EQ(square.MouseMoveCurve(2, CPoint(0, 0), frame.get()), 0);
    EXPECT_TRUE(square.IsVertexHover());  // any other action changes nothing
    EXPECT_EQ(square.MouseMoveCurve(1, CPoint(220, 180), frame.get()), 0);
    EXPECT_FALSE(square.IsVertexHover());
    square.MouseMoveCurve(1, CPoint(201, 199), frame.get());
    EXPECT_EQ(square.MouseMoveCurve(0, CPoint(201, 199), frame.get()), 0);
    EXPECT_FALSE(square.IsVertexHover());
}

TEST_F(CurveHitTest, DragRectanglesAgainstAClosedCurve) {
    CGLCurve square = Square();
    struct Case {
        const char* what;
        CPoint a, b;
        bool touches, inRect, rectInside;
    };
    const Case cases[] = {
        {"holds the whole box", {190, 150}, {250, 210}, true, true, false},
        {"holds some vertices", {190, 150}, {220, 170}, true, false, false},
        {"inside, no vertex", {210, 170}, {230, 190}, true, false, true},
        {"crosses an edge, no vertex", {230, 170}, {250, 190}, true, false, false},
        {"apart", {300, 300}, {320, 320}, false, false, false},
        {"corners in the other order", {250, 210}, {190, 150}, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(square.IsRectIntersectionWithGLCurve(frame.get(), c.a, c.b), c.touches) << c.what;
        EXPECT_EQ(square.IsGLCurveInRect(frame.get(), c.a, c.b), c.inRect) << c.what;
        EXPECT_EQ(square.IsRectInGLCurveInner(frame.get(), c.a, c.b), c.rectInside) << c.what;
    }
    EXPECT_FALSE(square.IsRectIntersectionWithGLCurve(nullptr, CPoint(190, 150), CPoint(250, 210)));
}

TEST_F(CurveHitTest, DragRectanglesAgainstAnOpenCurveAgree) {
    CGLCurve line = Diagonal();  // pixels (200, 200) to (240, 160)
    struct Case {
        CPoint a, b;
        bool touches;
    };
    const Case cases[] = {
        {{215, 175}, {225, 185}, true},   // crosses the middle
        {{190, 150}, {250, 210}, true},   // holds it
        {{230, 185}, {245, 195}, false},  // below the line, inside its box
        {{300, 100}, {310, 110}, false},  // apart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line.IsRectIntersectionWithGLCurve(frame.get(), c.a, c.b), c.touches) << c.a.x << "," << c.a.y;
        EXPECT_EQ(line.IsGLCurveInRect(frame.get(), c.a, c.b), c.touches) << c.a.x << "," << c.a.y;
    }
    EXPECT_FALSE(line.IsRectInGLCurveInner(frame.get(), CPoint(190, 150), CPoint(250, 210)));
}

TEST_F(CurveHitTest, ScreenRectanglesBecomeWorldRings) {
    std::vector<Position3D> a, b;
    CGLCurve::ScreenRectPt2PtData(frame.get(), CPoint(100, 300), CPoint(300, 100), a);
    CGLCurve::ScreenRectPt2PtData(frame.get(), CPoint(300, 100), CPoint(100, 300), b);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    const float corners[5][2] = {{-250, -250}, {-250, 250}, {250, 250}, {250, -250}, {-250, -250}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(a[i].X(), corners[i][0], 1e-3);
        EXPECT_NEAR(a[i].Y(), corners[i][1], 1e-3);
        EXPECT_TRUE(a[i].isEqual(b[i]));
    }
    std::vector<float> flat{1, 2, 3};
    CGLCurve::ScreenRectPt2PtData(frame.get(), CPoint(100, 300), CPoint(300, 100), flat);
    EXPECT_EQ(flat.size(), 15u);

    // A lasso is closed with a copy of its first point.
    std::vector<Position3D> lasso;
    CGLCurve::ScreenRectPt2PtData(frame.get(), std::vector<CPoint>{{100, 100}, {200, 100}, {200, 200}}, lasso);
    ASSERT_EQ(lasso.size(), 4u);
    EXPECT_TRUE(lasso.back().isEqual(lasso.front()));
}

TEST_F(CurveHitTest, ClickNearASelectedEditRecord) {
    CGLCurve square = Square();
    square.GetEditData().Init(square.GetGeomCurve().GetPolyLine(), square.GetGLCurveMinBox());
    GLCurveSegData bottom, rest;
    bottom.SetSegPoints({0, 0, 0, 100, 0, 0});
    bottom.selected = true;
    rest.SetSegPoints({100, 0, 0, 100, 100, 0, 0, 100, 0, 0, 0, 0});
    square.GetEditData().SetSelectedSegments({bottom, rest});
    EXPECT_TRUE(square.IsOnSelectCurvePt(220, 203, frame.get()));   // near the selected bottom edge
    EXPECT_FALSE(square.IsOnSelectCurvePt(220, 160, frame.get()));  // on the unselected top edge
    EXPECT_FALSE(square.IsOnSelectCurvePt(220, 203, nullptr));
}

TEST_F(CurveHitTest, SelfCrossingOutlinesAnswerWithoutThrowing) {
    // A figure-eight: GEOS may refuse to relate it; the tests then answer "not hit".
    CGLCurve bowTie{GeomCurve(std::vector<float>{0, 0, 0, 100, 100, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0})};
    EXPECT_NO_THROW(bowTie.IsRectInGLCurveInner(frame.get(), CPoint(205, 175), CPoint(210, 185)));
    EXPECT_NO_THROW(bowTie.IsRectIntersectionWithGLCurve(frame.get(), CPoint(205, 175), CPoint(210, 185)));
    EXPECT_NO_THROW(bowTie.IsPointInGLCurveInner(frame.get(), CPoint(205, 180)));
}

}  // namespace

namespace {

TEST_F(CurveHitTest, HitTestsFollowTheCameraZoomAndPan) {
    CGLCurve square = Square();
    // Zoom 4x about the window centre and pan 40 view units right: world (50, 50) moves
    // from pixel (220, 180) to (200 + (40 + 4 x 50) / 2.5, 200 - 4 x 50 / 2.5) = (296, 120).
    frame->camera->scale = 4.0;
    frame->camera->panTranslation = Vector3D(40, 0, 0, 0);
    EXPECT_TRUE(square.IsPointInGLCurveInner(frame.get(), CPoint(296, 120)));
    EXPECT_FALSE(square.IsPointInGLCurveInner(frame.get(), CPoint(190, 180)));  // world (-16.25, 12.5)
    // The vertex pick radius stays 6 pixels: 3.75 world units at this zoom.
    EXPECT_NEAR(CGLCurve::GetPickRadius(frame.get(), 6, true), 15.0 / 4.0, 1e-4);
    EXPECT_TRUE(square.IsPointOnGLCurvePt(frame.get(), CPoint(219, 202)));  // vertex (0, 0) at (216, 200)
    EXPECT_FALSE(square.IsPointOnGLCurvePt(frame.get(), CPoint(223, 200)));
}

}  // namespace
