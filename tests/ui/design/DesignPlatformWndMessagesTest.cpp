// Message 2022 on the design page: the canvas's clicks and double clicks through the driver,
// the dialogs' requests and the drawing-open tasks' results as they post them.
#include "DesignPageFixture.h"

#include "app/CToolWndBase.h"
#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "service/tasks/WaitingSplash.h"

using MessagesTest = DesignPageFixture;

namespace {

DesignPickState& PickState() {
    return GetAppGlobalData().designPickState;
}

}  // namespace

TEST_F(MessagesTest, ARightClickEndsTheToolAndItsOptionFollows) {
    OpenDesignPage();
    driver.SelectOption(L"DrawingLine");
    ASSERT_EQ(ActiveToolState(), 1);
    driver.RightClickAt(CentreOf(WindowRectOf(window->GetDesignViewHost())));
    EXPECT_EQ(ActiveToolState(), 0);
    EXPECT_FALSE(driver.IsSelected(L"DrawingLine"));
}

TEST_F(MessagesTest, APickedPointGoesToTheWaitingDialog) {
    OpenDesignPage();
    AddParts({RectRecord(0, 0, 1000, 600)});
    CGLDrawView& view = GetDesignView();
    const HWND main = window->GetHWND();
    auto shown = [](double value) { return Utf8ToUnicode(DoubleToString(value)); };
    auto pickAt = [&](double x, double y) {
        driver.Use(main);
        driver.ClickAt(DesignPoint(x, y));
        double px = 0, py = 0;
        view.GetLBtnDownSelectPt(px, py);
        return std::pair{px, py};
    };

    // The size dialog asks for the scaling centre (its command set the pick mode first).
    view.SelectAllModelSelected();
    driver.Click(L"ModifyEditSize");
    const HWND sizeDialog = ModifySizeWndHandle;
    ASSERT_NE(sizeDialog, nullptr);
    EXPECT_TRUE(PickState().pickMode);
    driver.Use(sizeDialog);
    driver.Click(L"DesignModifyWndScaleCenterSelect");
    const auto [sx, sy] = pickAt(300, 200);
    EXPECT_NEAR(sx, 300, 5);
    EXPECT_NEAR(sy, 200, 5);
    driver.Use(sizeDialog);
    // Shown as the rulers measure it, from the film's start corner (-7500, -760).
    EXPECT_EQ(driver.Text(L"DesignModifyWndXScaleCenterEdits").str(), shown(sx + 7500));
    EXPECT_EQ(driver.Text(L"DesignModifyWndYScaleCenterEdits").str(), shown(sy + 760));
    driver.Click(L"DesignModifyEditSizeWnd_CancelBtn");
    driver.Use(main);
    driver.PumpUntilIdle();
    EXPECT_FALSE(PickState().pickMode);
    EXPECT_EQ(ModifySizeWndHandle, nullptr);

    // The text dialog asks for the text position; the message sets the pick mode itself.
    driver.SelectOption(L"DrawingText");
    const HWND textDialog = CreateTextWndHandle;
    ASSERT_NE(textDialog, nullptr);
    driver.Use(textDialog);
    driver.Click(L"DesignCreateTextCenterSelect");
    EXPECT_TRUE(PickState().pickMode);
    const auto [tx, ty] = pickAt(700, 400);
    EXPECT_NEAR(tx, 700, 5);
    EXPECT_NEAR(ty, 400, 5);
    driver.Use(textDialog);
    EXPECT_EQ(driver.Text(L"DesignCreateTextXCenterEdits").str(), shown(tx));
    EXPECT_EQ(driver.Text(L"DesignCreateTextYCenterEdits").str(), shown(ty));
    Post2022(kTextWaitsPoint, 0);
    EXPECT_FALSE(PickState().pickMode);

    // Without a waiting dialog a picked point is dropped.
    PickState().pickMode = true;
    pickAt(500, 300);
    driver.Use(textDialog);
    EXPECT_EQ(driver.Text(L"DesignCreateTextXCenterEdits").str(), shown(tx));
    PickState().pickMode = false;

    // A dialog that has gone takes its handle with it and gets nothing.
    driver.Use(main);
    Post2022(kTextWaitsPoint, 1);
    DestroyWindow(textDialog);
    EXPECT_EQ(CreateTextWndHandle, nullptr);
    pickAt(500, 300);
    Post2022(kTextWaitsPoint, 0);
}

TEST_F(MessagesTest, DoubleClicksEnterAndLeaveCurvePointEditing) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300), RectRecord(700, 100, 900, 300)});
    CGLDrawView& view = GetDesignView();
    driver.DoubleClickAt(DesignPoint(300, 200));
    ASSERT_TRUE(view.IsGroupSelected());
    EXPECT_EQ(view.GetSelectMode(), 1);
    EXPECT_TRUE(driver.IsSelected(L"ToolsEnterEditCurve"));
    EXPECT_TRUE(driver.IsVisible(L"ProjectCurveSegModify"));
    EXPECT_FALSE(designPage->m_bSkipModelReset);  // used once
    // The design tool bar's projection option follows curve-point editing.
    ASSERT_NE(window->GetDesignBtnWnd(), nullptr);
    auto* projection = dynamic_cast<COptionUI*>(window->GetDesignBtnWnd()->FindControl(L"ToolsProject"));
    ASSERT_NE(projection, nullptr);
    EXPECT_TRUE(projection->IsSelected());
    EXPECT_TRUE(driver.Screenshot(window->GetHWND(),
                                  CUITestDriver::ScreenshotFolder() + "/design_page_curve_point_editing.png"));

    driver.DoubleClickAt(DesignPoint(300, 200));
    EXPECT_EQ(view.GetSelectMode(), 0);
    EXPECT_FALSE(driver.IsSelected(L"ToolsEnterEditCurve"));
    EXPECT_FALSE(driver.IsVisible(L"ProjectCurveSegModify"));
    EXPECT_FALSE(projection->IsSelected());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(MessagesTest, EnteringByDoubleClickKeepsTheViewsOperation) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300)});
    CGLDrawView& view = GetDesignView();

    // A tool left current: the double click's notice keeps it, the option ends it.
    view.CreateGLCurve(CreateObject::Line);
    view.SelectAllModelSelected();
    Post2022(336, 0);
    EXPECT_EQ(view.GetSelectMode(), 1);
    EXPECT_NE(view.GetCurrentTool(), nullptr);
    Post2022(336, 2);
    ASSERT_EQ(view.GetSelectMode(), 0);

    view.CreateGLCurve(CreateObject::Line);
    view.SelectAllModelSelected();
    driver.SelectOption(L"ToolsEnterEditCurve");
    EXPECT_EQ(view.GetSelectMode(), 1);
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
}

TEST_F(MessagesTest, AnOpenedDrawingClosesTheWaitSplash) {
    OpenDesignPage();
    // The task was quicker than the splash: the close is kept and the splash does not stay.
    Post2022(200, 17);
    ShowWaitingSplash(window->GetHWND(), &designPage->m_hWaitSplash, L"wait");
    EXPECT_TRUE(driver.UnansweredModals().empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());

    struct Case {
        WPARAM result;
        std::wstring message;
    };
    const Case cases[] = {
        {200, L""},
        {300, L"MainWndDesignErrorTips: MainWndDesignGetErrorDrawing"},
        {301, L"MainWndDesignWaringTips: MainWndMaxNumViews"},
    };
    for (const Case& c : cases) {
        ardenix::ResetDialogScript();
        bool splashShown = false;
        driver.OnModal(L"SplashWnd", [&](CUITestDriver&, CWindowWnd*) {
            splashShown = true;
            PostMessageW(window->GetHWND(), kTaskMessage, c.result, 17);
        });
        ShowWaitingSplash(window->GetHWND(), &designPage->m_hWaitSplash, L"wait");
        EXPECT_TRUE(splashShown) << c.result;
        EXPECT_EQ(designPage->m_hWaitSplash.GetSplash(), nullptr) << c.result;
        EXPECT_EQ(MessageTexts(), c.message.empty() ? std::vector<std::wstring>{} : std::vector{c.message}) << c.result;
    }
}

TEST_F(MessagesTest, TheSizeDialogsScaleGoesToTheSelection) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300), RectRecord(700, 100, 900, 300)});
    CGLDrawView& view = GetDesignView();
    view.SelectAllModelSelected();
    double width = 0, height = 0, cx = 0, cy = 0;
    ASSERT_TRUE(view.GetSelectedGroupSize(width, height, cx, cy));
    PickState().pickMode = true;

    Post2022(kSizeAccepted, NewSizeScaleRecord(0.5, 2, cx, cy));
    double w2 = 0, h2 = 0, cx2 = 0, cy2 = 0;
    ASSERT_TRUE(view.GetSelectedGroupSize(w2, h2, cx2, cy2));
    EXPECT_NEAR(w2, width * 0.5, 1e-3);
    EXPECT_NEAR(h2, height * 2, 1e-3);
    EXPECT_NEAR(cx2, cx, 1e-3);
    EXPECT_NEAR(cy2, cy, 1e-3);
    EXPECT_FALSE(PickState().pickMode);
    EXPECT_EQ(driver.Text(L"ToolsSumWidthEdit").str(), L"400.00mm");
    EXPECT_EQ(driver.Text(L"ToolsSumLengthEdit").str(), L"400.00mm");

    // With another page shown the record is only freed.
    driver.SelectOption(L"DataCenter");
    Post2022(kSizeAccepted, NewSizeScaleRecord(2, 2, cx, cy));
    double w3 = 0, h3 = 0;
    ASSERT_TRUE(view.GetSelectedGroupSize(w3, h3, cx2, cy2));
    EXPECT_DOUBLE_EQ(w3, w2);
}

TEST_F(MessagesTest, ThePatternBarsCloseAndTheLayoutButtonSwitchTheLayout) {
    OpenDesignPage();
    std::vector<BlockLoopWire> loops{RectRecord(0, 0, 200, 100)};
    GetPatternView().AddDemain2Model(loops, false);
    driver.SelectOption(L"DataCenter");
    driver.SelectOption(L"DesignPlatform");
    HWND design = window->GetDesignViewHost(), pattern = window->GetModelPickViewHost();
    ASSERT_TRUE(IsWindowVisible(pattern));
    EXPECT_EQ(GetDesignView().IsOpenLayoutDiagram(), 1);
    const int fullWidth = 1280 - AreaLeft() - 1;

    auto patternBarShown = [&] { return IsWindowVisible(window->GetCarTypeBtnWnd()->GetHWND()) != FALSE; };
    ASSERT_NE(window->GetCarTypeBtnWnd(), nullptr);

    // The pattern tool bar's close: back to the single layout.
    Post2022(442, 443);
    EXPECT_FALSE(IsWindowVisible(pattern));
    EXPECT_FALSE(patternBarShown());
    EXPECT_EQ(WindowRectOf(design).right - WindowRectOf(design).left, fullWidth);
    driver.SelectOption(L"DataCenter");
    driver.SelectOption(L"DesignPlatform");
    ASSERT_TRUE(IsWindowVisible(pattern));

    // The view's layout-diagram button, at the right edge of the design view's middle.
    auto clickLayoutButton = [&] {
        InvalidateRect(design, nullptr, FALSE);
        driver.PumpUntilIdle();  // the paint places the button
        const RECT r = WindowRectOf(design);
        driver.ClickAt(POINT{r.right - 10, (r.top + r.bottom) / 2});
    };
    clickLayoutButton();
    EXPECT_FALSE(driver.IsSelected(L"FileCarTypeOpt"));
    EXPECT_FALSE(IsWindowVisible(pattern));
    EXPECT_FALSE(patternBarShown());
    EXPECT_EQ(WindowRectOf(design).right - WindowRectOf(design).left, fullWidth);
    EXPECT_EQ(GetDesignView().IsOpenLayoutDiagram(), 0);
    clickLayoutButton();
    EXPECT_TRUE(driver.IsSelected(L"FileCarTypeOpt"));
    EXPECT_TRUE(IsWindowVisible(pattern));
    EXPECT_TRUE(patternBarShown());
    EXPECT_EQ(GetDesignView().IsOpenLayoutDiagram(), 1);

    // With the pattern view empty the flag says so and the button shows nowhere.
    GetPatternView().ClearScreen();
    Post2022(0, 0);
    EXPECT_EQ(GetDesignView().IsOpenLayoutDiagram(), -1);
}
