/*
 * Drives the model through its mouse and key handlers and checks selection, dragging, rotation,
 * label size, the mirror line and feature picking. World positions are turned into pixels and sent
 * as press, move and release, the order the handlers expect. Modifier keys reach the model in two
 * ways: as flags of a mouse call, and as the simulated key state during a key call. Drags, turns
 * and held arrows change the pieces at once, but the history gets its single entry only at
 * release.
 */
#include "model/CGLCurveModel.h"

#include "ModelFixture.h"
#include "platform/ui/WinUser.h"

#include <cmath>
#include <numbers>

namespace {

// The frame maps world (x, y) to pixel (200 + x / 2.5, 200 - y / 2.5).
CPoint Pixel(double x, double y) {
    // Pixel y grows downwards, hence the minus. Rounding to whole pixels is exact only for
    // multiples of 2.5: (50, 50) gives (220, 180), while y = 37 gives 185, which is 37.5 in the
    // world.
    return CPoint(static_cast<LONG>(std::lround(200.0 + x / 2.5)), static_cast<LONG>(std::lround(200.0 - y / 2.5)));
}

// These are the Win32 mouse flags MK_SHIFT and MK_CONTROL.
constexpr unsigned kShift = 4;
constexpr unsigned kCtrl = 8;

// Stands in for the line tool: takes the clicks and keeps CCommand's polar-axis choice.
class RecordingLine : public CCommand {
public:
    using CCommand::CCommand;
    // The middle and right buttons are ignored here; the inherited constructor lets the factory
    // pass the frame.
    int OnMButtonDown(unsigned, const CPoint&) override { return 0; }
    int OnMButtonUp(unsigned, const CPoint&) override { return 0; }
    int OnRButtonDown(unsigned, const CPoint&) override { return 0; }
    int OnRButtonUp(unsigned, const CPoint&) override { return 0; }
};

class CGLCurveModelInputTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The simulated key state lives outside the fixture, so it is cleared before and after
        // each test; a key left down would change the next one.
        ReleaseAllKeys();
        model->statusOnThread = false;
    }
    void TearDown() override {
        ReleaseAllKeys();
        ModelFixture::TearDown();
    }

    void Click(unsigned flags, const CPoint& p) {
        model->OnLButtonDown(flags, p);
        model->OnLButtonUp(flags, p);
    }
    // A single move carries the whole distance, and the release at the same point adds nothing to
    // it.
    void Drag(unsigned flags, const CPoint& from, const CPoint& to) {
        model->OnLButtonDown(flags, from);
        model->OnMouseMove(flags, to);
        model->OnLButtonUp(flags, to);
    }
    float MinX(const std::string& id) { return static_cast<float>(Piece(id).GetGroupMinBox().getMinX()); }
    float MinY(const std::string& id) { return static_cast<float>(Piece(id).GetGroupMinBox().getMinY()); }
    bool Selected(const std::string& id) { return Piece(id).IsSelected(); }
};

TEST_F(CGLCurveModelInputTest, PressInsideTheSelectionDragsWithoutReselecting) {
    const std::string a = AddPiece(Rect(0, 0, 100, 100), true);
    const std::string b = AddPiece(Rect(60, 0, 160, 100), true);
    const std::string c = AddPiece(Rect(400, 0, 500, 100));
    // AddPiece was told to select these pieces directly, so the test sets the box that a press is
    // compared with.
    model->selectionBox = model->GetSelectedMinBox();

    // From pixel (220, 180) to (240, 190) is 20 right and 10 down, which is +50 in x and -25 in y.
    Drag(0, Pixel(50, 50), Pixel(100, 25));  // inside a only, but both stay selected
    EXPECT_FLOAT_EQ(MinX(a), 50.0f);
    EXPECT_FLOAT_EQ(MinY(a), -25.0f);
    EXPECT_FLOAT_EQ(MinX(b), 110.0f);
    EXPECT_FLOAT_EQ(MinX(c), 400.0f);
    EXPECT_TRUE(Selected(a) && Selected(b) && !Selected(c));
    EXPECT_EQ(History(), 1);
    // The box moves with the pieces: 160 + 50 = 210.
    EXPECT_FLOAT_EQ(static_cast<float>(model->selectionBox.getMaxX()), 210.0f);

    // A press outside selects by click first, then drags what it selected.
    Drag(0, Pixel(450, 50), Pixel(475, 50));
    EXPECT_TRUE(Selected(c) && !Selected(a) && !Selected(b));
    EXPECT_FLOAT_EQ(MinX(c), 425.0f);
    EXPECT_FLOAT_EQ(MinX(a), 50.0f);
    EXPECT_EQ(History(), 2);

    // A click without moving only selects: no history.
    Click(0, Pixel(75, 0));
    EXPECT_EQ(History(), 2);
}

TEST_F(CGLCurveModelInputTest, ShiftAddsCtrlTogglesAndEmptySpaceKeepsTheSelection) {
    const std::string a = AddPiece(Rect(0, 0, 100, 100));
    const std::string b = AddPiece(Rect(200, 0, 300, 100));
    Click(0, Pixel(50, 50));
    EXPECT_TRUE(Selected(a) && !Selected(b));
    Click(kShift, Pixel(250, 50));
    EXPECT_TRUE(Selected(a) && Selected(b));

    Click(kCtrl, Pixel(50, 50));  // toggles a off, keeps b
    EXPECT_TRUE(!Selected(a) && Selected(b));
    Click(kCtrl, Pixel(50, 50));
    EXPECT_TRUE(Selected(a) && Selected(b));
    // A miss with Ctrl held does not clear the selection.
    Click(kCtrl, Pixel(700, 500));  // nothing hit
    EXPECT_TRUE(Selected(a) && Selected(b));

    // A drag begun with Shift never moves pieces: it selects by the rectangle.
    model->UnSelectAllGroup();
    Drag(kShift, Pixel(50, 50), Pixel(350, 150));
    EXPECT_FLOAT_EQ(MinX(a), 0.0f);
    EXPECT_FLOAT_EQ(MinX(b), 200.0f);
    EXPECT_EQ(History(), 0);
}

TEST_F(CGLCurveModelInputTest, KeyTurnsAboutTheRightClickedCentre) {
    const std::string a = AddPiece(Rect(0, 0, 100, 100), true);
    model->selectionBox = model->GetSelectedMinBox();
    // A right press and release without a move sets the centre for the key rotation.
    model->OnRButtonDown(0, Pixel(0, 0));
    model->OnRButtonUp(0, Pixel(0, 0));
    ASSERT_TRUE(model->rotationCentreSet);
    EXPECT_NEAR(model->rotationCentre.X(), 0.0, 1e-3);

    SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(model->OnKeyDown(VK_LEFT, 1, 0), 1);
    SetKeyDown(VK_CONTROL, false);
    // The corner (100, 0) turned by 0.05 rad about the origin.
    const BoundBox turned = Piece(a).GetGroupMinBox();
    EXPECT_NEAR(turned.getMaxX(), 100.0 * std::cos(0.05), 1e-3);
    EXPECT_NEAR(turned.getMinY(), 0.0, 1e-3);
    EXPECT_NEAR(turned.getMinX(), -100.0 * std::sin(0.05), 1e-3);

    SetKeyDown(VK_MENU, true);
    // Left turns counter-clockwise and Right clockwise; Alt makes the step a quarter turn instead
    // of 0.05 rad. Together the turns bring the corner (100, 0) to y = -100 cos(0.05), about
    // -99.9.
    model->OnKeyDown(VK_RIGHT, 1, 0);  // back by a quarter turn
    SetKeyDown(VK_MENU, false);
    const BoundBox quarter = Piece(a).GetGroupMinBox();
    EXPECT_NEAR(quarter.getMinY(), -100.0 * std::cos(0.05), 1e-2);
    EXPECT_EQ(model->OnKeyUp(VK_RIGHT, 1, 0), 1);
    // Both turns share one entry, written when the key is released.
    EXPECT_EQ(History(), 1);
}

TEST_F(CGLCurveModelInputTest, RightDragOfAQuarterTurnRotatesTheSelection) {
    const std::string a = AddPiece(Rect(-50, -50, 50, 0), true);
    model->selectionBox = model->GetSelectedMinBox();  // centre (0, -25)
    // Seen from the centre (0, -25), the pointer goes from (100, 0) to (0, 100). The box of 100 by
    // 50 therefore becomes 50 by 100 about the same centre.
    EXPECT_EQ(model->OnRButtonDown(0, Pixel(100, -25)), -1);
    model->OnMouseMove(0, Pixel(0, 75));  // a quarter turn counter-clockwise
    model->OnRButtonUp(0, Pixel(0, 75));
    const BoundBox turned = Piece(a).GetGroupMinBox();
    EXPECT_NEAR(turned.getMinX(), -25.0, 1e-3);
    EXPECT_NEAR(turned.getMaxX(), 25.0, 1e-3);
    EXPECT_NEAR(turned.getMinY(), -75.0, 1e-3);
    EXPECT_NEAR(turned.getMaxY(), 25.0, 1e-3);
    // Counter-clockwise: the first corner (-50, -50) went to (25, -75).
    std::vector<CGLCurve*> curves;
    Piece(a).GetAllCurve(curves);
    ASSERT_EQ(curves.size(), 1u);
    // The box would look the same after a clockwise quarter turn, so the first corner is needed to
    // tell the direction.
    const auto corners = PointsOf(*curves[0]);
    EXPECT_NEAR(corners.front().first, 25.0, 1e-3);
    EXPECT_NEAR(corners.front().second, -75.0, 1e-3);
    EXPECT_EQ(History(), 1);
    // The drag turns about the middle of the selection and leaves no fixed centre behind.
    EXPECT_FALSE(model->rotationCentreSet);
}

TEST_F(CGLCurveModelInputTest, HeldArrowMakesOneHistoryEntryAtRelease) {
    const std::string a = AddPiece(Rect(0, 0, 100, 100), true);
    model->selectionBox = model->GetSelectedMinBox();
    // Ten repeats of 5 units move the piece by 50.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(model->OnKeyDown(VK_RIGHT, 1, 0), 1);
    EXPECT_EQ(History(), 0);
    EXPECT_FLOAT_EQ(MinX(a), 50.0f);
    EXPECT_EQ(model->OnKeyUp(VK_RIGHT, 1, 0), 1);
    // The second release finds no unrecorded move, so it answers 0 and adds no entry.
    EXPECT_EQ(model->OnKeyUp(VK_RIGHT, 1, 0), 0);
    EXPECT_EQ(History(), 1);
}

TEST_F(CGLCurveModelInputTest, CtrlASelectsAllAndTheArrowsMoveThem) {
    const std::string a = AddPiece(Rect(0, 0, 100, 100));
    const std::string b = AddPiece(Rect(200, 0, 300, 100));
    SetKeyDown(VK_CONTROL, true);
    model->OnKeyDown('A', 1, 0);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_TRUE(Selected(a) && Selected(b));
    EXPECT_FLOAT_EQ(static_cast<float>(model->selectionBox.getMaxX()), 300.0f);
    // The arrows change the label size when nothing is selected; with a selection they must move
    // the pieces and leave the label alone.
    const int label = model->labelSize;
    model->OnKeyDown(VK_UP, 1, 0);
    EXPECT_FLOAT_EQ(MinY(a), 5.0f);
    EXPECT_FLOAT_EQ(MinY(b), 5.0f);
    EXPECT_EQ(model->labelSize, label);
}

TEST_F(CGLCurveModelInputTest, LabelSizeLimits) {
    struct Case {
        int start;
        short wheel;  // 0: an arrow key instead
        unsigned key;
        double cameraScale;
        int expected;
    };
    // The wheel multiplies by 1.1 or 0.9 and truncates. From 2 it would reach trunc(1.8) = 1,
    // which is refused, while an arrow may still step from 2 to 1. Arrows change the size by one
    // and stop at 1200. Camera scales of 6000 and 0.01 block the wheel.
    const Case cases[] = {
        {18, 120, 0, 1.0, 19},                                  // trunc(19.8)
        {5, 120, 0, 1.0, 6},                                    // trunc(5.5) = 5, raised by one
        {1500, 120, 0, 1.0, 1500},   {18, 120, 0, 6000.0, 18},  // zoomed in too far
        {18, -120, 0, 1.0, 16},                                 // trunc(16.2)
        {2, -120, 0, 1.0, 2},        {18, -120, 0, 0.01, 18},  {1199, 0, VK_RIGHT, 1.0, 1200},
        {1200, 0, VK_UP, 1.0, 1200}, {2, 0, VK_LEFT, 1.0, 1},  {1, 0, VK_DOWN, 1.0, 1},
    };
    // The model has no pieces here, so an arrow key answers false and acts on the label.
    for (const Case& c : cases) {
        model->labelSize = c.start;
        frame->camera->scale = c.cameraScale;
        if (c.wheel != 0)
            model->OnMouseWheel(c.wheel, CPoint(0, 0));
        else
            EXPECT_FALSE(model->OnArrowKey(c.key));
        EXPECT_EQ(model->labelSize, c.expected) << c.start << " " << c.wheel << " " << c.key;
    }
    frame->camera->scale = 1.0;
}

TEST_F(CGLCurveModelInputTest, MirrorLineWithThePolarAxisIsExactlyHorizontal) {
    // The factory belongs to the class, so the test sets it back to null at the end.
    CGLCurveModel::SetOperationLineFactory([](CGLDrawFrame* f) { return std::make_unique<RecordingLine>(f); });
    const std::string a = AddPiece(Rect(0, 10, 100, 100), true);
    model->EnterMirrorSelectedCurveDomain();
    // Operation 1 means that the mirror line is being drawn; the first click sets its start and
    // the second ends it.
    ASSERT_EQ(model->groupOperation, 1);
    model->linePolarAxis = true;
    Click(0, Pixel(0, 0));
    // The line rises by about 37.5 over 300, some 7 degrees, which is near enough to be taken as
    // horizontal.
    model->OnMouseMove(0, Pixel(300, 37));
    EXPECT_TRUE(model->lineHorAxis);
    Click(0, Pixel(300, 37));
    EXPECT_EQ(model->groupOperation, 0);
    EXPECT_EQ(History(), 1);
    ASSERT_EQ(model->GetGroupMap().size(), 2u);
    for (auto& [id, piece] : model->GetGroupMap()) {
        if (id == a)
            continue;
        // Mirrored exactly at y = 0, the range 10 to 100 becomes -100 to -10. A line left at 7
        // degrees would tilt the copy and change these limits.
        EXPECT_FLOAT_EQ(static_cast<float>(piece.GetGroupMinBox().getMinY()), -100.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(piece.GetGroupMinBox().getMaxY()), -10.0f);
    }
    CGLCurveModel::SetOperationLineFactory(nullptr);
}

TEST_F(CGLCurveModelInputTest, FeaturePickTakesTheSmallerOfNestedHoles) {
    CGLCurveGroup piece;
    // The second domain, 40 to 160, lies within the hole of the first, 20 to 180, so the hole from
    // 60 to 140 is nested in the larger one.
    piece.AddDomain2Group(DomainOf(Rect(0, 0, 200, 200), {Rect(20, 20, 180, 180)}));
    piece.AddDomain2Group(DomainOf(Rect(40, 40, 160, 160), {Rect(60, 60, 140, 140)}));
    ASSERT_TRUE(model->AddCurveGroup(piece, false));
    SetKeyDown(VK_CONTROL, true);
    model->OnKeyDown('H', 1, 0);
    SetKeyDown(VK_CONTROL, false);
    ASSERT_EQ(model->groupOperation, 4);

    // The point is inside both holes; a min x of 60 identifies the smaller.
    Click(0, Pixel(100, 100));
    ASSERT_EQ(model->pendingFeatures.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(model->pendingFeatures.begin()->second.GetDomainMinBox().getMinX()), 60.0f);
    // Ctrl on a picked feature takes it out again.
    Click(kCtrl, Pixel(100, 100));
    EXPECT_TRUE(model->pendingFeatures.empty());

    // x = 30 is past the larger hole's edge at 20 but short of the second domain at 40.
    Click(0, Pixel(30, 100));  // only inside the larger hole
    EXPECT_EQ(model->pendingFeatures.size(), 1u);
    model->OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(model->groupOperation, 0);
    EXPECT_TRUE(model->pendingFeatures.empty());
    std::vector<CGLCurve*> curves;
    model->GetGroupMap().begin()->second.GetAllCurve(curves);
    // Escape drops the picks without touching the piece: two outlines and two holes are still
    // there.
    EXPECT_EQ(curves.size(), 4u);
    EXPECT_EQ(History(), 0);
}

}  // namespace
