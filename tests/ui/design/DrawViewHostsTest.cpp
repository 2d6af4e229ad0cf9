#include "DrawViewHostFixture.h"

#include "platform/ui/WinCursor.h"

namespace {

// WPARAM and LPARAM of a message to the parent. The three share 213 and differ in the second
// value, so comparing whole pairs tells a left click, a right click and a pick apart.
const Notice kLeftClick{213, 200};
const Notice kRightClick{213, 100};
const Notice kPicked{213, 2000};

struct LauncherCase {
    const char* name;
    HWND (*launch)(HINSTANCE, HWND);
    // A function rather than a reference, so the same case can ask for the view both while its
    // host lives and after it is destroyed.
    CGLDrawView& (*view)();
    int width, height;  // the template's size in pixels
};

}  // namespace

TEST_F(DrawViewHostFixture, EachLauncherShowsAChildDialogOfItsTemplateWithItsViewReady) {
    const LauncherCase cases[] = {
        {"design", &CreateDesignViewHost, &GetDesignView, 465, 286},
        {"cutting", &CreateCuttingViewHost, &GetCuttingPreviewView, 465, 286},
        {"nesting", &CreateNestViewHost, &GetNestPreviewView, 465, 286},
        {"pattern", &CreateModelPickViewHost, &GetPatternView, 466, 289},
        {"car picture", &CreateCarPictureViewHost, &GetCarPictureView, 465, 287},
    };
    for (const LauncherCase& c : cases) {
        HWND host = c.launch(GetModuleHandleW(nullptr), main);
        ASSERT_NE(host, nullptr) << c.name;
        // TearDown destroys whatever in this list is still a window; the hosts destroyed at the
        // end of a round fail its IsWindow check and are skipped.
        hosts.push_back(host);
        EXPECT_TRUE(IsWindowVisible(host)) << c.name;
        EXPECT_EQ(GetParent(host), main) << c.name;
        EXPECT_TRUE(GetWindowLongPtrW(host, GWL_STYLE) & WS_CHILD) << c.name;
        RECT rect{};
        GetWindowRect(host, &rect);
        EXPECT_EQ(rect.right - rect.left, c.width) << c.name;
        EXPECT_EQ(rect.bottom - rect.top, c.height) << c.name;
        EXPECT_NE(c.view().GetModel(), nullptr) << c.name;
        // A nonzero answer tells Windows the background is dealt with, so it is not filled before
        // the GL picture is drawn.
        EXPECT_EQ(SendMessageW(host, WM_ERASEBKGND, 0, 0), TRUE) << c.name;
        DestroyWindow(host);
        EXPECT_EQ(c.view().GetModel(), nullptr) << c.name << ": the view's GL frame ends with its host";
    }
    // A parent that is gone: no window, nothing shown.
    HWND gone = CreateDesignViewHost(GetModuleHandleW(nullptr), main);
    DestroyWindow(gone);
    EXPECT_EQ(CreateCuttingViewHost(GetModuleHandleW(nullptr), gone), nullptr);
}

TEST_F(DrawViewHostFixture, DesignHostReportsClicksToItsParentAndARightClickEndsTheTool) {
    HWND host = OpenDesignHost();
    CGLDrawView& view = GetDesignView();
    // The host covers x 100 to 700 and y 50 to 450 of the main window, so this point lies inside
    // it, at (300, 250) in the host's own coordinates.
    driver.ClickAt(POINT{400, 300});
    EXPECT_EQ(TakeNotices(), std::vector<Notice>{kLeftClick});

    view.CreateGLCurve(CreateObject::Line);
    // The tool in the view and this state in the global data are set separately, and the right
    // click has to reset both.
    Pick().activeToolState = 1;
    ASSERT_NE(view.GetCurrentTool(), nullptr);
    driver.RightClickAt(POINT{400, 300});
    EXPECT_EQ(TakeNotices(), std::vector<Notice>{kRightClick});
    EXPECT_EQ(Pick().activeToolState, 0);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);

    // A drag released outside the host still ends there (capture) and is reported.
    driver.MouseDown(POINT{400, 300});
    EXPECT_EQ(GetCapture(), host);
    // Beyond the host's right edge at 700 and its bottom at 450, so only the capture taken on the
    // press brings the release back to the host.
    driver.MouseMove(POINT{950, 650});
    driver.MouseUp(POINT{950, 650});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TakeNotices(), std::vector<Notice>{kLeftClick});
}

TEST_F(DrawViewHostFixture, WhilePickingALeftClickOnlyPicksAndRightClicksDoNothing) {
    OpenDesignHost();
    CGLDrawView& view = GetDesignView();
    AddTwoPieces(view, true);
    ASSERT_TRUE(view.IsGroupSelected());
    Pick().pickMode = true;
    Pick().activeToolState = 1;
    // The pieces span y from -50 to 50, so world (0, 200) is empty. An ordinary click there could
    // drop the selection, which makes the unchanged selection below a real check.
    const POINT empty = PointOf(view, 0, 200);
    driver.ClickAt(empty);
    EXPECT_EQ(TakeNotices(), std::vector<Notice>{kPicked});
    EXPECT_TRUE(view.IsGroupSelected());  // the click selected nothing else
    EXPECT_EQ(GetCapture(), nullptr);
    double x = 0, y = 0;
    view.GetLBtnDownSelectPt(x, y);
    Position3D clicked;  // the world point under the click, in the host's own coordinates
    // The driver clicks in main window coordinates while the view converts from the host's, so the
    // host's offset is taken off first. The stored pick point must match this conversion.
    view.getGLDrawFrame()->ScreenToWorld(CPoint(empty.x - kLeft, empty.y - kTop), clicked, true);
    EXPECT_NEAR(x, clicked.X(), 1e-3);
    EXPECT_NEAR(y, clicked.Y(), 1e-3);
    EXPECT_GT(y, 1.0);  // above the pieces' middle

    // Outside pick mode a right click ends the tool and is reported; here the state stays 1 and
    // the parent hears nothing.
    driver.RightClickAt(empty);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(Pick().activeToolState, 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DrawViewHostFixture, DoubleClicksReportBySelectionAndSelectMode) {
    OpenDesignHost();
    CGLDrawView& view = GetDesignView();
    AddTwoPieces(view, false);
    struct Case {
        const char* name;
        int selectMode;
        double x, y;
        // The LPARAM sent with 336. The last two cases double-click the same empty point, so the
        // change from 1 to 2 comes from the select mode alone.
        LPARAM expected;
    } cases[] = {
        {"on a piece", 0, 200, 0, 0},
        {"on an empty place", 0, 0, 200, 1},
        {"curve-point editing", 1, 0, 200, 2},
    };
    for (const Case& c : cases) {
        view.SetSelectMode(c.selectMode);
        // Clears the selection the previous case may have left, and the next line drops older
        // messages, so the three expected notices belong to this double click.
        view.CancelSelectedGroup(false);
        TakeNotices();
        driver.DoubleClickAt(PointOf(view, c.x, c.y));
        // down, up, double click, up: the first click is reported before the double click.
        EXPECT_EQ(TakeNotices(), (std::vector<Notice>{kLeftClick, {336, c.expected}, kLeftClick})) << c.name;
    }
    // The fixture does not reset the view's select mode, so the test puts it back itself.
    view.SetSelectMode(0);
}

TEST_F(DrawViewHostFixture, DesignCursorFollowsTheToolAndTheSnapState) {
    OpenDesignHost();
    CGLDrawView& view = GetDesignView();
    AddTwoPieces(view, false);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    const HCURSOR snapPoint = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSnapCurvePointCursor));
    ASSERT_NE(snapPoint, nullptr);

    // With no cursor set beforehand, the arrow found below must come from the move.
    SetCursor(nullptr);
    driver.MouseMove(PointOf(view, 0, 200));
    EXPECT_EQ(GetCursor(), arrow);

    // Curve-point editing of the selected pieces: the resource's cursor over a corner, the
    // cross over an edge, the arrow elsewhere.
    view.SelectAllModelSelected();
    view.SetSelectMode(1);
    struct Case {
        double x, y;
        int snap;
        HCURSOR cursor;
    } cases[] = {{100, 50, 1, snapPoint}, {200, 50, 2, cross}, {0, 200, 0, arrow}};
    for (const Case& c : cases) {
        // The cursor is chosen before the view sees the move, so from the last move's state.
        driver.MouseMove(PointOf(view, c.x, c.y));
        driver.MouseMove(PointOf(view, c.x, c.y));
        EXPECT_EQ(view.GetSnapCurvePtState(), c.snap) << c.x << "," << c.y;
        EXPECT_EQ(GetCursor(), c.cursor) << c.x << "," << c.y;
    }
    // Outside the window (during a capture) the arrow.
    driver.MouseMove(PointOf(view, 100, 50));
    driver.MouseDown(PointOf(view, 0, 200));
    driver.MouseMove(POINT{950, 650});
    EXPECT_EQ(GetCursor(), arrow);
    driver.MouseUp(POINT{950, 650});
    view.SetSelectMode(0);

    // With a tool active the cross shows while the tool snaps, else the arrow.
    view.CreateGLCurve(CreateObject::Line);
    Pick().activeToolState = 1;
    driver.MouseMove(PointOf(view, 0, 200));
    // Whether the tool snaps at this point is left open; the cursor only has to agree with the
    // state the view reports.
    EXPECT_EQ(GetCursor(), view.GetSnapeState() ? cross : arrow);
    driver.RightClickAt(PointOf(view, 0, 200));
    driver.MouseMove(PointOf(view, 10, 200));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(DrawViewHostFixture, APatternDoubleClickAddsItsSelectedPiecesToTheDesignView) {
    OpenDesignHost();
    // Placed from x 720 to 980, clear of the design host that ends at 700. The same left and top
    // go to PointOf, whose defaults fit the design host only.
    HWND pattern = Place(CreateModelPickViewHost(GetModuleHandleW(nullptr), main), 720, 50, 260, 400);
    ASSERT_NE(pattern, nullptr);
    CGLDrawView& design = GetDesignView();
    CGLDrawView& patternView = GetPatternView();
    AddTwoPieces(design, false);
    AddTwoPieces(patternView, true);
    const POINT empty = PointOf(patternView, 0, 300, 720, 50);

    // Later counts are relative to this one: two selected pieces per double click give 2 more,
    // then 4 more.
    const std::size_t before = GroupCount(design);
    driver.DoubleClickAt(empty);  // the first click clears the selection: nothing to add
    EXPECT_EQ(GroupCount(design), before);

    // A double click on one of two selected pieces keeps both selected and adds both.
    patternView.SelectAllModelSelected();
    ASSERT_TRUE(patternView.IsGroupSelected());
    const POINT piece = PointOf(patternView, 200, 0, 720, 50);
    driver.DoubleClickAt(piece);
    EXPECT_EQ(GroupCount(design), before + 2);
    EXPECT_TRUE(patternView.IsGroupSelected());  // the selection stays, so again adds again
    driver.DoubleClickAt(piece);
    EXPECT_EQ(GroupCount(design), before + 4);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(DrawViewHostFixture, PreviewsTakeOnlyTheMiddleButton) {
    OpenDesignHost();
    HWND preview = Place(CreateCuttingViewHost(GetModuleHandleW(nullptr), main), 100, 460, 400, 200);
    CGLDrawView& view = GetCuttingPreviewView();
    AddTwoPieces(view, false);
    // The middle of the right piece, where a host that handled left clicks would select something.
    const POINT piece = PointOf(view, 200, 0, 100, 460);

    driver.ClickAt(piece);
    driver.RightClickAt(piece);
    EXPECT_FALSE(view.IsGroupSelected());
    EXPECT_EQ(GetCapture(), nullptr);

    driver.MiddleDown(piece);
    EXPECT_EQ(GetCapture(), preview);
    // Released outside the preview, which ends at x 500 and starts at y 460, so the capture must
    // carry the release to it.
    driver.MiddleUp(POINT{950, 100});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(TakeNotices().empty());  // only the design view's host reports
}

TEST_F(DrawViewHostFixture, FilmSizeInInchesGoesToTheDesignViewAsIsAndToThePreviewsInMillimetres) {
    AppSettings& settings = GetAppGlobalData().appSettings;
    settings.SetUserUnit(1);
    settings.SetFilmSize("59.84*590.55");
    // Opened before the previews because they take their scale from the design view, as the test
    // without a design host shows.
    OpenDesignHost();
    Place(CreateCuttingViewHost(GetModuleHandleW(nullptr), main), 100, 460, 400, 200);
    Place(CreateNestViewHost(GetModuleHandleW(nullptr), main), 520, 460, 400, 200);
    double width = 0, length = 0;
    GetDesignView().GetCarFilmSize(width, length);
    EXPECT_NEAR(width, 59.84, 1e-3);
    EXPECT_NEAR(length, 590.55, 1e-3);
    for (CGLDrawView* preview : {&GetCuttingPreviewView(), &GetNestPreviewView()}) {
        EXPECT_EQ(preview->GetUnit(), 0);
        preview->GetCarFilmSize(width, length);
        // Inches times 25.4: 59.84 gives 1519.94 and 590.55 gives 14999.97. The previews keep unit
        // 0 although the user's unit is 1.
        EXPECT_NEAR(width, 1519.94, 0.01);
        EXPECT_NEAR(length, 14999.97, 0.01);
    }
}

TEST_F(DrawViewHostFixture, APreviewBeforeAnyDesignViewTakesTheUnitScaleAsOne) {
    AppSettings& settings = GetAppGlobalData().appSettings;
    settings.SetUserUnit(1);
    settings.SetFilmSize("59.84*590.55");
    ASSERT_EQ(GetDesignView().GetUnitScale(), 0.0);  // no design host, no frame
    Place(CreateNestViewHost(GetModuleHandleW(nullptr), main), 100, 50, 400, 200);
    double width = 0, length = 0;
    GetNestPreviewView().GetCarFilmSize(width, length);
    // Multiplying by the design view's scale of 0 would leave a film of no size; with the scale
    // taken as one, the numbers pass through unchanged.
    EXPECT_NEAR(width, 59.84, 1e-3);
    EXPECT_NEAR(length, 590.55, 1e-3);
}

TEST_F(DrawViewHostFixture, InvalidFilmSizesKeepTheDefaultFilm) {
    // A zero width, a negative width, a huge length and a text without numbers must all leave the
    // film at 1520 by 15000.
    for (const char* text : {"0*100", "-5*100", "100*1e9", "garbage"}) {
        GetAppGlobalData().appSettings.SetFilmSize(text);
        HWND design = OpenDesignHost();
        HWND cutting = Place(CreateCuttingViewHost(GetModuleHandleW(nullptr), main), 100, 460, 400, 200);
        double width = 0, length = 0;
        GetDesignView().GetCarFilmSize(width, length);
        EXPECT_NEAR(width, 1520, 1e-6) << text;
        EXPECT_NEAR(length, 15000, 1e-6) << text;
        GetCuttingPreviewView().GetCarFilmSize(width, length);
        EXPECT_NEAR(width, 1520, 1e-6) << text;
        // Both hosts go at the end of the round, so the next text is read by newly created ones.
        DestroyWindow(design);
        DestroyWindow(cutting);
    }
}

TEST_F(DrawViewHostFixture, TheMainWindowPictureShowsTheHostsDrawing) {
    OpenDesignHost();
    AddTwoPieces(GetDesignView(), false);
    // Asks for a repaint so that the captured picture includes the pieces just added.
    InvalidateRect(hosts.front(), nullptr, FALSE);
    driver.PumpUntilIdle();
    TWindowImage image = driver.Capture(main);
    ASSERT_TRUE(image);
    // The host covers its rectangle with GL pixels; outside it the toolkit's grey shows.
    EXPECT_EQ(image.Pixel(50, 650), 0xFFE0E0E0u);
    EXPECT_NE(image.Pixel(kLeft + 5, kTop + 5), 0xFFE0E0E0u);
    EXPECT_TRUE(driver.Screenshot(main, CUITestDriver::ScreenshotFolder() + "/design_view_host.png"));
}
