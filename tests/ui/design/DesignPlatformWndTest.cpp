/*
 * Checks what the design page sets up when the main window opens and how it places its two views,
 * working through the fixture's UI driver. The tests set a language before they open the window,
 * because labels, tool tips and one button's width are expected to follow it. They then show the
 * page through its tab option and read back controls, host rectangles or pixels. Two views appear
 * only if the pattern view holds a drawing and FileCarTypeOpt is selected, and the rectangles are
 * worked out again when the page is shown or the window is resized.
 */
#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIOption.h"
#include "tests/support/PaintedLayoutFaults.h"

#include <tuple>
#include <vector>

namespace {

// CSM_THETIPS and MainWndDesignTheTips have different words, so "Ready" in the prompt label tells
// which of the two keys filled it.
const TipsLanguageMap kEnglish = {
    {L"MainWndDesignLineSplit", L"Ungroup"},
    {L"MainWndDesignLineSplitTips", L"Ungroup the parts"},
    {L"MainWndDesignDrawLine", L"Line"},
    {L"MainWndDesignDrawPolyline", L"Polyline"},
    {L"MainWndDesignDrawTriangle", L"Triangle"},
    {L"MainWndDesignDrawRect", L"Rectangle"},
    {L"MainWndDesignDrawCircle", L"Circle"},
    {L"MainWndDesignDrawEllipse", L"Ellipse"},
    {L"MainWndDesignDrawText", L"Text"},
    {L"MainWndDesignDrawArc", L"Arc"},
    {L"MainWndDesignDrawCurve", L"Curve"},
    {L"MainWndDesignDrawingPenTips", L"Pen"},
    {L"MainWndDesignEditCurve", L"Edit points"},
    {L"MainWndDesignLassoSelection", L"Lasso"},
    {L"MainWndDesignSave", L"Save"},
    {L"MainWndDesignTheTips", L"Tips"},
    {L"CSM_THETIPS", L"Ready"},
};

// Whether each control of the page is visible, its text and its selection: what a click that
// no handler takes must leave as it was.
using PageState = std::vector<std::tuple<std::wstring, bool, std::wstring, bool>>;
// Walks the page's control tree with a stack of its own instead of recursion. Children come out
// last first, but in the same order each time, so two snapshots of an unchanged tree compare
// equal. Call it only with the window open, since the page control is used as soon as it is found.
PageState StateOf(CPaintManagerUI* manager) {
    PageState state;
    CControlUI* page = manager->FindControl(L"DesignPlatformWnd");
    std::vector<CControlUI*> stack{page};
    while (!stack.empty()) {
        CControlUI* c = stack.back();
        stack.pop_back();
        auto* option = dynamic_cast<COptionUI*>(c);
        state.emplace_back(c->GetName().str(), c->IsVisible(), c->GetText().str(), option && option->IsSelected());
        if (auto* container = dynamic_cast<CContainerUI*>(c))
            for (int i = 0; i < container->GetCount(); ++i)
                stack.push_back(container->GetItemAt(i));
    }
    return state;
}

}  // namespace

TEST_F(MainWindowFixture, InitialisationSizesHidesAndLabelsThePageControls) {
    UseLanguage(L"English", kEnglish, true);
    OpenMainWindow();
    // The first tab's selection, at the end of the initialisation, puts the view's tip there.
    EXPECT_EQ(driver.Text(L"OperatingPromptLabel").str(), L"Ready");
    driver.SelectOption(L"DesignPlatform");  // the page's controls count as visible only when it shows
    EXPECT_EQ(driver.Find(L"ProjectFiles")->GetFixedWidth(), 365);
    EXPECT_EQ(driver.Find(L"ProjectModify")->GetFixedWidth(), 460);
    EXPECT_EQ(driver.Find(L"ProjectCurveSegModify")->GetFixedWidth(), 150);
    EXPECT_EQ(driver.Find(L"FilesDataCutting")->GetFixedWidth(), 43);
    EXPECT_EQ(driver.Find(L"DrawingCutBtn")->GetFixedWidth(), 37);
    EXPECT_EQ(driver.Find(L"FileExportOdbHor")->GetFixedWidth(), 130);
    // With English the button is 55 wide; with the Chinese pack it stays at the layout's 40, as
    // the next test checks.
    EXPECT_EQ(driver.Find(L"ModifyLineSplit")->GetFixedWidth(), 55);
    for (const wchar_t* hidden :
         {L"ModifyLUAlign", L"ModifyLDAlign", L"ModifyBlockSplit", L"ModifyMergeCurve", L"ModifyMoveCurvePt",
          L"ModifyDeleteCurvePt", L"ModifyMarkName", L"ModifyMarkClr", L"ModifyBuildCarType",
          L"ModifyCancelBuildCarType", L"FileExportOdbHor", L"FileExportOdb", L"FileCarTypeOpt", L"FileDataMark",
          L"DrawingArc", L"ToolsCheckOpenCurve", L"ProjectCurveSegModify"})
        EXPECT_FALSE(driver.Find(hidden)->IsVisible()) << hidden;
    EXPECT_TRUE(driver.IsSelected(L"FileCarTypeOpt"));  // selected before it was hidden
    EXPECT_TRUE(driver.Find(L"ModifyEditSize")->IsVisible());
    EXPECT_EQ(driver.Text(L"FilesCloudSave").str(), L"Save");
    EXPECT_EQ(std::wstring(driver.Find(L"FilesStepSetting")->GetToolTip().str()), L"");

    const std::pair<const wchar_t*, const wchar_t*> tools[] = {
        {L"DrawingLine", L"Line"},
        {L"DrawingPolyline", L"Polyline"},
        {L"DrawingTriangle", L"Triangle"},
        {L"DrawingRect", L"Rectangle"},
        {L"DrawingCircle", L"Circle"},
        {L"DrawingEllipse", L"Ellipse"},
        {L"DrawingText", L"Text"},
        {L"DrawingArc", L"Arc"},
        {L"DrawingCurve", L"Curve"},
        {L"DrawingPen", L"Pen"},
        {L"ToolsEnterEditCurve", L"Edit points"},
        {L"ToolsRectSelectPart", L"Lasso"},
    };
    for (const auto& [name, tip] : tools) {
        // The label goes into the tool tip only; the option's own text must be empty.
        EXPECT_EQ(driver.Text(name).str(), L"") << name;
        EXPECT_EQ(driver.Find(name)->GetToolTip().str(), tip) << name;
    }
    // The page's frame parts are kept for the view layout.
    EXPECT_EQ(designPage->m_pProjectDrawing, driver.Find(L"ProjectDrawing"));
    EXPECT_EQ(designPage->m_pHeaderMenu, driver.Find(L"DesignPlatformHeaderMenu"));
    EXPECT_EQ(designPage->m_pBottomMenu, driver.Find(L"DesignPlatformBtmMenu"));
    // FileDataMark is in the layout, since the driver finds it above, yet the page's own lookup
    // gives null for it, the same answer as for a name the layout lacks. A caller has to expect
    // null in both cases.
    EXPECT_EQ(designPage->Control(L"FileDataMark"), nullptr);
    EXPECT_EQ(designPage->Control(L"DrawingPasteVert"), nullptr);  // not in the layout
}

TEST_F(MainWindowFixture, TheLineSplitButtonKeepsItsLayoutWidthInChinese) {
    UseChinesePack();
    OpenMainWindow();
    EXPECT_EQ(driver.Find(L"ModifyLineSplit")->GetFixedWidth(), 40);
    EXPECT_EQ(driver.Text(L"ModifyLineSplit").str(), GetLanguageText(L"MainWndDesignLineSplit"));
    // The comparison above would also hold if button and lookup both gave kLanguageNoName, so that
    // case is ruled out here.
    EXPECT_NE(driver.Text(L"ModifyLineSplit").str(), kLanguageNoName);
}

TEST_F(MainWindowFixture, AClickThatNoHandlerTakesChangesNothing) {
    UseLanguage(L"English", kEnglish, true);
    OpenMainWindow();
    driver.SelectOption(L"DesignPlatform");
    driver.Find(L"ModifyDeleteCurvePt")->SetVisible(true);  // its handler only matches the sender
    // The change from showing the button has to settle before the snapshot, or it could count as
    // an effect of the clicks.
    driver.PumpUntilIdle();
    const PageState before = StateOf(driver.Manager());
    driver.Click(L"ModifyDeleteCurvePt");
    driver.Click(L"FilesCloudSave");
    EXPECT_EQ(StateOf(driver.Manager()), before);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(MainWindowFixture, TheDesignPageLaysTheViewsOutOverItsCanvasArea) {
    UseLanguage(L"English", kEnglish, true);
    OpenMainWindow();
    HWND design = window->GetDesignViewHost();
    HWND pattern = window->GetModelPickViewHost();
    ASSERT_NE(design, nullptr);
    ASSERT_NE(pattern, nullptr);
    EXPECT_FALSE(IsWindowVisible(design));  // created hidden
    EXPECT_FALSE(IsWindowVisible(pattern));

    // One view right of the tool column, below the header, above the bottom bar.
    driver.SelectOption(L"DesignPlatform");
    const int x0 = AreaLeft(), y0 = AreaTop(), bottom = driver.Find(L"DesignPlatformBtmMenu")->GetFixedHeight();
    EXPECT_EQ(x0, 180 + 50);
    EXPECT_EQ(y0, 90 + 100);
    RECT r = WindowRectOf(design);
    EXPECT_EQ(r.left, x0);
    EXPECT_EQ(r.top, y0);
    // One pixel is left free at the right edge: 1280 - 230 - 1 = 1049.
    EXPECT_EQ(r.right - r.left, 1280 - x0 - 1);
    EXPECT_EQ(r.bottom - r.top, 720 - y0 - bottom);
    EXPECT_TRUE(IsWindowVisible(design));
    EXPECT_FALSE(IsWindowVisible(pattern));
    // The canvas area of the page lies under the view.
    const RECT canvas = driver.Rect(L"DesignBody_ModelEdit");
    EXPECT_EQ(canvas.left, x0);
    EXPECT_EQ(canvas.top, y0);

    // With a drawing in the pattern view (and "FileCarTypeOpt" selected) two views.
    std::vector<BlockLoopWire> loops{RectRecord(0, 0, 200, 100)};
    GetPatternView().AddDemain2Model(loops, false);
    // The views are laid out afresh when the page is shown again, so the test leaves it and
    // returns.
    driver.SelectOption(L"DataCenter");
    driver.SelectOption(L"DesignPlatform");
    // The design view gets 70 percent of the width, cut to whole pixels: 1049 * 0.7 = 734.3 gives
    // 734. The pattern view starts two pixels further on, at 230 + 734 + 2 = 966, and takes the
    // rest up to 1279.
    const int w1 = static_cast<int>((1280 - x0 - 1) * 0.7);
    r = WindowRectOf(design);
    EXPECT_EQ(r.right - r.left, w1);
    EXPECT_EQ(r.bottom - r.top, 720 - y0 - 50);
    RECT p = WindowRectOf(pattern);
    EXPECT_EQ(p.left, x0 + w1 + 2);
    EXPECT_EQ(p.right, 1280 - 1);
    EXPECT_TRUE(IsWindowVisible(pattern));

    // Resizing while another page shows re-places the hosts but keeps them hidden.
    driver.SelectOption(L"DataCenter");
    EXPECT_FALSE(IsWindowVisible(design));
    SetWindowPos(window->GetHWND(), nullptr, 0, 0, 1400, 800, SWP_NOMOVE | SWP_NOZORDER);
    driver.PumpUntilIdle();
    r = WindowRectOf(design);
    // The same split at the new width: 1400 - 230 - 1 = 1169, and 1169 * 0.7 = 818.3 gives 818.
    EXPECT_EQ(r.right - r.left, static_cast<int>((1400 - x0 - 1) * 0.7));
    EXPECT_FALSE(IsWindowVisible(design));
    EXPECT_FALSE(IsWindowVisible(pattern));

    // Minimising keeps the stored rectangles.
    int x = 0, y = 0, w = 0, h = 0;
    window->GetViewRect1(x, y, w, h);
    ShowWindow(window->GetHWND(), SW_MINIMIZE);
    // Sent by hand with a zero size in lParam: a handler that took it at face value would lay the
    // views out in no space at all and overwrite the rectangles read before.
    SendMessageW(window->GetHWND(), WM_SIZE, 1, 0);  // SIZE_MINIMIZED
    driver.PumpUntilIdle();
    int x2 = 0, y2 = 0, w2 = 0, h2 = 0;
    window->GetViewRect1(x2, y2, w2, h2);
    EXPECT_EQ(std::tie(x, y, w, h), std::tie(x2, y2, w2, h2));
    GetPatternView().ClearScreen();
}

TEST_F(MainWindowFixture, PictureOfTheDesignPageWithADrawing) {
    UseChinesePack();
    OpenMainWindow();
    driver.SelectOption(L"DesignPlatform");
    std::vector<BlockLoopWire> loops{RectRecord(100, 100, 700, 400), RectRecord(800, 100, 1300, 600),
                                     RectRecord(200, 700, 1200, 1100)};
    GetDesignView().AddDemain2Model(loops, false);
    GetDesignView().UpdateViewRect(true);
    InvalidateRect(window->GetDesignViewHost(), nullptr, FALSE);
    driver.PumpUntilIdle();
    TWindowImage image = driver.Capture();
    ASSERT_TRUE(image);
    // The host's GL pixels cover the canvas area; the tool column shows the page's white.
    const RECT r = WindowRectOf(window->GetDesignViewHost());
    EXPECT_NE(image.Pixel(r.left + 20, r.top + 20), 0xFF3C3F44u);
    // The point is (205, 660): 25 pixels left of the view and ten above the bottom bar, which
    // starts at 720 - 50 = 670.
    EXPECT_EQ(image.Pixel(AreaLeft() - 25, AreaTop() + 470), 0xFFFFFFFFu);
    EXPECT_TRUE(driver.Screenshot(window->GetHWND(), CUITestDriver::ScreenshotFolder() + "/design_page.png"));
    // An empty report means no layout faults; otherwise the report itself becomes the failure
    // text.
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;
    GetDesignView().ClearScreen();
}

TEST_F(MainWindowFixture, TheUsedSizeFieldsShowTheSelectedPartsInMillimetres) {
    // Set before the window opens, so that a field which followed the user's unit would show a
    // different text from the millimetres expected below.
    GetAppGlobalData().appSettings.SetUserUnit(1);  // inches on screen, millimetres in the fields
    UseLanguage(L"English", kEnglish, true);
    OpenMainWindow();
    driver.SelectOption(L"DesignPlatform");
    CGLDrawView& view = GetDesignView();
    std::vector<BlockLoopWire> loops{RectRecord(0, 0, 600, 300), RectRecord(700, 0, 900, 50)};
    view.AddDemain2Model(loops, false);

    designPage->RefreshUsedSize();
    EXPECT_EQ(driver.Text(L"ToolsSumWidthEdit").str(), L"0.00mm");  // nothing selected
    EXPECT_EQ(driver.Text(L"ToolsSumLengthEdit").str(), L"0.00mm");

    view.SelectAllModelSelected();
    designPage->RefreshUsedSize();
    // The box round both parts runs from 0 to 900 and from 0 to 300, gap included; adding the
    // widths would give 800.
    EXPECT_EQ(driver.Text(L"ToolsSumWidthEdit").str(), L"900.00mm");
    EXPECT_EQ(driver.Text(L"ToolsSumLengthEdit").str(), L"300.00mm");
    view.ClearScreen();
}
