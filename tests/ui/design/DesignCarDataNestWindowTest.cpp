// The nesting dialog's window: the pieces it takes and their order, the settings its controls
// show in metric and imperial display, the focus and selection rules, and where the preview
// host sits.
#include "ui/design/DesignCarDataNest.h"

#include "platform/ui/UIEdit.h"
#include "tests/ui/design/NestDialogFixture.h"
#include "ui/design/NestStartChecks.h"

#include <gtest/gtest.h>

namespace {

// Opens the nesting dialog on a drawing with known pieces and checks what it shows and keeps,
// without starting a run. Settings, film size and display unit are put in place before the dialog
// opens, because the tests expect it to show them from the start. Input then goes through the
// driver: typed text counts once its edit loses the focus, and a click on a closing button needs
// the message queue pumped before the window is gone. Tests that close the dialog clear the
// fixture's pointer afterwards.
class DesignCarDataNestWindow : public NestDialogFixture {
protected:
    void AddTwoPieces() {
        AddPiece(RectXY(0, 0, 300, 200));
        AddPiece(RectXY(400, 0, 600, 150));
    }
};

// Big-piece mode puts the two 1000 mm pieces first although the 250 mm one was added between them,
// and the first group counts only those two. The widths are enough to tell the order.
TEST_F(DesignCarDataNestWindow, BigPiecesLeadAndSmallOnesFollow) {
    // Two pieces of 0.6 m² and a small one between them: big-piece mode.
    AddPiece(RectXY(0, 0, 1000, 600));
    AddPiece(RectXY(2000, 0, 2250, 250));
    AddPiece(RectXY(3000, 0, 4000, 600));
    AddPiece(RectXY(5000, 0, 5300, 200), {}, false);  // not selected: not taken
    OpenDialog();
    ASSERT_EQ(dialog->Parts().size(), 3u);
    EXPECT_EQ(dialog->FirstGroupCount(), 2u);
    EXPECT_FLOAT_EQ(dialog->Parts()[0].box.Width(), 1000.0f);
    EXPECT_FLOAT_EQ(dialog->Parts()[1].box.Width(), 1000.0f);
    EXPECT_FLOAT_EQ(dialog->Parts()[2].box.Width(), 250.0f);
    // The design view's film: left-down, left-up, right-up, right-down, closed.
    ASSERT_EQ(dialog->FilmPoints().size(), 5u);
    EXPECT_FLOAT_EQ(dialog->FilmPoints()[1].Y() - dialog->FilmPoints()[0].Y(), 1520.0f);
    EXPECT_FLOAT_EQ(dialog->FilmPoints()[3].X() - dialog->FilmPoints()[0].X(), 15000.0f);
}

// Only one piece here reaches 0.6 m², against two in the test above, so nothing is reordered and
// the first group holds all four pieces.
TEST_F(DesignCarDataNestWindow, OnePieceOfHalfASquareMetreKeepsTheExportOrder) {
    AddPiece(RectXY(0, 0, 100, 100));
    AddPiece(RectXY(200, 0, 1200, 600));
    AddPiece(RectXY(1300, 0, 1400, 100));
    AddPiece(RectXY(1500, 0, 1600, 100));
    std::vector<BlockLoopWire> exported;
    // Exported before the dialog opens, to have the order to compare with. The left edges 0, 200,
    // 1300 and 1500 all differ, so each identifies its piece.
    ASSERT_TRUE(design.GetAllSelectdGLCurve(exported, true));
    OpenDialog();
    ASSERT_EQ(dialog->Parts().size(), 4u);
    EXPECT_EQ(dialog->FirstGroupCount(), 4u);
    for (size_t i = 0; i < exported.size(); ++i)
        EXPECT_EQ(dialog->Parts()[i].box.getMinX(), exported[i].box.getMinX()) << i;
}

// A piece is small if both sides are under 300 mm, or if its area is small and it is not too
// narrow. 400 x 100 and 1000 x 40 have the same area, so only the side ratio separates them. 250 x
// 1000 has the same ratio as 400 x 100, 0.25, so there the area decides. 300 x 100 just misses the
// first rule and passes by the second.
TEST(NestPieceSize, SmallByBothSidesOrByAreaAndShape) {
    struct Case {
        float x, y;
        bool small;
    } cases[] = {
        {400, 100, true},    // 40000 mm², sides 0.25
        {1000, 40, false},   // 40000 mm², sides 0.04
        {299, 299, true},    // under 300 both ways
        {300, 100, true},    // 30000 mm², sides 0.33
        {250, 1000, false},  // too large
    };
    for (const Case& c : cases) {
        BlockLoopWire piece;
        piece.box = BoundBox(Position3D(0, 0, 0, 1), Position3D(c.x, c.y, 0, 1));
        EXPECT_EQ(IsSmallNestPiece(piece), c.small) << c.x << " x " << c.y;
    }
}

// Settings are kept in millimetres and shown with two decimals in the display unit: 1490 / 25.4 =
// 58.66, 2 / 25.4 = 0.08 and 15000 / 25.4 = 590.55. The third row stores a negative width, a
// negative gap and no time, and the dialog falls back to 1490, 2 and 180. Its nest length of 10
// switches split mode on, while 1 leaves it off.
TEST_F(DesignCarDataNestWindow, ControlsShowTheSettingsInTheDisplayUnit) {
    struct Case {
        int unit;
        float nestWidth, space, nestLength;
        int seconds;
        const wchar_t *width, *gap, *length, *time, *unitLabel, *widthLabel;
        bool split;
        float filmLength = 15000;  // the design view's film along the roll, mm
    } cases[] = {
        {0, 1490, 2, 1, 180, L"1490.00", L"2.00", L"15000.00", L"180", L"m", L"MainWndDesignCutWidth", false},
        {1, 1490, 2, 1, 180, L"58.66", L"0.08", L"590.55", L"180", L"in", L"MainWndDesignCutWidthInch", false},
        {0, -5, -1, 10, 0, L"1490.00", L"2.00", L"15000.00", L"180", L"m", L"MainWndDesignCutWidth", true},
        // A shorter film than the usual roll: the layout is kept to it.
        {0, 1490, 2, 1, 180, L"1490.00", L"2.00", L"8000.00", L"180", L"m", L"MainWndDesignCutWidth", false, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The row before may have left the unit at inches, while the film size and settings below
        // are in millimetres. The row's own unit is set last, just before the dialog opens.
        design.SetUnit(0);
        design.SetCarFilmSize(1520, c.filmLength);
        AppSettings& settings = GetAppGlobalData().appSettings;
        settings.SetNestWidth(c.nestWidth);
        settings.SetSpaceParts(c.space);
        settings.SetNestLength(c.nestLength);
        settings.SetSumWaitTime(c.seconds);
        design.SetUnit(c.unit);
        OpenDialog();
        EXPECT_EQ(driver.Text(L"NestingWidthValueEdits").str(), c.width);
        EXPECT_EQ(driver.Text(L"NestingDetValueEdits").str(), c.gap);
        EXPECT_EQ(driver.Text(L"NestingLenValueEdits").str(), c.length);
        EXPECT_EQ(driver.Text(L"NestingTimeValueEdits").str(), c.time);
        EXPECT_EQ(driver.Text(L"NestingLengthUnitLabel").str(), c.unitLabel);
        EXPECT_EQ(driver.Text(L"NestingWidthValueLabel").str(), MessageText(c.widthLabel));
        const std::wstring unitText = MessageText(c.unit ? L"MainWndDesignIN" : L"MainWndDesignM");
        EXPECT_EQ(driver.Text(L"NestingNewLength").str(), L"0.0" + unitText);
        EXPECT_EQ(driver.Text(L"NestingPromptLab").str(), L"0s");
        EXPECT_EQ(driver.IsSelected(L"AutoMultiPart"), c.split);
        // The row with the split length controls is visible only in split mode.
        EXPECT_EQ(driver.IsVisible(L"NestingLengthValueHor"), c.split);
        EXPECT_FALSE(driver.IsVisible(L"NestingDelOldDraw"));
        EXPECT_TRUE(driver.IsVisible(L"Nesting_StartBtn"));
        EXPECT_FALSE(driver.IsVisible(L"Nesting_StopBtn"));
        // Item 0 is the automatic length and fixed lengths follow. In feet the 3 m preset reads 3
        // / 0.3048 = 9.84.
        const std::vector<CDuiString> presets = driver.Items(L"NestingLengthValueCombo");
        ASSERT_EQ(presets.size(), 5u);
        EXPECT_EQ(presets[0].str(), MessageText(L"MainWndDesignAutoMultiPart"));
        EXPECT_EQ(presets[1].str(), c.unit ? L"9.84ft" : L"3m");
        EXPECT_EQ(driver.Text(L"NestingTitle").str(), MessageText(L"MainWndDesignSmartNest"));
        // The whole text of a window the workspace opened is the settings' window: close it.
        driver.Click(L"NestingCloseBtn");
        driver.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(dialogWindow));
        dialog = nullptr;
    }
}

// The fraction is cut off, not rounded: 45.7 becomes 45.
TEST_F(DesignCarDataNestWindow, RunTimeTextIsTakenOnFocusLoss) {
    AddTwoPieces();
    OpenDialog();
    EXPECT_EQ(dialog->RunSeconds(), 180);
    Retype(L"NestingTimeValueEdits", L"45.7");
    Unfocus();
    EXPECT_EQ(dialog->RunSeconds(), 45);
    // Back into the edit: it shows the whole seconds.
    driver.Click(L"NestingTimeValueEdits");
    EXPECT_EQ(driver.Text(L"NestingTimeValueEdits").str(), L"45");

    // Empty text, trailing letters, a number beyond float range and one beyond a 32-bit int
    // (3000000000 > 2147483647). Each raises one box on focus loss and leaves the last good value,
    // 45, in force.
    for (const std::wstring bad : {L"", L"4x", L"1e40", L"3000000000"}) {
        SCOPED_TRACE(bad);
        // Clears the box of the previous text, so the count of one below belongs to this text
        // alone.
        ardenix::ResetDialogScript();
        Retype(L"NestingTimeValueEdits", bad);
        Unfocus();
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, MessageText(L"MainWndCarDataNestCorrectTime"));
        EXPECT_EQ(driver.MessageBoxes()[0].caption, MessageText(L"MainWndDesignErrorTips"));
        EXPECT_EQ(dialog->RunSeconds(), 45);
    }
}

TEST_F(DesignCarDataNestWindow, CustomSplitTextIsForgottenWhenTheCustomOptionIsChosen) {
    // A length of 10 opens the dialog in split mode; otherwise the row under test would be hidden.
    GetAppGlobalData().appSettings.SetNestLength(10);
    AddTwoPieces();
    OpenDialog();
    EXPECT_TRUE(driver.IsVisible(L"NestingLengthValueCombo"));
    EXPECT_FALSE(driver.IsVisible(L"NestingLengthEdits"));
    driver.SelectOption(L"NestingLengthSelect2");
    EXPECT_TRUE(driver.IsVisible(L"NestingLengthEdits"));
    EXPECT_TRUE(driver.IsVisible(L"NestingLengthUnitLabel"));
    EXPECT_FALSE(driver.IsVisible(L"NestingLengthValueCombo"));
    driver.TypeText(L"NestingLengthEdits", L"4");
    Unfocus();
    // Going back into the edit shows what the dialog remembered, so the click is needed before the
    // text is read, here and after the option is chosen again.
    driver.Click(L"NestingLengthEdits");
    EXPECT_EQ(driver.Text(L"NestingLengthEdits").str(), L"4");  // remembered
    driver.SelectOption(L"NestingLengthSelect1");
    EXPECT_FALSE(driver.IsVisible(L"NestingLengthEdits"));
    driver.SelectOption(L"NestingLengthSelect2");
    driver.Click(L"NestingLengthEdits");
    EXPECT_EQ(driver.Text(L"NestingLengthEdits").str(), L"");  // emptied: the placeholder shows
    EXPECT_EQ(std::wstring(driver.FindAs<CEditUI>(L"NestingLengthEdits")->GetTipValue()),
              MessageText(L"MainWndDesignInputLenValue"));

    // Split mode off hides the row.
    driver.SelectOption(L"AutoMultiPart");
    EXPECT_FALSE(driver.IsVisible(L"NestingLengthValueHor"));
}

TEST_F(DesignCarDataNestWindow, OkWithoutALayoutLeavesTheDrawingAndTheSettingAlone) {
    AddTwoPieces();
    // An arbitrary value that is easy to recognise, so any write by the OK button would show.
    GetAppGlobalData().appSettings.SetKeepOldDraw(5);
    // Counted after the pieces were added, so a difference at the end could only come from the
    // dialog.
    const size_t undoSteps = design.GetHistory().size();
    OpenDialog();
    driver.Click(L"Nesting_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;
    EXPECT_EQ(GetAppGlobalData().appSettings.GetKeepOldDraw(), 5);
    // One group for each of the two pieces: nothing was added or removed.
    EXPECT_EQ(design.GetModel()->GetGroupMap().size(), 2u);
    EXPECT_EQ(design.GetHistory().size(), undoSteps);
}

// The host is 810 wide in a window of 880, which leaves 35 on either side. Positions are taken
// relative to the window's corner, so it does not matter where on the screen the dialog opens.
TEST_F(DesignCarDataNestWindow, PreviewHostSitsOverThePreviewArea) {
    AddTwoPieces();
    OpenDialog();
    const HWND host = dialog->NestViewHost();
    ASSERT_TRUE(IsWindow(host));
    // As a child of the dialog's window, the host is destroyed together with it, which the end of
    // the test checks.
    EXPECT_EQ(GetParent(host), dialogWindow);
    RECT window{}, placed{};
    GetWindowRect(dialogWindow, &window);
    EXPECT_EQ(window.right - window.left, 880);
    EXPECT_EQ(window.bottom - window.top, 540);
    GetWindowRect(host, &placed);
    EXPECT_EQ(placed.left - window.left, 35);
    EXPECT_EQ(placed.top - window.top, 90);
    EXPECT_EQ(placed.right - placed.left, 810);
    EXPECT_EQ(placed.bottom - placed.top, 162);
    // The window ends with its host and its object.
    driver.Click(L"Nesting_CancelBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(host));
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;
}

}  // namespace
