/*
 * Renders single curves off a known view and counts pixels of a given colour inside small windows.
 * Each test prepares a curve, draws one frame and looks where the geometry must appear, or where
 * nothing may. Counting with thresholds leaves room for line width and smoothing, and the colours
 * tell apart the plain curve, operation points, selected vertices and edit point lists.
 */
#include "model/CGLCurve.h"

#include "CurveShapes.h"
#include "tests/drawframe/FrameFixture.h"

#include <gtest/gtest.h>

namespace {

// One pixel is 2.5 units and the origin is at pixel (200, 200), y down.
class CGLCurveDrawTest : public FrameFixture {
protected:
    void Draw(const CGLCurve& curve, bool showPoints) {
        BeginScene();
        frame->ApplyWorldTransform();
        curve.DrawCurve(frame.get(), showPoints);
        glPopMatrix();
        EndScene();
    }

    // Both corners belong to the window, so a range from 158 to 162 covers five pixels.
    int CountIn(int x0, int y0, int x1, int y1, bool (*match)(const Rgb&)) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += match(At(x, y)) ? 1 : 0;
        return n;
    }

    static bool DarkBlue(const Rgb& c) { return c.r == 0 && c.g == 0 && c.b > 60; }
    static bool Red(const Rgb& c) { return c.r > 100 && c.g < 40 && c.b < 40; }
    static bool Grey(const Rgb& c) { return c.r > 15 && c.r < 80 && c.g == c.r && c.b == c.r; }
    static bool Green(const Rgb& c) { return c.g > 100 && c.r < 40 && c.b < 40; }
    static bool BrightRed(const Rgb& c) { return c.r > 200 && c.g < 40; }
};

TEST_F(CGLCurveDrawTest, PlainCurveIsDarkBlueWithItsPoints) {
    const CGLCurve square = Rect(-100, -100, 100, 100);  // pixels 160..240
    Draw(square, true);
    EXPECT_GT(CountIn(158, 190, 162, 210, DarkBlue), 0);  // left edge
    EXPECT_GT(CountIn(190, 158, 210, 162, DarkBlue), 0);  // top edge
    EXPECT_EQ(CountIn(180, 180, 220, 220, DarkBlue), 0);  // inside stays clear
    EXPECT_EQ(CountIn(0, 0, 399, 399, Red), 0);
}

TEST_F(CGLCurveDrawTest, OperationPointsDrawInRedOnlyWithoutRecords) {
    CGLCurve square = Rect(-100, -100, 100, 100);
    // The line runs from column 120 to 280, well above the square, so red found there cannot come
    // from the curve itself.
    square.GetOperationSegPts() = {Position3D(-200, 300, 0, 1), Position3D(200, 300, 0, 1)};  // pixel row 80
    Draw(square, false);
    EXPECT_GT(CountIn(150, 78, 250, 82, Red), 20);

    square.InitEditCurve();
    ASSERT_TRUE(square.ClickSelectCurvePt(CPoint(0, 0), frame.get(), 0, 0));
    Draw(square, false);
    // The operation points are still set, but after the click the selection takes precedence and
    // they are no longer drawn.
    EXPECT_EQ(CountIn(150, 78, 250, 82, Red), 0);
}

TEST_F(CGLCurveDrawTest, ClickedVerticesGetRedDotsAndLabels) {
    CGLCurve square = Rect(-100, -100, 100, 100);
    square.InitEditCurve();
    ASSERT_TRUE(square.ClickSelectCurvePt(CPoint(0, 0), frame.get(), 0, 0));  // vertex (-100, -100): pixel (160, 240)
    Draw(square, false);
    EXPECT_GT(CountIn(157, 237, 163, 243, Red), 10);
    // The label PT1 starts at the vertex and runs right and up, in dark grey.
    EXPECT_GT(CountIn(160, 215, 200, 240, Grey), 5);
    // No dot at a vertex that was not clicked.
    EXPECT_EQ(CountIn(237, 157, 243, 163, BrightRed), 0);
}

TEST_F(CGLCurveDrawTest, EditPointListsDrawEvenForAnEmptyCurve) {
    CGLCurve empty;
    empty.GetEditData().GetPointLists().push_back({Position3D(-200, 0, 0, 1), Position3D(200, 0, 0, 1)});
    BeginScene();
    frame->ApplyWorldTransform();
    // The colour is set by the caller, and finding green below shows that the point lists are
    // drawn in the current colour.
    glColor3ub(0, 255, 0);
    glLineWidth(3.0f);
    empty.DrawCurve(frame.get(), true);
    glPopMatrix();
    EndScene();
    // The window spans 141 columns of a line that reaches from column 120 to 280, so more than 100
    // matches rule out isolated dots.
    EXPECT_GT(CountIn(130, 198, 270, 202, Green), 100);
}

}  // namespace
