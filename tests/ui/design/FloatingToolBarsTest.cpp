// The two floating tool bars of the main window: where the view layout puts them, how they
// follow (or not) the main window, and the pattern tool bar's buttons on the real views.
#include "ToolBarFixture.h"

#include "drawframe/CGLCamera.h"
#include "platform/ui/WindowImage.h"
#include "platform/win32/MessageBox.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

std::pair<LONG, LONG> BarXY(POINT p) {
    return {p.x, p.y};
}

std::pair<LONG, LONG> At(int x, int y) {
    return {x, y};
}

bool Overlap(const BoundBox& a, const BoundBox& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace

TEST_F(ToolBarFixture, TheDesignBarKeepsItsDraggedOffsetAndThePatternBarWaitsForTheNextLayout) {
    UseChinesePack();
    OpenWithBars();
    EXPECT_FALSE(IsWindowVisible(designBar));  // both made hidden
    EXPECT_FALSE(IsWindowVisible(patternBar));
    const RECT size = WindowRectOf(designBar);
    EXPECT_EQ(size.right - size.left, 410);
    EXPECT_EQ(size.bottom - size.top, 60);

    // Single layout: the design bar centred-ish over the design view's bottom.
    driver.SelectOption(L"DesignPlatform");
    int x = 0, y = 0, w = 0, h = 0;
    window->GetViewRect1(x, y, w, h);
    EXPECT_EQ(BarXY(OffsetOf(designBar)), At(static_cast<int>(w * 0.5), h + y - 78));
    EXPECT_TRUE(IsWindowVisible(designBar));
    EXPECT_FALSE(IsWindowVisible(patternBar));

    // Dragged by its caption band (above the row of buttons), then the main window moves.
    Drive(designBar);
    driver.DragCaption(POINT{205, 3}, POINT{145, -37});
    Drive(mainWindow);
    const POINT dragged = OffsetOf(designBar);
    EXPECT_EQ(BarXY(dragged), At(static_cast<int>(w * 0.5) - 60, h + y - 78 - 40));
    SetWindowPos(mainWindow, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    driver.PumpUntilIdle();
    EXPECT_EQ(BarXY(OffsetOf(designBar)), BarXY(dragged));
    RECT screen{};
    GetWindowRect(designBar, &screen);
    EXPECT_EQ(screen.left, 100 + dragged.x);

    // Two views: the pattern bar over the pattern view's top right, both bars shown.
    AddPiece(GetPatternView(), 0, 0, 200, 100);
    driver.SelectOption(L"DataCenter");
    EXPECT_FALSE(IsWindowVisible(designBar));
    EXPECT_FALSE(IsWindowVisible(patternBar));
    driver.SelectOption(L"DesignPlatform");
    const int y0 = AreaTop();
    const int h2 = 720 - y0 - 50;
    EXPECT_EQ(BarXY(OffsetOf(designBar)), At(static_cast<int>(0.35 * 1280), static_cast<int>(h2 + y0 - 78)));
    EXPECT_EQ(BarXY(OffsetOf(patternBar)), At(static_cast<int>(0.82 * 1280), y0));
    EXPECT_TRUE(IsWindowVisible(designBar));
    EXPECT_TRUE(IsWindowVisible(patternBar));

    // The pattern bar stays where it was on the screen when the main window moves ...
    RECT patternBefore{};
    GetWindowRect(patternBar, &patternBefore);
    const POINT designOffset = OffsetOf(designBar);
    SetWindowPos(mainWindow, nullptr, 300, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    driver.PumpUntilIdle();
    RECT patternAfter{};
    GetWindowRect(patternBar, &patternAfter);
    EXPECT_EQ(patternAfter.left, patternBefore.left);
    EXPECT_EQ(patternAfter.top, patternBefore.top);
    EXPECT_EQ(BarXY(OffsetOf(designBar)), BarXY(designOffset));
    // ... until the next layout of the views (a new size) places it again.
    SetWindowPos(mainWindow, nullptr, 0, 0, 1300, 740, SWP_NOMOVE | SWP_NOZORDER);
    driver.PumpUntilIdle();
    EXPECT_EQ(BarXY(OffsetOf(patternBar)), At(static_cast<int>(0.82 * 1300), y0));
    EXPECT_TRUE(IsWindowVisible(patternBar));

    // Leaving the design workspace hides both.
    driver.SelectOption(L"ProjectFirstPage");
    EXPECT_FALSE(IsWindowVisible(designBar));
    EXPECT_FALSE(IsWindowVisible(patternBar));
}

TEST_F(ToolBarFixture, ThePatternBarLoadsClearsAndFitsThePatternView) {
    UseChinesePack();
    OpenWithBars();
    CGLDrawView& design = GetDesignView();
    CGLDrawView& pattern = GetPatternView();
    AddPiece(design, 0, 0, 300, 200);
    AddPiece(pattern, 0, 0, 100, 100);
    AddPiece(pattern, 200, 0, 300, 150);
    pattern.SelectAllModelSelected();
    driver.SelectOption(L"DesignPlatform");
    ASSERT_TRUE(IsWindowVisible(patternBar));
    Drive(patternBar);
    EXPECT_EQ(driver.Text(L"CarTypeLoadBtn").str(), L"");
    EXPECT_EQ(driver.Find(L"CarTypeLoadBtn")->GetToolTip().str(), GetLanguageText(L"CSM_LOAD"));
    EXPECT_EQ(driver.Find(L"CarTypeClearBtn")->GetToolTip().str(), GetLanguageText(L"CSM_CLEAR"));
    EXPECT_EQ(driver.Find(L"CarTypeFullScreenBtn")->GetToolTip().str(), GetLanguageText(L"CSM_FULL"));

    // Load: the two selected pieces join the design drawing beside it; nothing stays selected.
    const BoundBox drawing = design.GetModelMinBox();
    driver.Click(L"CarTypeLoadBtn");
    const std::vector<CGLCurveGroup*> pieces = Pieces(design);
    ASSERT_EQ(pieces.size(), 3u);
    int beside = 0;
    for (CGLCurveGroup* piece : pieces)
        beside += Overlap(piece->GetGroupMinBox(), drawing) ? 0 : 1;
    EXPECT_EQ(beside, 2);
    EXPECT_FALSE(pattern.IsGroupSelected());
    EXPECT_EQ(Pieces(pattern).size(), 2u);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // A second load has nothing to take.
    driver.Click(L"CarTypeLoadBtn");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    const ardenix::MessageBoxRecord box = driver.MessageBoxes().front();
    EXPECT_EQ(box.owner, patternBar);
    EXPECT_EQ(box.caption, GetLanguageText(L"MainWndDesignPromptTips"));
    EXPECT_EQ(box.text, GetLanguageText(L"MainWndCheckLoading"));
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(Pieces(design).size(), 3u);

    // Full screen fits the pattern view to its drawing again.
    CGLDrawFrame* frame = pattern.getGLDrawFrame();
    ASSERT_NE(frame, nullptr);
    driver.Click(L"CarTypeFullScreenBtn");
    const double fittedScale = frame->camera->scale;
    frame->camera->scale = fittedScale * 4;  // zoomed in and panned
    frame->zoomOffsetX = 500;
    driver.Click(L"CarTypeFullScreenBtn");
    EXPECT_DOUBLE_EQ(frame->camera->scale, fittedScale);
    EXPECT_DOUBLE_EQ(frame->zoomOffsetX, 0.0);

    // Clear empties the pattern view and tells the main window, which returns to one view and
    // hides the bar; also when the pattern view is empty already.
    TakeCodes();
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            window->LayoutDrawViews(false, true);  // two views again over the empty pattern view
        ASSERT_TRUE(IsWindowVisible(patternBar)) << round;
        driver.Click(L"CarTypeClearBtn");
        Drive(mainWindow);
        EXPECT_TRUE(pattern.IsEmpty());
        const Codes codes = TakeCodes();
        const std::pair<WPARAM, LPARAM> cleared{442, 443};
        EXPECT_EQ(std::count(codes.begin(), codes.end(), cleared), 1) << round;
        int x = 0, y = 0, w = 0, h = 0;
        window->GetViewRect2(x, y, w, h);
        EXPECT_EQ(w, 0) << round;  // single layout
        EXPECT_FALSE(IsWindowVisible(window->GetModelPickViewHost())) << round;
        EXPECT_FALSE(IsWindowVisible(patternBar)) << round;
        EXPECT_TRUE(IsWindowVisible(designBar)) << round;
        Drive(patternBar);
    }
}

TEST_F(ToolBarFixture, PictureOfTheDoubleLayoutWithBothBars) {
    UseChinesePack();
    OpenWithBars();
    AddPiece(GetDesignView(), 100, 100, 700, 400);
    AddPiece(GetDesignView(), 800, 100, 1300, 600);
    AddPiece(GetPatternView(), 0, 0, 300, 200);
    AddPiece(GetPatternView(), 0, 300, 200, 500);
    driver.SelectOption(L"DesignPlatform");
    GetDesignView().UpdateViewRect(true);
    GetPatternView().UpdateViewRect(false);
    InvalidateRect(window->GetDesignViewHost(), nullptr, FALSE);
    InvalidateRect(window->GetModelPickViewHost(), nullptr, FALSE);
    driver.PumpUntilIdle();
    TWindowImage image = driver.Capture();
    ASSERT_TRUE(image);
    const TWindowImage withoutBars = image;
    ardenix::ComposeOwnedWindows(mainWindow, image);
    // The bars' pictures lie over the canvases; the margins around their buttons let the
    // canvas show through the picture's fade.
    const POINT bar = OffsetOf(designBar);
    EXPECT_NE(image.Pixel(bar.x + 5 + 20, bar.y + 30), withoutBars.Pixel(bar.x + 5 + 20, bar.y + 30));
    const POINT patternAt = OffsetOf(patternBar);
    EXPECT_NE(image.Pixel(patternAt.x + 75, patternAt.y + 30), withoutBars.Pixel(patternAt.x + 75, patternAt.y + 30));
    std::filesystem::create_directories(CUITestDriver::ScreenshotFolder());
    EXPECT_TRUE(ardenix::WriteWindowImagePng(image, CUITestDriver::ScreenshotFolder() + "/design_page_tool_bars.png"));
}
