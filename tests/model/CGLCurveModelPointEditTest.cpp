#include "model/CGLCurveModel.h"

#include "ModelFixture.h"
#include "platform/ui/WinUser.h"

#include <cmath>
#include <numbers>

namespace {

// The frame maps world (x, y) to pixel (200 + x / 2.5, 200 - y / 2.5).
CPoint PointEditPixel(double x, double y) {
    return CPoint(static_cast<LONG>(std::lround(200.0 + x / 2.5)), static_cast<LONG>(std::lround(200.0 - y / 2.5)));
}

constexpr unsigned kPointEditShift = 4;

// A selected piece edited in point mode.
class CGLCurveModelPointEditTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ReleaseAllKeys();
        model->statusOnThread = false;
    }
    void TearDown() override {
        ReleaseAllKeys();
        ModelFixture::TearDown();
    }

    // Adds the selected piece, enters point mode and answers its one curve.
    CGLCurve& EditPiece(const CGLCurve& outer) {
        id = AddPiece(outer, true);
        EXPECT_EQ(model->SetSelectMode(1), 1);
        std::vector<CGLCurve*> curves;
        model->GetSelectedGroupCurves(curves);
        EXPECT_EQ(curves.size(), 1u);
        return *curves.front();
    }
    void Click(unsigned flags, const CPoint& p) {
        model->OnLButtonDown(flags, p);
        model->OnLButtonUp(flags, p);
    }
    void Drag(const CPoint& from, const CPoint& to) {
        model->OnLButtonDown(0, from);
        model->OnMouseMove(0, to);
        model->OnLButtonUp(0, to);
    }
    std::pair<float, float> First(CGLCurve& curve) { return PointsOf(curve).front(); }

    std::string id;
};

TEST_F(CGLCurveModelPointEditTest, ThreeClicksPickTwoPointsAndThePartBetween) {
    CGLCurve& curve = EditPiece(Rect(0, 0, 100, 100));
    Click(0, PointEditPixel(0, 0));
    EXPECT_EQ(model->pointClickCount, 1);
    EXPECT_EQ(model->pointClickCurve, 0);
    EXPECT_EQ(curve.ClickCurvePtNum(), 1);
    EXPECT_EQ(curve.GetUnSelectedCurveSegNum(), 0);  // the first point selects the whole curve

    Click(0, PointEditPixel(100, 100));
    EXPECT_EQ(model->pointClickCount, 2);
    EXPECT_EQ(curve.ClickCurvePtNum(), 2);

    Click(0, PointEditPixel(50, 0));  // the part through the lower edge
    EXPECT_EQ(model->pointClickHit, 1);
    EXPECT_EQ(model->pointClickCount, 2);
    EXPECT_EQ(curve.GetUnSelectedCurveSegNum(), 1);
    bool lowerEdgeSelected = false;
    for (const GLCurveSegData& record : curve.getGLCurveSegData()) {
        for (size_t i = 0; i + 2 < record.points.size(); i += 3)
            lowerEdgeSelected |= record.selected && record.points[i] == 100.0f && record.points[i + 1] == 0.0f;
    }
    EXPECT_TRUE(lowerEdgeSelected);
    EXPECT_EQ(History(), 0);

    // Esc drops every pick and changes nothing.
    model->OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(model->pointClickCount, 0);
    EXPECT_EQ(model->pointClickCurve, -1);
    EXPECT_TRUE(curve.getGLCurveSegData().empty());
    EXPECT_EQ(PointsOf(curve).size(), 5u);
}

TEST_F(CGLCurveModelPointEditTest, PendingPointDragIsAcceptedAtTheNextPlainClick) {
    CGLCurve& curve = EditPiece(Rect(0, 0, 100, 100));
    Click(0, PointEditPixel(0, 0));
    Drag(PointEditPixel(100, 50), PointEditPixel(120, 60));  // pressed on the selected right edge
    EXPECT_TRUE(model->pointMovePending);
    EXPECT_FLOAT_EQ(static_cast<float>(model->pointMoveX), 20.0f);
    EXPECT_EQ(History(), 1);
    EXPECT_EQ(First(curve), std::make_pair(0.0f, 0.0f));  // still pending

    Click(0, PointEditPixel(-300, 300));  // off every curve
    EXPECT_FALSE(model->pointMovePending);
    EXPECT_EQ(History(), 2);
    EXPECT_EQ(First(curve), std::make_pair(20.0f, 10.0f));
    EXPECT_EQ(model->pointClickCount, 0);

    // Shift on a selected point starts an area selection instead of a drag.
    Click(0, PointEditPixel(20, 10));
    ASSERT_FALSE(curve.getGLCurveSegData().empty());
    model->OnLButtonDown(kPointEditShift, PointEditPixel(120, 60));
    EXPECT_FALSE(model->pointDragArmed);
    model->OnLButtonUp(kPointEditShift, PointEditPixel(120, 60));
    EXPECT_EQ(History(), 2);
}

TEST_F(CGLCurveModelPointEditTest, RightDragOfAQuarterTurnRotatesTheFullySelectedCurve) {
    CGLCurve& curve = EditPiece(Rect(-50, -25, 50, 25));
    Click(0, PointEditPixel(-50, -25));
    model->OnRButtonDown(0, PointEditPixel(100, 0));
    EXPECT_TRUE(model->pointRotateArmed);
    model->OnMouseMove(0, PointEditPixel(0, 100));  // counter-clockwise about (0, 0)
    model->OnRButtonUp(0, PointEditPixel(0, 100));
    EXPECT_TRUE(model->pointMovePending);
    Click(0, PointEditPixel(-300, 300));
    const auto [x, y] = First(curve);
    EXPECT_NEAR(x, 25.0, 1e-3);  // (-50, -25) turned by +pi/2
    EXPECT_NEAR(y, -50.0, 1e-3);
    EXPECT_EQ(History(), 1);
}

TEST_F(CGLCurveModelPointEditTest, CtrlRightTurnsByMinusFivehundredthsOfARadian) {
    CGLCurve& curve = EditPiece(Rect(-50, -25, 50, 25));
    Click(0, PointEditPixel(-50, -25));
    SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(model->OnKeyDown(VK_RIGHT, 1, 0), 1);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(model->OnKeyUp(VK_RIGHT, 1, 0), 1);
    EXPECT_EQ(History(), 1);
    Click(0, PointEditPixel(-300, 300));
    const double a = -0.05;
    const auto [x, y] = First(curve);
    EXPECT_NEAR(x, -50.0 * std::cos(a) + 25.0 * std::sin(a), 1e-3);
    EXPECT_NEAR(y, -50.0 * std::sin(a) - 25.0 * std::cos(a), 1e-3);
}

TEST_F(CGLCurveModelPointEditTest, ArrowsMoveThePointsOneHistoryEntryAtKeyUp) {
    CGLCurve& curve = EditPiece(Rect(0, 0, 100, 100));
    Click(0, PointEditPixel(0, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model->OnKeyDown(VK_LEFT, 1, 0), 1);
    EXPECT_EQ(model->OnKeyUp(VK_LEFT, 1, 0), 1);
    EXPECT_EQ(History(), 1);
    Click(0, PointEditPixel(-300, 300));
    EXPECT_EQ(First(curve), std::make_pair(-15.0f, 0.0f));
}

TEST_F(CGLCurveModelPointEditTest, SegmentBendReplacesItsVertex) {
    CGLCurve& curve = EditPiece(Rect(0, 0, 100, 100));
    Drag(PointEditPixel(50, 0), PointEditPixel(50, -40));
    EXPECT_EQ(History(), 1);
    EXPECT_FALSE(model->segmentDragArmed);
    const auto points = PointsOf(curve);
    ASSERT_GT(points.size(), 5u);
    EXPECT_EQ(points.front(), std::make_pair(0.0f, 0.0f));
    // The bend ends on the dropped vertex (100, 0); the rest follows unchanged.
    const size_t bendEnd = points.size() - 4;
    EXPECT_NEAR(points[bendEnd].first, 100.0, 1e-3);
    EXPECT_NEAR(points[bendEnd].second, 0.0, 1e-3);
    EXPECT_EQ(points[bendEnd + 1], std::make_pair(100.0f, 100.0f));
    EXPECT_EQ(points.back(), std::make_pair(0.0f, 0.0f));
    EXPECT_LT(curve.GetGLCurveMinBox().getMinY(), -10.0);
}

}  // namespace
