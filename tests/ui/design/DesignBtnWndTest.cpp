// The design tool bar over the real design view: its start state, measuring and its cancel,
// the projection refusal, the bottom-left alignment and the view switches.
#include "ToolBarFixture.h"

#include "platform/ui/UIOption.h"
#include "view/CCreateMeasure.h"

#include <algorithm>
#include <functional>

// These tests drive the design tool bar as a user would and check each action twice: on the
// control, and on the view, model or global state behind it. The fixture opens the windows and
// leaves the driver on the bar, and a test calls Drive to change window before it touches controls
// of another one. Codes sent to the page are collected until TakeCodes empties them, so a test
// takes them once before the action it wants to observe. The measuring results and the active tool
// state are global and are reset after each test.
struct CGLDrawViewProbe {
    static bool Snapping(const CGLDrawView& view) { return view.snapOn; }
    static bool CrossCursor(const CGLDrawView& view) { return view.crossCursor; }
};

namespace {

// Zero means that no tool is active; the measuring test sees 1 while its tool runs.
int ActiveToolState() {
    return GetAppGlobalData().designPickState.activeToolState;
}

}  // namespace

class DesignBtnWndTest : public ToolBarFixture {
protected:
    void SetUp() override {
        // The order matters: the language pack is chosen before the windows open, and the
        // DesignPlatform option is selected before the driver moves to the bar, where the tests
        // expect it to be.
        ToolBarFixture::SetUp();
        UseChinesePack();
        OpenWithBars();
        driver.SelectOption(L"DesignPlatform");
        Drive(designBar);
    }
    void TearDown() override {
        // These globals outlive the fixture, so kept results or an active tool would otherwise
        // leak into the next test.
        measureResultList.clear();
        GetAppGlobalData().designPickState.activeToolState = 0;
        ToolBarFixture::TearDown();
    }

    // The film's rectangle in the design view, made when the view has none.
    BoundBox Film() {
        // The size is set only when no film rectangle exists, so a film already there keeps its
        // dimensions and position.
        CGLDrawFrame* frame = GetDesignView().getGLDrawFrame();
        if (!frame->carFilmRect)
            GetDesignView().SetCarFilmSize(1520, 15000);
        return BoundBox(frame->carFilmRect->points);
    }

    // Looks the name up in the window being driven, so the driver has to be on the bar when this
    // is called.
    bool Selected(LPCTSTR name) { return driver.IsSelected(name); }
};

TEST_F(DesignBtnWndTest, StartsWithSnappingOnAndTheControlsTipped) {
    const std::pair<LPCTSTR, LPCTSTR> tips[] = {
        {L"ModifyLDAlign", L"MainWndDesignLDAlignTips"},
        {L"ToolsCreateHorLine", L"MainWndDesignOrthogonality"},
        {L"ToolsProject", L"MainWndDesignCurveProjection"},
        {L"ToolsCrossCursor", L"MainWndDesignCrossCursor"},
        {L"ToolsCapture", L"MainWndDesignObjectCapture"},
        {L"ToolsMeasureDist", L"MainWndDesignMeasureDistTips"},
        {L"ToolsMeasureCancelDist", L"MainWndDesignMeasureCancelDistTips"},
        {L"ToolsLockPicture", L"MainWndDesignLockPictureTips"},
        {L"ToolsDisplayName", L"MainWndDesignDisplayNameTips"},
    };
    // Starting at -1 lets the first control sit at x = 0 and still pass the strictly increasing
    // check.
    int left = -1;
    for (const auto& [name, key] : tips) {
        ASSERT_NE(driver.Find(name), nullptr) << name;
        EXPECT_EQ(driver.Text(name).str(), L"") << name;
        EXPECT_EQ(driver.Find(name)->GetToolTip().str(), GetLanguageText(key)) << name;
        // The comparison above would also hold if both sides were the no-name text, so that case
        // is ruled out here.
        EXPECT_NE(driver.Find(name)->GetToolTip().str(), kLanguageNoName) << name;
        const RECT r = driver.Rect(name);
        EXPECT_EQ(r.right - r.left, 40) << name;
        EXPECT_GT(r.left, left) << name;  // in the table's order
        left = r.left;
    }
    EXPECT_TRUE(Selected(L"ToolsCapture"));
    EXPECT_TRUE(CGLDrawViewProbe::Snapping(GetDesignView()));
    for (LPCTSTR off : {L"ToolsCreateHorLine", L"ToolsProject", L"ToolsCrossCursor", L"ToolsMeasureDist",
                        L"ToolsLockPicture", L"ToolsDisplayName"})
        EXPECT_FALSE(Selected(off)) << off;
    // The lock works the other way round from its option: ToolsLockPicture is unselected while the
    // picture is locked.
    EXPECT_TRUE(GetDesignView().IsLockPicture());
    EXPECT_TRUE(driver.IsVisible(L"ToolsDisplayName"));
}

TEST_F(DesignBtnWndTest, MeasuringStartsFromTheBarAndEndsWithARightClickOnTheView) {
    // Drops the codes gathered while the windows opened, so the later comparison sees only the
    // measuring code.
    TakeCodes();
    driver.SelectOption(L"ToolsMeasureDist");
    EXPECT_EQ(ActiveToolState(), 1);
    EXPECT_NE(dynamic_cast<CCreateMeasure*>(GetDesignView().GetCurrentTool()), nullptr);
    Drive(mainWindow);
    EXPECT_EQ(TakeCodes(), (Codes{{339, 441}}));

    const RECT view = WindowRectOf(window->GetDesignViewHost());
    // Clicks the midpoint of the host window: edges at 100 and 900 would give 500.
    driver.RightClickAt(POINT{(view.left + view.right) / 2, (view.top + view.bottom) / 2});
    EXPECT_EQ(ActiveToolState(), 0);
    // The option shows deselected once the bar gets a message.
    Drive(designBar);
    driver.MouseMove(POINT{2, 2});
    EXPECT_FALSE(Selected(L"ToolsMeasureDist"));
    EXPECT_EQ(ActiveToolState(), 0);
}

TEST_F(DesignBtnWndTest, CancellingAMeasurementClearsTheResultsEvenWithoutOne) {
    // Without a measurement: the kept results go and the page is told.
    measureResultList.emplace_back(Position3D(0, 0, 0, 1), Position3D(10, 0, 0, 1));
    TakeCodes();
    driver.Click(L"ToolsMeasureCancelDist");
    EXPECT_TRUE(measureResultList.empty());
    Drive(mainWindow);
    EXPECT_EQ(TakeCodes(), (Codes{{339, 440}}));

    // While measuring: the option is deselected and the tool dropped too.
    Drive(designBar);
    driver.SelectOption(L"ToolsMeasureDist");
    // No codes are taken between the two actions, so the final check also proves their order: 441
    // for the start, then 440 for the cancel.
    driver.Click(L"ToolsMeasureCancelDist");
    EXPECT_FALSE(Selected(L"ToolsMeasureDist"));
    EXPECT_EQ(GetDesignView().GetCurrentTool(), nullptr);
    Drive(mainWindow);
    EXPECT_EQ(TakeCodes(), (Codes{{339, 441}, {339, 440}}));
}

TEST_F(DesignBtnWndTest, ProjectionWantsASelectedCurve) {
    CGLDrawView& view = GetDesignView();
    AddPiece(view, 0, 0, 100, 100);
    std::vector<std::pair<BoundBox, std::vector<float>>> projected;

    driver.SelectOption(L"ToolsProject");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    // Exactly one box was asserted first, because front() on an empty list is undefined.
    const ardenix::MessageBoxRecord box = driver.MessageBoxes().front();
    EXPECT_EQ(box.owner, designBar);
    EXPECT_EQ(box.caption, GetLanguageText(L"MainWndDesignPromptTips"));
    EXPECT_EQ(box.text, GetLanguageText(L"MainWndDesignSelectWaitProjectionCurve"));
    EXPECT_FALSE(Selected(L"ToolsProject"));
    view.GetModel()->GetOpenProjectCurve(projected);
    EXPECT_TRUE(projected.empty());

    view.SelectAllModelSelected();
    driver.SelectOption(L"ToolsProject");
    EXPECT_TRUE(Selected(L"ToolsProject"));
    view.GetModel()->GetOpenProjectCurve(projected);
    EXPECT_FALSE(projected.empty());
    driver.SelectOption(L"ToolsProject");  // off again
    // The vector still holds the curves found while projecting; emptying it makes the last check
    // depend on the new query alone.
    projected.clear();
    view.GetModel()->GetOpenProjectCurve(projected);
    EXPECT_TRUE(projected.empty());
    // Still the one refusal from the start: switching on with a selection, and off again, adds no
    // box.
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(DesignBtnWndTest, AlignmentMovesTheSelectedFilmPartsToTheLeftAndBottomEdges) {
    CGLDrawView& view = GetDesignView();
    const BoundBox film = Film();
    // With the film's corner at (0, 0) the three pieces together span 300 to 1000 in x and 200 to
    // 450 in y, so alignment has a real distance to move them both ways.
    const float x = static_cast<float>(film.getMinX()) + 300, y = static_cast<float>(film.getMinY()) + 200;
    AddPiece(view, x, y, x + 200, y + 100);
    AddPiece(view, x + 300, y + 50, x + 500, y + 250);
    AddPiece(view, x + 600, y, x + 700, y + 80);

    // One part on the film left unselected: refused, nothing moves.
    const std::vector<CGLCurveGroup*> pieces = Pieces(view);
    ASSERT_EQ(pieces.size(), 3u);
    pieces[0]->SetSelected(true);
    pieces[1]->SetSelected(true);
    const BoundBox before = view.GetModelMinBox();
    driver.Click(L"ModifyLDAlign");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes().front().text, GetLanguageText(L"MainWndUnselectedPartInCanvas"));
    EXPECT_EQ(driver.MessageBoxes().front().owner, designBar);
    const BoundBox unmoved = view.GetModelMinBox();
    EXPECT_DOUBLE_EQ(unmoved.getMinX(), before.getMinX());
    EXPECT_DOUBLE_EQ(unmoved.getMinY(), before.getMinY());

    // All selected: they go to the film's corner together and end deselected.
    GetAppGlobalData().designPickState.activeToolState = 1;
    view.SelectAllModelSelected();
    driver.Click(L"ModifyLDAlign");
    // The count stays at the one box of the refused attempt.
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
    const BoundBox after = view.GetModelMinBox();
    EXPECT_NEAR(after.getMinX(), film.getMinX(), 1e-2);
    EXPECT_NEAR(after.getMinY(), film.getMinY(), 1e-2);
    // An unchanged overall width, 700 here, shows the parts moved as one block instead of each
    // going to the edge.
    EXPECT_NEAR(after.getMaxX() - after.getMinX(), before.getMaxX() - before.getMinX(), 1e-2);
    EXPECT_FALSE(view.IsGroupSelected());
    // The state was set to 1 before the click, so 0 here shows that the alignment reset it.
    EXPECT_EQ(ActiveToolState(), 0);
    Drive(mainWindow);
    EXPECT_EQ(driver.Text(L"OperatingPromptLabel").str(), GetLanguageText(L"CSM_THETIPS"));
}

TEST_F(DesignBtnWndTest, EachOtherOptionSwitchesItsViewSetting) {
    CGLDrawView& view = GetDesignView();
    struct Case {
        LPCTSTR option;
        std::function<bool()> setting;  // the view's setting that follows the option
    };
    // Each lambda reads the view when called, not when the table is built, so one entry serves
    // before and after every switch.
    const Case cases[] = {
        {L"ToolsCreateHorLine", [&] { return view.GetModel()->linePolarAxis; }},
        {L"ToolsCrossCursor", [&] { return CGLDrawViewProbe::CrossCursor(view); }},
        {L"ToolsLockPicture", [&] { return !view.IsLockPicture(); }},  // selected: unlocked
        {L"ToolsDisplayName", [&] { return view.IsDisplayFont(); }},
        {L"ToolsCapture", [&] { return CGLDrawViewProbe::Snapping(view); }},
    };
    for (const Case& c : cases) {
        // The expected values come from the start state because it differs: ToolsCapture begins
        // selected, the others do not. For ToolsLockPicture the sequence is false, true, false.
        const bool was = Selected(c.option);
        EXPECT_EQ(c.setting(), was) << c.option;
        driver.SelectOption(c.option);
        EXPECT_EQ(Selected(c.option), !was) << c.option;
        EXPECT_EQ(c.setting(), !was) << c.option;
        // The second switch restores the setting, so no case affects the next.
        driver.SelectOption(c.option);
        EXPECT_EQ(c.setting(), was) << c.option;
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignBtnWndTest, CurvePointEditingSwitchesTheProjectionWithIt) {
    CGLDrawView& view = GetDesignView();
    AddPiece(view, 0, 0, 100, 100);
    view.SelectAllModelSelected();
    // ToolsEnterEditCurve is driven on the main window and ToolsProject on the bar, hence the
    // changes of window in this test.
    Drive(mainWindow);
    driver.SelectOption(L"ToolsEnterEditCurve");
    ASSERT_TRUE(driver.IsSelected(L"ToolsEnterEditCurve"));
    Drive(designBar);
    EXPECT_TRUE(Selected(L"ToolsProject"));
    std::vector<std::pair<BoundBox, std::vector<float>>> projected;
    view.GetModel()->GetOpenProjectCurve(projected);
    EXPECT_FALSE(projected.empty());

    Drive(mainWindow);
    driver.SelectOption(L"ToolsEnterEditCurve");
    ASSERT_FALSE(driver.IsSelected(L"ToolsEnterEditCurve"));
    Drive(designBar);
    EXPECT_FALSE(Selected(L"ToolsProject"));
    // Emptied so that curves from the first query cannot be mistaken for ones still projected.
    projected.clear();
    view.GetModel()->GetOpenProjectCurve(projected);
    EXPECT_TRUE(projected.empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}
