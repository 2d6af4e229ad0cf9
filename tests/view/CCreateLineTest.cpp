/*
 * Drives the line and polyline tools with simulated input and checks snapping, axis locking,
 * merging and the question asked about self-crossing curves. A move sets the snap state and the
 * axis direction, and the press after it uses them, so the two can't be swapped. A finished line
 * that touches the end of an open curve is merged with it, and Curves() shows the outcome. Message
 * boxes are answered in advance through ardenix::ScriptMessageBoxAnswer, which therefore has to
 * come before the click that raises the box.
 */
#include "view/CCreateLine.h"
#include "view/CCreatePolyLine.h"

#include "ToolTestFixture.h"

#include "../model/CurveShapes.h"

namespace {

class LineToolTest : public ToolTest {};

// Pixel limits in the tests are written as world coordinates, such as a move to (4, 0) for four
// pixels. That holds only with this one-to-one mapping, so a change to the fixture's canvas shows
// up here.
TEST_F(LineToolTest, CanvasMapsOneWorldUnitToAPixel) {
    EXPECT_AT(World(Px(0, 0)), 0.0, 0.0);
    EXPECT_AT(World(Px(100, -50)), 100.0, -50.0);
}

TEST_F(LineToolTest, EndsOfALineSnapTheNextLineWithinFivePixels) {
    struct Case {
        int offset;  // pixels right of the first line's end
        bool snaps;
    };
    // The conversion back to pixels may truncate a pixel, so the cases keep clear of 5.
    for (const Case c : {Case{4, true}, Case{6, false}}) {
        // Each round counts its curves from zero, so what the last round drew has to go.
        view.ClearScreen();
        view.CreateGLCurve(CreateObject::Line);
        Click(-100, 0);
        EXPECT_EQ(Tip(), L"<CSM_CREATELINETIPS2>");
        Click(0, 0);
        EXPECT_EQ(Tip(), L"<CSM_CREATELINETIPS1>");
        ASSERT_EQ(Curves().size(), 1u);
        Move(c.offset, 0);
        EXPECT_EQ(view.GetSnapeState(), c.snaps) << c.offset;
        // With offset 4 the start is pulled to (0, 0); with 6 it stays where it was clicked,
        // touches nothing and leaves two curves.
        Click(c.offset, 0);
        Click(50, 80);
        const std::vector<CGLCurve> curves = Curves();
        if (c.snaps) {
            // Started exactly on the end, so the two lines are merged into one curve.
            ASSERT_EQ(curves.size(), 1u);
            const std::vector<Position3D> points = Points(curves[0]);
            // ASSERT rather than EXPECT, as the index below would run past the end of a shorter
            // vector.
            ASSERT_EQ(points.size(), 3u);
            EXPECT_AT(points[1], 0.0, 0.0);
        } else {
            ASSERT_EQ(curves.size(), 2u);
        }
        RightClick(0, 0);
    }
}

TEST_F(LineToolTest, SecondClickTakesTheDirectionOfTheLastMove) {
    view.SetPolarAxis(true);
    view.CreateGLCurve(CreateObject::Line);
    auto* line = Current<CCreateLine>();
    ASSERT_NE(line, nullptr);
    Click(0, 0);
    Move(100, 30);  // nearer horizontal
    EXPECT_TRUE(line->GetHorAxis());
    const std::vector<Position3D> rubber = Points(line->GetRubberCurve());
    ASSERT_EQ(rubber.size(), 2u);
    EXPECT_AT(rubber[1], 100.0, 0.0);
    Press(30, 100);  // steep, but no move tells the tool so
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<Position3D> points = Points(curves[0]);
    ASSERT_EQ(points.size(), 2u);
    // The press gives only the x: the stored horizontal direction puts y back to the start's 0, so
    // (30, 100) ends at (30, 0).
    EXPECT_AT(points[1], 30.0, 0.0);
    // A move that is nearer vertical turns the next line vertical.
    Click(0, 0);
    Move(20, 100);
    // The same tool object serves the second line, so the pointer taken before the first one still
    // holds.
    EXPECT_FALSE(line->GetHorAxis());
}

TEST_F(LineToolTest, LineMeetingAnOpenCurveIsMergedIntoOne) {
    AddOpenPolyline({P(0, 0), P(100, 0), P(100, 100)});
    view.CreateGLCurve(CreateObject::Line);
    Click(100, 100);
    Click(0, 100);
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    // Three points and two, with (100, 100) shared: 3 + 2 - 1 = 4. The far end (0, 100) is not (0,
    // 0), so the curve stays open.
    EXPECT_EQ(Points(curves[0]).size(), 4u);
    EXPECT_FALSE(curves[0].IsClosed());
    EXPECT_TRUE(ardenix::MessageBoxRecords().empty());
    // The merged curve's ends are the snap targets now.
    const std::vector<Position3D>& targets = Current<CCreateLine>()->GetSnapPointSet();
    // Only (0, 0) and (0, 100): the former end (100, 100) is now an inner point and no target.
    ASSERT_EQ(targets.size(), 2u);
}

TEST_F(LineToolTest, SelfCrossingJoinAsksAndEitherAnswerLeavesTheToolReady) {
    // A Z: closing it from its last point to its first makes a bow tie.
    for (const int answer : {IDYES, IDNO}) {
        view.ClearScreen();
        AddOpenPolyline({P(0, 0), P(100, 100), P(100, 0), P(0, 100)});
        view.CreateGLCurve(CreateObject::Line);
        ardenix::ScriptMessageBoxAnswer(answer);
        // Starts on the Z's last point and ends on its first, so the line touches both ends and a
        // join would close the curve.
        Click(0, 100);
        Click(0, 0);
        const auto boxes = ardenix::MessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"<CSM_CURVESelf_intersecting1>");
        EXPECT_EQ(boxes[0].caption, L"<MainWndDesignWaringTips>");
        // Compared as a whole value, so an icon or default-button flag added to the box would fail
        // here.
        EXPECT_EQ(boxes[0].type, MB_YESNO);
        const std::vector<CGLCurve> curves = Curves();
        if (answer == IDYES) {
            ASSERT_EQ(curves.size(), 1u);
            EXPECT_TRUE(curves[0].IsClosed());
        } else {
            EXPECT_EQ(curves.size(), 2u);  // the Z and the line, apart
        }
        // The joint point went to the model editor's marks.
        ASSERT_EQ(model->markPoints.size(), 1u);
        EXPECT_AT(model->markPoints[0], 0.0, 0.0);
        auto* line = Current<CCreateLine>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetClickCount(), 0);
        EXPECT_TRUE(line->GetRubberCurve().IsEmpty());
        EXPECT_EQ(Tip(), L"<CSM_CREATELINETIPS1>");
        ardenix::ResetDialogScript();
        RightClick(0, 0);
    }
}

TEST_F(LineToolTest, MirrorOperationLineIsTheLineToolWithItsPolarAxis) {
    CGLCurve square = Rect(0, 10, 100, 100);
    model->AddGLCurve(square);
    for (auto& [id, piece] : model->GetGroupMap())
        piece.SetSelected(true);
    view.EnterMirrorSelectedCurveDomain();
    ASSERT_EQ(model->groupOperation, 1);
    view.SetPolarAxis(true);
    // There is no CreateGLCurve here: entering the mirror mode is enough for the clicks to draw
    // its line.
    Click(0, 0);
    // Nearer horizontal, so the mirror line becomes y = 0. Without the lock it would be tilted by
    // about 7.6 degrees and the copy would not end at -100.
    Move(150, 20);
    EXPECT_TRUE(model->lineHorAxis);
    Click(150, 20);
    EXPECT_EQ(model->groupOperation, 0);
    // The original stays and the mirrored copy is added as a second group.
    ASSERT_EQ(model->GetGroupMap().size(), 2u);
    // The original spans y 10 to 100, so with a start of 0 only the copy, from -100 to -10, can
    // lower the value.
    float lowest = 0.0f;
    for (auto& [id, piece] : model->GetGroupMap())
        lowest = std::min(lowest, static_cast<float>(piece.GetGroupMinBox().getMinY()));
    EXPECT_FLOAT_EQ(lowest, -100.0f);  // mirrored about y = 0 exactly
}

class PolyLineToolTest : public ToolTest {};

TEST_F(PolyLineToolTest, TipCountsTheNextVertexAndASingleClickAddsNothing) {
    view.CreateGLCurve(CreateObject::PolyLine);
    EXPECT_EQ(Tip(), L"<CSM_CREATEPOLYLINETIPS1>");
    Click(0, 0);
    EXPECT_EQ(Tip(), L"Click vertex 2, right-click to finish");
    Click(50, 0);
    EXPECT_EQ(Tip(), L"Click vertex 3, right-click to finish");
    // Esc during a polyline keeps the tool; Esc with nothing drawn ends it.
    Key(VK_ESCAPE);
    ASSERT_NE(Current<CCreatePolyLine>(), nullptr);
    EXPECT_EQ(Current<CCreatePolyLine>()->GetClickCount(), 0);
    EXPECT_EQ(Tip(), L"<CSM_CREATEPOLYLINETIPS1>");
    Key(VK_ESCAPE);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);

    view.CreateGLCurve(CreateObject::PolyLine);
    Click(0, 0);
    // One vertex makes no polyline, yet the tool ends all the same.
    RightClick(0, 0);
    EXPECT_TRUE(Curves().empty());
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
}

TEST_F(PolyLineToolTest, RightButtonAddsTheOpenPolylineWithoutItsFloatingVertex) {
    view.CreateGLCurve(CreateObject::PolyLine);
    Click(0, 0);
    Click(50, 0);
    Click(50, 50);
    Move(80, 80);
    // Three clicked vertices and a floating one at (80, 80); the right button drops that one and
    // leaves (50, 50) as the end.
    EXPECT_EQ(Current<CCreatePolyLine>()->GetVertices().size(), 4u);
    RightClick(80, 80);
    const std::vector<CGLCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(Points(curves[0]).size(), 3u);
    EXPECT_AT(Points(curves[0])[2], 50.0, 50.0);
}

TEST_F(PolyLineToolTest, SelfCrossingClosingVertexStaysOnlyOnYes) {
    for (const int answer : {IDNO, IDYES}) {
        view.ClearScreen();
        view.CreateGLCurve(CreateObject::PolyLine);
        // The third leg, (100, 0) to (0, 100), crosses the first at (50, 50), so the closed
        // outline would cross itself.
        for (const auto& [x, y] : {std::pair{0, 0}, {100, 100}, {100, 0}, {0, 100}})
            Click(x, y);
        auto* polyline = Current<CCreatePolyLine>();
        ASSERT_EQ(polyline->GetClickCount(), 4);
        Move(3, -2);  // within 5 pixels of the first vertex
        EXPECT_TRUE(view.GetSnapeState());
        ardenix::ScriptMessageBoxAnswer(answer);
        Press(3, -2);
        const auto boxes = ardenix::MessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"<CSM_CURVESelf_intersecting2>");
        if (answer == IDNO) {
            EXPECT_EQ(polyline->GetClickCount(), 4);
            // The floating vertex of the snapped move is gone too, so the vertices match the four
            // clicks.
            EXPECT_EQ(polyline->GetVertices().size(), 4u);
        } else {
            EXPECT_EQ(polyline->GetClickCount(), 5);
            // Stored as the exact first vertex, not as the pressed (3, -2) about 3.6 pixels away.
            EXPECT_AT(polyline->GetVertices().back(), 0.0, 0.0);
        }
        ardenix::ResetDialogScript();
        RightClick(200, 200);
    }
}

}  // namespace
