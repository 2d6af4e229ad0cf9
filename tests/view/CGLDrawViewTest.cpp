/*
 * Drives a drawing view through a real window, as the program's canvas does, and checks what the
 * view reports and what it paints. Open creates a window whose procedure binds the fixture's view
 * to it and passes later messages on; destroying the window takes the view's model away, and the
 * same view can then be opened again. Mouse and key input goes in by direct calls, except in one
 * test that uses the toolkit's driver and message loop. Pixel tests draw first and then read the
 * window back. Two tests stand apart from this: one for segment labels, and one that paints while
 * another thread calls the view.
 */
#include "view/CGLDrawView.h"

#include "../model/CurveShapes.h"
#include "TestCanvas.h"
#include "drawframe/CGLDrawFrame.h"
#include "drawframe/TipsText.h"
#include "view/CCreateCircle.h"
#include "view/GLViewOperation.h"
#include "view/ToolFactory.h"

#include "model/CGLCurveModel.h"
#include "model/SegmentLabels.h"
#include "platform/gdi/WindowSurface.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/WinUser.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

namespace {
// The canvas of a test: a window whose procedure drives its view as the design
// window's canvas does. The view to bind is handed over at creation.
struct CanvasSetup {
    // The setup lives on the stack of Open. That is long enough, since CreateWindowExW sends
    // WM_CREATE before it returns and the pointer is not used later.
    CGLDrawView* view;
    bool workspace;
    bool showAllGroups;
};

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* setup = static_cast<const CanvasSetup*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // The view is stored before it is started, so messages that arrive during or after the
        // start find it.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(setup->view));
        // Returning -1 from WM_CREATE makes CreateWindowExW destroy the window and return null, so
        // a test that asserts on Open also checks that the view started.
        return setup->view->InitOpenGL(hwnd, false, setup->workspace, setup->showAllGroups, false) == 1 ? 0 : -1;
    }
    LRESULT result = 0;
    auto* view = reinterpret_cast<CGLDrawView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages sent before WM_CREATE find no view yet and go to the default procedure, as do those
    // the view does not take.
    if (view && ForwardToView(*view, message, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A tool that records what reached it.
struct RecordingTool : CCommand {
    explicit RecordingTool(CGLDrawFrame* f) : CCommand(f) {}
    // The comma counts the call and then returns 0, whatever the count is.
    int OnLButtonDown(unsigned, const CPoint&, CGLDrawView*) override { return ++downs, 0; }
    int OnLButtonUp(unsigned, const CPoint&) override { return ++ups, 0; }
    int OnMButtonDown(unsigned, const CPoint&) override { return 0; }
    int OnMButtonUp(unsigned, const CPoint&) override { return 0; }
    int OnRButtonDown(unsigned, const CPoint&) override { return 0; }
    int OnRButtonUp(unsigned, const CPoint&) override { return 0; }
    // The counters are static because the view makes and holds the tool itself. They keep their
    // values from test to test, so a test sets them to 0 before it counts.
    static inline int downs = 0;
    static inline int ups = 0;
};

class DrawViewTest : public ::testing::Test {
protected:
    // Runs once for the suite: the window class and the line tool's maker belong to the process,
    // not to one test.
    static void SetUpTestSuite() {
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &CanvasProc;
        wc.lpszClassName = L"DrawViewTestCanvas";
        RegisterClassExW(&wc);
        SetToolFactory(CreateObject::Line, [](CGLDrawFrame* f) { return std::make_unique<RecordingTool>(f); });
    }

    // A test may open several windows one after another, but each has to be destroyed before the
    // next is opened, as they share the one view.
    HWND Open(bool workspace = true, bool showAllGroups = true, int width = 800, int height = 600) {
        CanvasSetup setup{&view, workspace, showAllGroups};
        canvas = CreateWindowExW(0, L"DrawViewTestCanvas", L"", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                 nullptr, &setup);
        return canvas;
    }

    void TearDown() override {
        // The window goes before the view does, since its procedure still holds a pointer to the
        // view. A test that destroys its window earlier and opens no other sets canvas to null, so
        // it is not destroyed twice.
        if (canvas)
            DestroyWindow(canvas);
    }

    // Runs the thread's messages until none is left.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    CGLDrawView view;
    HWND canvas = nullptr;
};

TEST_F(DrawViewTest, InitGivesDefaultFilmAndStartsAgainEmptyAfterDestroy) {
    ASSERT_NE(Open(), nullptr);
    double w = 0, l = 0;
    view.GetCarFilmSize(w, l);
    EXPECT_DOUBLE_EQ(w, 1520.0);
    EXPECT_DOUBLE_EQ(l, 15000.0);
    EXPECT_EQ(view.GetHistory().size(), 1u);
    // Leaves something in the model that the second window must not show.
    view.GetModel()->AddCurveGroup(CGLCurveGroup(), false);
    DestroyWindow(canvas);
    canvas = nullptr;
    EXPECT_EQ(view.GetModel(), nullptr);

    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(view.IsEmpty());
    view.CreateGLCurve(CreateObject::Line);
    EXPECT_NE(view.GetCurrentTool(), nullptr);
    // The circle kind still has its own maker, so this goes through a real tool and not the
    // recording one.
    view.CreateGLCurve(CreateObject::Circle);
    EXPECT_NE(view.GetCurrentTool(), nullptr);
    SetToolFactory(CreateObject::Circle, nullptr);  // a kind without a maker makes nothing
    view.CreateGLCurve(CreateObject::Circle);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    // The table of makers is shared by the whole process, so the circle's maker has to be put back
    // for later tests.
    SetToolFactory(CreateObject::Circle, &MakeCircleTool);
    // The first history entry is the default film's.
    EXPECT_EQ(view.GetHistory().size(), 1u);
}

// A one-domain piece over the rectangle.
CGLCurveGroup PieceOf(float x0, float y0, float x1, float y1, bool selected) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(x0, y0, x1, y1)));
    piece.SetSelected(selected);
    return piece;
}

TEST_F(DrawViewTest, UndoRedoAndClipboardStringThroughTheView) {
    // The calls before Open show that a view without a window refuses quietly with 0 or false.
    EXPECT_EQ(view.UnDo(), 0);  // no model editor yet
    EXPECT_FALSE(view.OpenString2SelectedGroupCurve("x"));
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(PieceOf(0, 0, 100, 50, true), false));
    view.AddHistory(0);
    // One entry for the default film and one for the added piece. Undo goes back to the first,
    // where the drawing is empty, and redo to the second.
    ASSERT_EQ(view.GetHistory().size(), 2u);
    EXPECT_EQ(view.UnDo(), 1);
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_EQ(view.ReDo(), 1);
    EXPECT_FALSE(view.IsEmpty());
    EXPECT_EQ(view.ReDo(), 0);  // nothing further

    // With nothing copied the string is left as it was, not emptied. This differs from saving a
    // whole project, which empties its output.
    std::string archive = "unchanged";
    view.SaveSelectedGroupCurve2String(archive);
    EXPECT_EQ(archive, "unchanged");  // the clipboard is empty
    view.SelectAllModelSelected();
    view.GetModel()->CopySelectedGroup();
    view.SaveSelectedGroupCurve2String(archive);
    ASSERT_NE(archive, "unchanged");

    // The new window comes with a new model, so the group found on the clipboard below can only
    // come from the string.
    DestroyWindow(canvas);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(view.OpenString2SelectedGroupCurve(""));
    // A refused string must not start a placement.
    EXPECT_EQ(view.GetModel()->groupOperation, 0);
    ASSERT_TRUE(view.OpenString2SelectedGroupCurve(archive));
    EXPECT_EQ(view.GetModel()->clipboardGroups.size(), 1u);
    EXPECT_EQ(view.GetModel()->groupOperation, 2);  // clipboard placement

    // The given list takes the place of the current history and is not appended to it.
    view.SetHistory({{0, "a"}, {0, "b"}});
    EXPECT_EQ(view.GetHistory().size(), 2u);
}

TEST_F(DrawViewTest, LayoutButtonClickOnlyOnTheSamePixel) {
    ASSERT_NE(Open(), nullptr);
    // The scene is drawn before the buttons are read. At the end of the test, too, the change
    // shows in the list after a further draw.
    ASSERT_EQ(view.DrawScene(), 1);
    ASSERT_EQ(view.GetGLButtons().size(), 2u);
    const CPoint topLeft = view.GetGLButtons()[0].second;
    view.CreateGLCurve(CreateObject::Line);
    RecordingTool::ups = 0;
    // On the border counts as inside.
    view.LButtonDown(0, topLeft.x, topLeft.y);
    view.LButtonUp(0, topLeft.x, topLeft.y);
    EXPECT_EQ(view.GetGLButtion(), GLButtonLayoutDiagram);
    // Press and release on the same pixel count as a click on the button, and the tool does not
    // get the release.
    EXPECT_EQ(RecordingTool::ups, 0);
    view.LButtonDown(0, topLeft.x + 5, topLeft.y + 5);
    // The release is one pixel to the right of the press. Though both are near the button's corner
    // it is no click, and the release goes to the tool.
    view.LButtonUp(0, topLeft.x + 6, topLeft.y + 5);
    EXPECT_EQ(view.GetGLButtion(), GLButtonNone);
    EXPECT_EQ(RecordingTool::ups, 1);

    view.SetOpenLayoutDiagram(-1);
    view.DrawScene();
    EXPECT_TRUE(view.GetGLButtons().empty());
}

TEST_F(DrawViewTest, RightClickAndEscEndTheTool) {
    ASSERT_NE(Open(), nullptr);
    view.CreateGLCurve(CreateObject::Line);
    view.LButtonDown(0, 100, 100);
    EXPECT_NE(view.GetCurrentTool(), nullptr);  // a left click keeps it
    view.RButtonDown(0, 100, 100);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    view.CreateGLCurve(CreateObject::Line);
    // The key call returns 2 when Esc ends a tool.
    EXPECT_EQ(view.OnKeyDown(VK_ESCAPE, 1, 0), 2);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
}

TEST_F(DrawViewTest, UnitsFilmAndSteps) {
    ASSERT_NE(Open(), nullptr);
    view.SetUnit(2);
    EXPECT_EQ(view.GetUnit(), 2);
    // The scale turns millimetres into the display unit; unit 2 is the inch.
    EXPECT_DOUBLE_EQ(view.GetUnitScale(), 1.0 / 25.4);
    // Sizes are given in the display unit and kept in millimetres: 60 * 25.4 = 1524 and 590 * 25.4
    // = 14986. The getter divides them back to 60 and 590.
    view.SetCarFilmSize(60, 590);
    EXPECT_NEAR(view.getGLDrawFrame()->carFilmRect->width, 1524.0, 1e-9);
    EXPECT_NEAR(view.getGLDrawFrame()->carFilmRect->length, 14986.0, 1e-9);
    double w = 0, l = 0;
    view.GetCarFilmSize(w, l);
    EXPECT_NEAR(w, 60.0, 1e-9);
    EXPECT_NEAR(l, 590.0, 1e-9);
    view.SetTransStep(0);
    // A step of 0 is replaced by 5 mm, with no conversion from inches.
    EXPECT_DOUBLE_EQ(view.GetTransStep(), 5.0);
    view.SetTransStep(-2);
    // The sign is dropped and the value converted: 2 * 25.4 = 50.8.
    EXPECT_NEAR(view.GetTransStep(), 50.8, 1e-9);

    // The values of 7 show that the outputs are written even when the call returns false: -1 for
    // both sizes and 0 for the position.
    double gw = 7, gh = 7, gx = 7, gy = 7;
    EXPECT_FALSE(view.GetSelectedGroupSize(gw, gh, gx, gy));
    EXPECT_EQ(gw, -1);
    EXPECT_EQ(gh, -1);
    EXPECT_EQ(gx, 0);
    EXPECT_EQ(gy, 0);
}

TEST_F(DrawViewTest, WheelZoomLimits) {
    ASSERT_NE(Open(), nullptr);
    CGLDrawFrame* frame = view.getGLDrawFrame();
    // Wheel steps of 600 or more, in either direction, are ignored.
    for (short delta : {600, -600, 720}) {
        frame->camera->scale = 1.0;
        view.MouseWheel(0, delta, 10, 10);
        EXPECT_DOUBLE_EQ(frame->camera->scale, 1.0) << delta;
    }
    frame->camera->scale = 4900.0;
    view.MouseWheel(0, 120, 0, 0);
    // One notch up multiplies the scale by 1.2: 4900 * 1.2 = 5880.
    EXPECT_NEAR(frame->camera->scale, 5880.0, 1e-3);
    view.MouseWheel(0, 120, 0, 0);
    // A further notch would give 7056. It is refused and the scale stays where it was; it is not
    // set to some limit in between.
    EXPECT_NEAR(frame->camera->scale, 5880.0, 1e-3);
    view.MouseWheel(0, -120, 0, 0);
    // One notch down multiplies by 0.8, which gives 4704.
    EXPECT_NEAR(frame->camera->scale, 5880.0 * 0.8, 1e-2);
}

TEST_F(DrawViewTest, FitsTheNestingRollAndASelectedPiece) {
    ASSERT_NE(Open(false, true), nullptr);
    CGLDrawFrame* frame = view.getGLDrawFrame();
    view.UpdateViewRect(true);
    // The larger of the two equals viewWidth just when the view is at least 15300 wide.
    EXPECT_FLOAT_EQ(std::max(frame->viewWidth, 15300.0f), frame->viewWidth);
    // The fit leaves 2 percent around the film: 15000 * 1.02 = 15300 and 1520 * 1.02 = 1550.4.
    // Which side is the tight one depends on the window's shape, so either may match.
    EXPECT_TRUE(std::fabs(frame->viewWidth - 15300.0f) < 0.01f || std::fabs(frame->viewHeight - 1550.4f) < 0.01f);
    EXPECT_FLOAT_EQ(frame->camera->panTranslation.Y(), 608.0f);
    DestroyWindow(canvas);

    ASSERT_NE(Open(true, true, 600, 300), nullptr);
    // The frame of the first window is gone with it, so the pointer has to be fetched again.
    frame = view.getGLDrawFrame();
    CGLCurveGroup piece;
    CGLCurveDomain domain;
    domain.SetDomainOuterCurve(Rect(0, 0, 100, 50), true);
    piece.AddDomain2Group(domain);
    piece.SetSelected(true);
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
    view.UpdateViewRect(true);
    // A selected piece gets one and a half times its size: 100 by 50 becomes 150 by 75. The window
    // has the same shape of 2 to 1, so neither side is widened. The translation below brings the
    // piece's middle, 50 and 25, to the origin.
    EXPECT_NEAR(frame->viewWidth, 150.0f, 1e-3);
    EXPECT_NEAR(frame->viewHeight, 75.0f, 1e-3);
    EXPECT_FLOAT_EQ(frame->translation.X(), -50.0f);
    EXPECT_FLOAT_EQ(frame->translation.Y(), -25.0f);

    // The whole drawing of a workspace fits inside the rulers (40 pixels left, 60 on top) with
    // 20 pixels to spare on every side, filling the free height here.
    view.GetModel()->UnSelectAllGroup();
    view.UpdateViewRect(true);
    ASSERT_EQ(view.DrawScene(), 1);  // takes the fit into the projection
    CPoint low, high;
    // The conversions run with the frame's context current. No check stands between here and the
    // release, so a failed one cannot leave it current.
    frame->MakeCurrent();
    frame->WorldToScreen(Position3D(0, 0, 0, 1), low);
    frame->WorldToScreen(Position3D(100, 50, 0, 1), high);
    frame->ReleaseCurrent();
    // Pixel rows count downwards, so the upper edge of the piece has the smaller y.
    EXPECT_NEAR(high.y, 60 + 20, 1);
    EXPECT_NEAR(low.y, 300 - 20, 1);
    EXPECT_NEAR((low.x + high.x) / 2.0, 40 + (600 - 40) / 2.0, 1);
    // The free area is 600 - 40 - 40 = 520 wide and 300 - 60 - 40 = 200 high. The height allows
    // 200 / 50 = 4 pixels a unit and the width 5.2, so the smaller, 4, is used and the piece
    // covers 400 by 200 pixels.
    EXPECT_NEAR(high.x - low.x, 2 * (low.y - high.y), 2);
}

TEST(SegmentLabels, OnlyTheChosenRangeAndOneBeyondTheLastLine) {
    std::vector<Position3D> pts;
    // Two points make one line: four upright lines at x 0, 100, 200 and 300.
    for (int i = 0; i < 4; ++i) {
        pts.emplace_back(i * 100.0f, 0.0f, 0.0f, 1.0f);
        pts.emplace_back(i * 100.0f, 10.0f, 0.0f, 1.0f);
    }
    // The numbers count from 0, so 2 and 3 are the lines at x 200 and 300.
    auto labels = SegmentLabels(pts, 2, 3, 100.0);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "2");
    EXPECT_EQ(labels[1].text, "3");
    EXPECT_TRUE(labels[1].hasLine);
    labels = SegmentLabels(pts, 2, 4, 100.0);
    ASSERT_EQ(labels.size(), 3u);
    // Number 4 would be a fifth line, which is not there. Its label comes without a line, 30 to
    // the right of the last one at 300.
    EXPECT_FALSE(labels[2].hasLine);
    EXPECT_FLOAT_EQ(labels[2].position.X(), 330.0f);
    EXPECT_TRUE(SegmentLabels({}, 0, 5, 100.0).empty());  // no line, no label
}

TEST_F(DrawViewTest, StatusLineInMillimetreAndInch) {
    // The words of the status line come from this table, which is shared by the process. Fixed
    // words make the expected lines exact, and the held table goes back at the end.
    const TipsLanguageMap heldTips = tipDictionary;
    tipDictionary = {{L"CSM_MoveDet", L"Step "},  {L"CSM_MoveTimes", L" mm"},    {L"CSM_MoveTimesInch", L" in"},
                     {L"CSM_FilmSize", L"Film "}, {L"CSM_SelectSize", L"Size "}, {L"CSM_SelectNum", L"Count "}};
    struct Case {
        int unit;
        // SetUnit is called first in the loop, so that these are taken in the unit of the case.
        double step, filmWidth, filmLength;  // in the display unit
        bool withPiece;                      // a selected piece 254 by 127 mm
        const wchar_t* line;
    };
    const Case cases[] = {
        {0, 5, 1520, 15000, false, L"Step 5.00 mm       Film 1520.00 × 15000.00mm       "},
        {2, 0.5, 60, 590, false, L"Step 0.50 in       Film 60.00 × 590.00in       "},
        {0, 2, 1520, 15000, true,
         L"Step 2.00 mm       Film 1520.00 × 15000.00mm       Size 127.00 × 254.00mm       Count 1       "},
        {2, 1, 60, 590, true,
         L"Step 1.00 in       Film 60.00 × 590.00in       Size 5.00 × 10.00in       Count 1       "},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Open(), nullptr);
        view.SetUnit(c.unit);
        view.SetCarFilmSize(c.filmWidth, c.filmLength);
        view.SetTransStep(c.step);
        if (c.withPiece) {
            ASSERT_TRUE(view.GetModel()->AddCurveGroup(PieceOf(0, 0, 254, 127, true), false));
        }
        // The spaces count as well: each part ends in seven of them, the last one too.
        EXPECT_EQ(view.BuildStatusLine(), c.line) << c.unit << " " << c.withPiece;
        EXPECT_EQ(view.DrawScene(), 1);
        DestroyWindow(canvas);
        canvas = nullptr;
    }
    tipDictionary = heldTips;
}

TEST_F(DrawViewTest, DrawSceneShowsBackgroundFilmAndPiece) {
    ASSERT_NE(Open(false, true, 400, 200), nullptr);
    view.UpdateViewRect(true);
    CGLCurveGroup piece;
    CGLCurveDomain domain;
    domain.SetDomainOuterCurve(Rect(-2000, -300, 2000, 300), true);
    piece.AddDomain2Group(domain);
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
    // The status is set by hand, so the colour of the piece is known without running the status
    // check.
    for (auto& [id, group] : view.GetModel()->GetGroupMap())
        group.SetGroupStatic(GroupStaticConflict);
    ASSERT_EQ(view.DrawScene(), 1);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadWindowPixels(canvas, w, h, rgba));
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 200);
    // Four bytes a pixel, rows from the top; the fourth byte is left out of the comparison.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The film is 1520 high and one pixel is 15300 / 400 = 38.25 units, so it reaches about 20
    // rows to each side of row 84. The second row from the bottom is well outside.
    EXPECT_EQ(at(2, h - 2), (std::array<int, 3>{128, 128, 128}));  // below the roll
    // The roll is lifted by 608 of 7650 view units: its middle is on row 84.
    EXPECT_EQ(at(20, 84), (std::array<int, 3>{215, 215, 215}));  // on the film, off the piece
    const auto piecePixel = at(w / 2, 84);
    EXPECT_GT(piecePixel[0], piecePixel[2]);  // the conflict colour is red
    std::filesystem::create_directories("view_pictures");
    // The picture is for looking at; still, the test fails if it cannot be written.
    EXPECT_NE(stbi_write_png("view_pictures/DrawScene.png", w, h, 4, rgba.data(), w * 4), 0);
}

TEST_F(DrawViewTest, SelectedPiecesFollowADragUnselectedStay) {
    ASSERT_NE(Open(false, true, 400, 200), nullptr);
    view.UpdateViewRect(true);
    // 15300 mm across 400 pixels, x 0 on column 200: the left piece spans columns 95..148,
    // the right one 252..305, both on row 84.
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(PieceOf(-4000, -300, -2000, 300, false), false));
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(PieceOf(2000, -300, 4000, 300, false), false));
    const std::array<int, 3> film{215, 215, 215};
    auto shown = [&](int x) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        // Each call reads the window again, so a probe shows what is on screen at that moment.
        // EXPECT is used because the lambda returns a value.
        EXPECT_TRUE(ReadWindowPixels(canvas, w, h, rgba));
        const std::uint8_t* p = &rgba[(84u * w + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    ASSERT_EQ(view.DrawScene(), 1);
    // Columns 110 and 280 lie on the left and the right piece, and 175 on the bare film between
    // them.
    EXPECT_NE(shown(110), film);
    EXPECT_EQ(shown(175), film);
    EXPECT_NE(shown(280), film);

    view.LButtonDown(MK_LBUTTON, 121, 84);  // selects the left piece and starts its move
    ASSERT_TRUE(view.IsGroupSelected());
    // The drag covers 40 columns, so the left piece goes from columns 95..148 to 135..188: it
    // leaves 110 and covers 175.
    view.MouseMove(MK_LBUTTON, 161, 84);
    EXPECT_EQ(shown(175), film);  // no repaint yet, nothing moved on screen
    ASSERT_EQ(view.DrawScene(), 1);
    EXPECT_EQ(shown(110), film);
    EXPECT_NE(shown(175), film);
    EXPECT_NE(shown(280), film);

    view.LButtonUp(0, 161, 84);  // the release moves the piece by the drag, once
    view.CancelSelectedGroup(false);
    // The drag is over, so this draw shows the piece where the model now has it. It must be in the
    // same place as during the drag.
    ASSERT_EQ(view.DrawScene(), 1);
    EXPECT_EQ(shown(110), film);
    EXPECT_NE(shown(175), film);
    EXPECT_EQ(shown(230), film);
}

TEST_F(DrawViewTest, PoolTaskCallsWhilePaintingAndStatusThreadRuns) {
    ASSERT_NE(Open(), nullptr);
    for (int i = 0; i < 20; ++i) {
        CGLCurveGroup piece;
        CGLCurveDomain domain;
        domain.SetDomainOuterCurve(Rect(i * 60.0f, 0, i * 60.0f + 50, 50), true);
        piece.AddDomain2Group(domain);
        // The pieces are selected so that the other thread has a selection to cancel while this
        // one paints.
        piece.SetSelected(true);
        view.GetModel()->AddCurveGroup(piece, false);
    }
    std::atomic<bool> done{false};
    std::thread task([&] {
        for (int i = 0; i < 20; ++i) {
            // This runs on the other thread and changes the view's fit and the selection while the
            // loop below paints them.
            view.UpdateViewRect(true);
            view.CancelSelectedGroup(true);
        }
        done = true;
    });
    // A watchdog only: under the thread sanitizer on a loaded machine every paint is slow.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (!done && std::chrono::steady_clock::now() < until) {
        view.GetModel()->StartStatusThread();
        // A new paint request in each round means that GetMessageW has something to return and
        // does not block the loop.
        InvalidateRect(canvas, nullptr, FALSE);
        MSG msg;
        if (GetMessageW(&msg, nullptr, 0, 0))
            DispatchMessageW(&msg);
    }
    // The thread uses the view and done, so it has to end before the checks and before either goes
    // out of scope.
    task.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(view.IsGroupSelected());
}

TEST_F(DrawViewTest, ClickKeyAndPaintThroughTheDriverAndMessageLoop) {
    CUITestDriver driver;
    // This canvas hides the fixture's member of the same name, which stays null, so TearDown has
    // nothing to destroy and the test destroys its own window.
    ToolkitCanvas canvas(view);
    HWND hwnd = driver.Open(&canvas, nullptr, WS_POPUP, 0, 400, 200);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_NE(view.GetModel(), nullptr);

    // The fit asks for a repaint; the loop delivers it.
    const int paintsBefore = canvas.paints;
    view.UpdateViewRect(true);
    driver.PumpUntilIdle();
    EXPECT_GT(canvas.paints, paintsBefore);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadWindowPixels(hwnd, w, h, rgba));
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 200);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(2, h - 2), (std::array<int, 3>{128, 128, 128}));
    EXPECT_EQ(at(20, 84), (std::array<int, 3>{215, 215, 215}));

    view.CreateGLCurve(CreateObject::Line);
    RecordingTool::downs = RecordingTool::ups = 0;
    driver.ClickAt(POINT{100, 100});
    // One click through the driver must arrive as exactly one press and one release.
    EXPECT_EQ(RecordingTool::downs, 1);
    EXPECT_EQ(RecordingTool::ups, 1);
    ASSERT_NE(view.GetCurrentTool(), nullptr);
    driver.SendKey(VK_ESCAPE);
    // The canvas keeps the result of the view's key handling: 2, as in the direct call with Esc.
    EXPECT_EQ(canvas.lastKeyDown, 2);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);

    DestroyWindow(hwnd);
    driver.PumpUntilIdle();
    EXPECT_EQ(view.GetModel(), nullptr);
}

TEST_F(DrawViewTest, GroupEditWrappersResetTheStaleOperationAndRecordHistory) {
    // Without a model editor nothing happens.
    EXPECT_EQ(view.SetSegPtByDet(10), -1);
    EXPECT_EQ(view.MergeSelectedCurveGroup(), 0);
    EXPECT_FALSE(view.IsDelFeatureHoleSelected());
    view.CopySelectedGroup();

    // The value is none of those the calls below set, so a case can tell a flag left alone (7)
    // from one cleared (0) or set anew (1, 2 or 4).
    const int stale = 7;  // an operation flag left over from an earlier edit
    struct Case {
        const char* name;
        bool selected;  // the one piece
        // Calls without a result are wrapped with a comma and 0, so that one signature fits all
        // cases.
        std::function<int(CGLDrawView&)> call;
        int result;
        int operationAfter;
        // Entries added by the call itself; the one that comes with the new window is not counted.
        std::size_t historyAdded;
    };
    const Case cases[] = {
        {"mirror, nothing selected", false, [](CGLDrawView& v) { return v.EnterMirrorSelectedCurveDomain(), 0; }, 0, 0,
         0},
        {"mirror", true, [](CGLDrawView& v) { return v.EnterMirrorSelectedCurveDomain(), 0; }, 0, 1, 0},
        {"copy, nothing selected", false, [](CGLDrawView& v) { return v.CopySelectedGroup(), 0; }, 0, 0, 0},
        {"copy", true, [](CGLDrawView& v) { return v.CopySelectedGroup(), 0; }, 0, 2, 0},
        {"delete features", true, [](CGLDrawView& v) { return v.EnterDelFeatureOperation(), 0; }, 0, 4, 0},
        {"align to side 3", true, [](CGLDrawView& v) { return v.AlignGroupInCarFilm(3, false); }, 0, 0, 0},
        {"reduce points", true, [](CGLDrawView& v) { return v.ReducePoint(true), 0; }, 0, stale, 1},
        {"one domain", true, [](CGLDrawView& v) { return int(v.IsOneGroupWithOneDomainSelected()); }, 1, stale, 0},
        {"no car type", true, [](CGLDrawView& v) { return int(v.HasCarTypeCurve()); }, 0, stale, 0},
    };
    for (const Case& c : cases) {
        // Each case has a fresh window and model, so neither the flag nor the history carries over
        // from the case before.
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(view.GetModel()->AddCurveGroup(PieceOf(0, 0, 100, 50, c.selected), false));
        view.GetModel()->groupOperation = stale;
        const std::size_t historyBefore = view.GetHistory().size();
        // The call has to come first: the flag and the history are read after it.
        EXPECT_EQ(c.call(view), c.result) << c.name;
        EXPECT_EQ(view.GetModel()->groupOperation, c.operationAfter) << c.name;
        EXPECT_EQ(view.GetHistory().size() - historyBefore, c.historyAdded) << c.name;
        DestroyWindow(canvas);
        canvas = nullptr;
    }

    // The name setter and getter show the names first.
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(PieceOf(0, 0, 100, 50, true), false));
    // The names are switched off first, so finding them on below shows that setting a name did it.
    view.SetDisplayFont(false);
    EXPECT_EQ(view.SetDamainDisplayName(L"door", L"left"), 1);
    EXPECT_TRUE(view.IsDisplayFont());
    std::wstring a, b;
    EXPECT_EQ(view.GetDamainDisplayName(a, b), 1);
    EXPECT_EQ(a, L"door");
    EXPECT_EQ(b, L"left");
}
}  // namespace
