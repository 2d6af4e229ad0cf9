/*
 * Drives the control-point curve tool and the measuring tool with simulated mouse and keyboard
 * input and checks what they leave in the tool, the model and the measure list. A tool is started
 * through view.CreateGLCurve, fed through the fixture's Click, Move, Press and Key, and inspected
 * while it runs through Current. Order matters, since a press acts on the snap state and the
 * floating point left by the last move. Finished curves are read back through Curves(), finished
 * measurements through measureResultList.
 */
#include "view/CCreateCurve.h"
#include "view/CCreateMeasure.h"

#include "ToolTestFixture.h"

#include "../model/CurveShapes.h"

namespace {

class CurveToolTest : public ToolTest {
protected:
    // Two placed points and Enter: edit mode.
    CCreateCurve* StartEditing() {
        view.CreateGLCurve(CreateObject::Curve);
        Click(0, 0);
        // Only EXPECT macros work in this helper, as gtest's ASSERT ones need a function that
        // returns void. A failure here is recorded, but the calling test goes on.
        EXPECT_EQ(Tip(), L"Click point 2, Enter to edit");
        Click(100, 0);
        // Adds a floating third point at (150, 60), so that the size check of 2 below shows Enter
        // dropping it.
        Move(150, 60);
        Key(VK_RETURN);
        EXPECT_EQ(canvas.lastKeyDown, 1);
        auto* curve = Current<CCreateCurve>();
        EXPECT_TRUE(curve->IsEditMode());
        EXPECT_EQ(curve->GetControlPoints().size(), 2u);  // the floating point dropped
        return curve;
    }
};

TEST_F(CurveToolTest, EditPicksWithinTwentyUnitsAndDragsByDisplacement) {
    CCreateCurve* curve = StartEditing();
    // The first control point is at (0, 0): a press 25 units away selects nothing, one 19 units
    // away selects index 0.
    Press(0, 25);
    EXPECT_EQ(curve->GetSelectedIndex(), -1);
    Press(0, 19);
    EXPECT_EQ(curve->GetSelectedIndex(), 0);
    // The second press on it starts the drag; the point keeps its offset to the mouse.
    Post(WM_LBUTTONDOWN, 0, 19, MK_LBUTTON);
    // The press at (0, 19) is the reference: moving to (10, 29) is a displacement of (10, 10),
    // which takes the point from (0, 0) to (10, 10), not to the mouse.
    Post(WM_MOUSEMOVE, 10, 29, MK_LBUTTON);
    EXPECT_AT(curve->GetControlPoints()[0], 10.0, 10.0);
    // No move was posted to (30, 49), so the release itself must apply the last displacement, (30,
    // 30) from the press.
    Post(WM_LBUTTONUP, 30, 49, 0);
    EXPECT_AT(curve->GetControlPoints()[0], 30.0, 30.0);
    Move(200, 200);  // no drag after the release
    EXPECT_AT(curve->GetControlPoints()[0], 30.0, 30.0);
}

TEST_F(CurveToolTest, ArrowKeysNudgeTheSelectedPointByOne) {
    CCreateCurve* curve = StartEditing();
    Key(VK_RIGHT);  // nothing selected yet: nothing moves
    EXPECT_AT(curve->GetControlPoints()[1], 100.0, 0.0);
    Press(100, 5);
    ASSERT_EQ(curve->GetSelectedIndex(), 1);
    struct Case {
        UINT key;
        double x, y;
    };
    // The cases build on each other, as the point is not put back between them: x goes 100, 101,
    // 102, then y rises to 1, x returns to 101 and y to 0. Reordering them breaks the expected
    // values.
    for (const Case c : {Case{VK_RIGHT, 101, 0}, Case{VK_RIGHT, 102, 0}, Case{VK_UP, 102, 1}, Case{VK_LEFT, 101, 1},
                         Case{VK_DOWN, 101, 0}}) {
        Key(c.key);
        EXPECT_EQ(canvas.lastKeyDown, 1);
        EXPECT_AT(curve->GetControlPoints()[1], c.x, c.y);
    }
    EXPECT_FALSE(curve->GetRubberCurve().IsEmpty());
}

TEST_F(CurveToolTest, EnterWithOnePointAndTheFloatingOneLeavesNothingToAdd) {
    view.CreateGLCurve(CreateObject::Curve);
    Click(0, 0);
    Move(50, 50);
    auto* curve = Current<CCreateCurve>();
    ASSERT_EQ(curve->GetControlPoints().size(), 2u);
    Key(VK_RETURN);
    EXPECT_TRUE(curve->IsEditMode());
    // Enter resets the click count although one control point is left, so in edit mode the count
    // can't stand for the number of points.
    EXPECT_EQ(curve->GetClickCount(), 0);
    EXPECT_EQ(curve->GetControlPoints().size(), 1u);
    RightClick(50, 50);
    // One point makes no span: the right button adds no curve but still ends the tool.
    EXPECT_TRUE(Curves().empty());
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
}

TEST_F(CurveToolTest, TwoClicksAndTheRightButtonAddASpanJoinedWithATouchingCurve) {
    AddOpenPolyline({P(-100, 0), P(0, 0)});
    view.CreateGLCurve(CreateObject::Curve);
    Click(0, 0);
    Click(100, 50);
    RightClick(100, 50);
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<Position3D> points = Points(curves[0]);
    // A plain join of the two would give three points, (-100, 0), (0, 0) and (100, 50); more than
    // that shows the new span was sampled.
    ASSERT_GT(points.size(), 3u);
    EXPECT_AT(points.front(), -100.0, 0.0);
    EXPECT_AT(points.back(), 100.0, 50.0);
}

TEST_F(CurveToolTest, EscInEditModeEmptiesTheCurveAndTheNextClickStartsAgain) {
    CCreateCurve* curve = StartEditing();
    Key(VK_ESCAPE);
    // The same object must still be running, since the checks below go on using the pointer.
    ASSERT_EQ(Current<CCreateCurve>(), curve);
    EXPECT_FALSE(curve->IsEditMode());
    EXPECT_TRUE(curve->GetControlPoints().empty());
    EXPECT_EQ(Tip(), L"<CSM_CREATECURVETIPS1>");
    Click(-40, -40);
    ASSERT_EQ(curve->GetControlPoints().size(), 1u);
    EXPECT_AT(curve->GetControlPoints()[0], -40.0, -40.0);
}

TEST_F(CurveToolTest, ClosingPointThatCrossesTheCurveStaysOnlyOnYes) {
    for (const int answer : {IDNO, IDYES}) {
        view.ClearScreen();
        view.CreateGLCurve(CreateObject::Curve);
        for (const auto& [x, y] : {std::pair{0, 0}, {100, 100}, {100, 0}, {0, 100}})
            Click(x, y);
        auto* curve = Current<CCreateCurve>();
        // About 3.6 pixels off, sqrt(4 + 9), at one world unit to a pixel. The snap has to be in
        // place before the press.
        Move(2, -3);  // within 5 pixels of the first point
        EXPECT_TRUE(view.GetSnapeState());
        ardenix::ScriptMessageBoxAnswer(answer);
        Press(2, -3);
        const auto boxes = ardenix::MessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"<CSM_CURVESelf_intersecting>");
        EXPECT_EQ(curve->GetClickCount(), answer == IDNO ? 4 : 5);
        // Each round expects exactly one box, so the record and the scripted answer must not carry
        // over into the next.
        ardenix::ResetDialogScript();
        Key(VK_ESCAPE);
    }
}

class MeasureToolTest : public ToolTest {};

TEST_F(MeasureToolTest, LabelsInMillimetreAndInch) {
    const MeasureSegment segment{P(0, 0), P(60, 80)};
    // sqrt(60 * 60 + 80 * 80) is 100 mm; in inches 100 / 25.4 = 3.937, shown as 3.94.
    EXPECT_EQ(MeasureLabel(frame, segment), "100.00mm");
    view.SetUnit(1);
    EXPECT_EQ(MeasureLabel(frame, segment), "3.94in");
    EXPECT_EQ(FormatMeasureValue(125.404), "125.40");
}

TEST_F(MeasureToolTest, RightButtonKeepsTheSegmentsAndEscLosesThem) {
    view.SetCurveSnapPt(false);
    view.CreateGLCurve(CreateObject::Measure);
    Click(10, 10);
    EXPECT_EQ(Tip(), L"<CSM_CREATEMEASURETIPS2>");
    Click(10, 10);  // less than 0.01 long: nothing
    EXPECT_EQ(Tip(), L"<CSM_CREATEMEASURETIPS1>");
    EXPECT_TRUE(Current<CCreateMeasure>()->GetMeasureResults().empty());
    Click(0, 0);
    Click(60, 80);
    Click(-50, 0);
    Click(-50, 30);
    // Two clicks make a segment, so the last four give (0, 0) to (60, 80) and (-50, 0) to (-50,
    // 30).
    ASSERT_EQ(Current<CCreateMeasure>()->GetMeasureResults().size(), 2u);
    RightClick(0, 0);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    ASSERT_EQ(measureResultList.size(), 2u);
    EXPECT_EQ(MeasureLabel(frame, measureResultList[0]), "100.00mm");
    EXPECT_EQ(MeasureLabel(frame, measureResultList[1]), "30.00mm");
    EXPECT_EQ(view.DrawScene(), 1);  // drawn after the tool ended

    // Esc during a segment keeps the tool; Esc with none in progress loses its segments.
    view.CreateGLCurve(CreateObject::Measure);
    Click(0, 0);
    Click(0, 40);
    Click(20, 20);
    Key(VK_ESCAPE);
    ASSERT_NE(Current<CCreateMeasure>(), nullptr);
    EXPECT_EQ(Current<CCreateMeasure>()->GetClickCount(), 0);
    Key(VK_ESCAPE);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    // Still the two from the first tool: the finished segment (0, 0) to (0, 40) was held by the
    // second tool and went with it.
    EXPECT_EQ(measureResultList.size(), 2u);

    view.ClearMeasure();
    EXPECT_TRUE(measureResultList.empty());
}

TEST_F(MeasureToolTest, SnapTargetsAreLoadedOnceAndOnlyWithSnapping) {
    CGLCurve square = Rect(0, 0, 50, 50);
    model->AddGLCurve(square);
    view.SetCurveSnapPt(false);
    view.CreateGLCurve(CreateObject::Measure);
    Move(3, 2);
    EXPECT_EQ(Current<CCreateMeasure>()->GetReferenceCurveCount(), 0u);
    EXPECT_FALSE(view.GetSnapeState());

    view.SetCurveSnapPt(true);
    view.CreateGLCurve(CreateObject::Measure);
    Move(3, 2);
    EXPECT_EQ(Current<CCreateMeasure>()->GetReferenceCurveCount(), 1u);
    EXPECT_TRUE(view.GetSnapeState());
    Click(3, 2);
    // A curve drawn afterwards is no target of this tool.
    CGLCurve later = Rect(100, 100, 120, 120);
    model->AddGLCurve(later);
    // About 3.2 units from the corner (100, 100) of the later square, yet no snap, as the targets
    // were loaded before that square was added.
    Move(103, 101);
    EXPECT_FALSE(view.GetSnapeState());
    Move(48, 52);
    EXPECT_TRUE(view.GetSnapeState());
    Click(48, 52);
    ASSERT_EQ(Current<CCreateMeasure>()->GetMeasureResults().size(), 1u);
    const MeasureSegment segment = Current<CCreateMeasure>()->GetMeasureResults()[0];
    // The ends are the square's corners, not the clicked (3, 2) and (48, 52).
    EXPECT_AT(segment.first, 0.0, 0.0);
    EXPECT_AT(segment.second, 50.0, 50.0);
    EXPECT_FLOAT_EQ(segment.second.Z(), 0.05f);  // lifted above the drawing plane
}

}  // namespace
