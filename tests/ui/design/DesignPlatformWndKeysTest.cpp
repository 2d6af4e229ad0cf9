// The design page's keys and mouse wheel, sent through the driver to the main window.
#include "DesignPageFixture.h"

using KeysTest = DesignPageFixture;

TEST_F(KeysTest, UndoWithAnEmptyHistoryRefusesAndEndsTheKey) {
    OpenDesignPage();
    SendKey('Z', {VK_CONTROL});
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignPromptTips: MainWndDesignCannotUndo"});
    EXPECT_FALSE(otherPage->SawKey('Z'));

    // Ctrl wins over Shift.
    SendKey('Z', {VK_CONTROL, VK_SHIFT});
    // Messages add up over the whole test, so a count of two shows that Ctrl+Shift+Z was refused
    // once more, just as Ctrl+Z was.
    EXPECT_EQ(MessageTexts().size(), 2u);
    EXPECT_FALSE(otherPage->SawKey('Z'));

    SendKey('Y', {VK_CONTROL});
    ASSERT_EQ(MessageTexts().size(), 3u);
    EXPECT_EQ(MessageTexts()[2], L"MainWndDesignPromptTips: MainWndDesignCannotRedo");
    EXPECT_EQ(driver.MessageBoxes()[2].owner, window->GetHWND());
}

TEST_F(KeysTest, UndoBackToPartSelectionLeavesCurvePointEditing) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300)});
    GetDesignView().AddHistory(0);  // two steps of the drawing: one to go back to
    GetDesignView().AddHistory(0);
    // The option refuses to enter curve-point editing without a selected part, so the selection
    // has to come before it.
    GetDesignView().SelectAllModelSelected();
    driver.SelectOption(L"ToolsEnterEditCurve");
    ASSERT_EQ(GetDesignView().GetSelectMode(), 1);
    ASSERT_TRUE(driver.IsSelected(L"ToolsEnterEditCurve"));
    ASSERT_TRUE(driver.IsVisible(L"ProjectCurveSegModify"));

    SendKey('Z', {VK_CONTROL});
    // An empty list proves that undo found a step to return to; with no history the same key would
    // have brought the cannot-undo message.
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(GetDesignView().GetSelectMode(), 0);
    EXPECT_FALSE(driver.IsSelected(L"ToolsEnterEditCurve"));
    EXPECT_FALSE(driver.IsVisible(L"ProjectCurveSegModify"));
    EXPECT_TRUE(driver.IsVisible(L"ProjectModify"));
    EXPECT_FALSE(otherPage->SawKey('Z'));
}

TEST_F(KeysTest, SpaceFitsAndDeleteRefreshesTheUsedSize) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300), RectRecord(600, 100, 700, 200)});
    CGLDrawView& view = GetDesignView();
    // Read before the wheel turns, because this is the scale that Space must bring back.
    const double fitted = ViewScale(view);
    driver.Wheel(CentreOf(WindowRectOf(window->GetDesignViewHost())), 3);
    // Guards the check on Space: if the wheel had left the scale alone, the later comparison would
    // pass without the key doing anything.
    ASSERT_NE(ViewScale(view), fitted);
    SendKey(VK_SPACE);
    EXPECT_DOUBLE_EQ(ViewScale(view), fitted);

    view.SelectAllModelSelected();
    // Selecting through the view is followed by an explicit refresh here. After Delete no such
    // call is made, so the zeros below must come from the key's own handling.
    designPage->RefreshUsedSize();
    // The width is that of the box round both parts, gap included: 700 - 100 = 600, not 400 + 100
    // = 500.
    ASSERT_EQ(driver.Text(L"ToolsSumWidthEdit").str(), L"600.00mm");
    SendKey(VK_DELETE);
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_EQ(driver.Text(L"ToolsSumWidthEdit").str(), L"0.00mm");
    EXPECT_EQ(driver.Text(L"ToolsSumLengthEdit").str(), L"0.00mm");
    EXPECT_FALSE(otherPage->SawKey(VK_DELETE));
}

TEST_F(KeysTest, EscapeDropsTheDrawingToolAndItsOption) {
    OpenDesignPage();
    driver.SelectOption(L"DrawingRect");
    ASSERT_EQ(ActiveToolState(), 1);
    ASSERT_NE(GetDesignView().GetCurrentTool(), nullptr);
    SendKey(VK_ESCAPE);
    EXPECT_EQ(GetDesignView().GetCurrentTool(), nullptr);
    EXPECT_EQ(ActiveToolState(), 0);
    EXPECT_FALSE(driver.IsSelected(L"DrawingRect"));
    EXPECT_TRUE(otherPage->SawKey(VK_ESCAPE));  // the common end lets it go on
}

TEST_F(KeysTest, CommandKeysAnswerTheirCommandsResult) {
    OpenDesignPage();
    // Nothing to align: refused, so the key ends here.
    SendKey('D', {VK_CONTROL});
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignPromptTips: MainWndSelectBLAlign"});
    EXPECT_FALSE(otherPage->SawKey('D'));
    // A part on the film: aligned, so the main window goes on with the key.
    AddParts({RectRecord(300, 400, 500, 600)});
    SendKey('D', {VK_CONTROL});
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_TRUE(otherPage->SawKey('D'));
}

TEST_F(KeysTest, WithAnotherPageShownKeysAndWheelGoOnUnchanged) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300)});
    CGLDrawView& view = GetDesignView();
    view.SelectAllModelSelected();
    // Taken while the design page still shows, so that the wheel later turns over the very place
    // the view occupied.
    const POINT centre = CentreOf(WindowRectOf(window->GetDesignViewHost()));
    const double scale = ViewScale(view);
    driver.SelectOption(L"DataCenter");

    SendKey('Z', {VK_CONTROL});
    SendKey(VK_DELETE);
    driver.Wheel(centre, 2);
    EXPECT_TRUE(otherPage->SawKey('Z'));
    EXPECT_TRUE(otherPage->SawKey(VK_DELETE));
    EXPECT_TRUE(otherPage->SawWheel());
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // The part was selected before the page changed, so a Delete taken by the design page would
    // have removed it.
    EXPECT_FALSE(view.IsEmpty());
    EXPECT_DOUBLE_EQ(ViewScale(view), scale);
}

TEST_F(KeysTest, TheWheelZoomsOnlyTheViewUnderTheMouse) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300)});
    CGLDrawView& design = GetDesignView();
    CGLDrawView& pattern = GetPatternView();
    const RECT host = WindowRectOf(window->GetDesignViewHost());
    const double designScale = ViewScale(design), patternScale = ViewScale(pattern);

    // Over the tab strip, on the view rectangle's left and top border: nothing.
    driver.Wheel(CentreOf(driver.Rect(L"DrawingTabWithClose")), 2);
    driver.Wheel(POINT{host.left, (host.top + host.bottom) / 2}, 2);
    driver.Wheel(POINT{(host.left + host.right) / 2, host.top}, 2);
    // One comparison covers the three turns above: all go the same way, so they cannot cancel each
    // other out.
    EXPECT_DOUBLE_EQ(ViewScale(design), designScale);

    // One pixel inside both borders is enough to hit the view, so the hit test is strictly greater
    // than left and top.
    driver.Wheel(POINT{host.left + 1, host.top + 1}, 2);
    EXPECT_GT(ViewScale(design), designScale);  // zoomed in
    EXPECT_DOUBLE_EQ(ViewScale(pattern), patternScale);
}

TEST_F(KeysTest, InTheDoubleLayoutThePatternViewZoomsUnderTheMouse) {
    OpenDesignPage();
    std::vector<BlockLoopWire> loops{RectRecord(0, 0, 200, 100)};
    GetPatternView().AddDemain2Model(loops, false);
    // Leaving the page and coming back lays the views out again, now with a drawing in the pattern
    // view, which the two-view layout needs.
    driver.SelectOption(L"DataCenter");
    driver.SelectOption(L"DesignPlatform");
    HWND patternHost = window->GetModelPickViewHost();
    ASSERT_TRUE(IsWindowVisible(patternHost));
    CGLDrawView& design = GetDesignView();
    CGLDrawView& pattern = GetPatternView();
    const double designScale = ViewScale(design), patternScale = ViewScale(pattern);

    driver.Wheel(CentreOf(WindowRectOf(patternHost)), 2);
    EXPECT_GT(ViewScale(pattern), patternScale);
    EXPECT_DOUBLE_EQ(ViewScale(design), designScale);

    // The gap between the two views belongs to neither.
    const RECT p = WindowRectOf(patternHost);
    const double zoomed = ViewScale(pattern);
    // The gap is two pixels wide. With the design view starting at 230 and 734 wide, it ends
    // before 964, the pattern view starts at 966, and this point lies at 965.
    driver.Wheel(POINT{p.left - 1, (p.top + p.bottom) / 2}, 2);
    EXPECT_DOUBLE_EQ(ViewScale(pattern), zoomed);
    EXPECT_DOUBLE_EQ(ViewScale(design), designScale);
}
