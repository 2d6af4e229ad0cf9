// Start's checks, in the order the dialog makes them, and what an accepted Start stores and
// hands to the job. The pieces here reach beyond what the engine takes (100 m), so a Start that
// passes every check ends at the engine's refusal ("MainWndCarDataNestPartBig") after the
// settings were stored and the sheet was built, without a run.
#include "ui/design/DesignCarDataNest.h"

#include "tests/support/HoldingChild.h"
#include "tests/ui/design/NestDialogFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the nesting dialog through real control input and reads back three results: the message
// boxes, the stored settings and the job's sheet. A test adds pieces, opens the dialog, retypes
// edits, takes the focus away and presses Start. One box text then tells which check stopped it.
// Pieces and display unit are set before the dialog opens, and the accepted cases need at least
// two pieces to get as far as the engine.
class DesignCarDataNestStart : public NestDialogFixture {
protected:
    // Two pieces, because a single one is already refused with "MainWndDesignSelectMore". The
    // first is 210 m long and is the one the engine refuses; the second, 300 x 200 mm, is
    // ordinary.
    void AddHugePieces() {
        AddPiece(RectXY(0, 0, 210000, 100));
        AddPiece(RectXY(0, 200, 300, 400));
    }

    // The message boxes of one press of Start.
    std::vector<std::wstring> Start() {
        // Drops boxes recorded earlier, such as the one a bad run time raises on focus loss, so
        // the result holds only what this press showed.
        ardenix::ResetDialogScript();
        driver.Click(L"Nesting_StartBtn");
        driver.PumpUntilIdle();
        return BoxTexts();
    }

    // A list of one text, so comparing it with Start() also proves that no second box came up.
    static std::vector<std::wstring> Says(const wchar_t* key) { return {MessageText(key)}; }
    const nx_strip_with_hole* Sheet() { return dialog->NestJob().Sheet(); }
};

TEST_F(DesignCarDataNestStart, CutWidthGapAndTimeChecks) {
    AddHugePieces();
    OpenDialog();
    const std::vector<std::wstring> accepted = Says(L"MainWndCarDataNestPartBig");
    struct Case {
        const wchar_t *width, *gap, *time;
        const wchar_t* refusal;  // null: accepted
        double film, margin;     // of an accepted one
    } cases[] = {
        {L"1520.0005", L"2", L"30", L"MainWndCarDataNestCorrectWidth", 0, 0},
        {L"1600", L"2", L"30", nullptr, 1600, 0},
        {L"10", L"2", L"30", nullptr, 1520, 755},
        {L"9.9", L"2", L"30", L"MainWndCarDataNestCorrectWidth", 0, 0},
        {L"abc", L"2", L"30", L"MainWndCarDataNestCorrectWidth", 0, 0},
        {L"nan", L"2", L"30", L"MainWndCarDataNestCorrectWidth", 0, 0},
        {L"-1e39", L"2", L"30", L"MainWndCarDataNestCorrectWidth", 0, 0},
        {L"1490", L"0.49", L"30", L"MainWndCarDataNestCorrectSpacing", 0, 0},
        {L"1490", L"0.5", L"30", nullptr, 1520, 15},
        {L"1490", L"20", L"30", nullptr, 1520, 15},
        {L"1490", L"20.01", L"30", L"MainWndCarDataNestCorrectSpacing", 0, 0},
        {L"1490", L"2", L"29.9", L"MainWndCarDataNestCorrectTime", 0, 0},
        {L"1490", L"2", L"", L"MainWndCarDataNestCorrectTime", 0, 0},
        {L"1490", L"2", L"3e1", nullptr, 1520, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.width) + L" " + c.gap + L" " + c.time);
        // One dialog serves the whole table, so an accepted row's 30 seconds would still be stored
        // when the next refused row expects the default 180.
        GetAppGlobalData().appSettings = AppSettings();
        Retype(L"NestingWidthValueEdits", c.width);
        Retype(L"NestingDetValueEdits", c.gap);
        Retype(L"NestingTimeValueEdits", c.time);
        ardenix::ResetDialogScript();
        // The run time is taken when its edit loses the focus, so this must come before Start.
        Unfocus();
        if (c.refusal) {
            EXPECT_EQ(Start(), Says(c.refusal));
            EXPECT_EQ(GetAppGlobalData().appSettings.GetSumWaitTime(), 180);  // nothing stored
            continue;
        }
        EXPECT_EQ(Start(), accepted);
        const AppSettings& stored = GetAppGlobalData().appSettings;
        EXPECT_FLOAT_EQ(stored.GetNestWidth(), std::stof(c.width));
        EXPECT_FLOAT_EQ(stored.GetSpaceParts(), std::stof(c.gap));
        EXPECT_EQ(stored.GetSumWaitTime(), 30);
        EXPECT_EQ(dialog->RunSeconds(), 30);
        // A stored length of 1 goes with split mode off; the split test below stores 10 to switch
        // it on.
        EXPECT_FLOAT_EQ(stored.GetNestLength(), 1.0f);
        // Stops the test here, since the lines below dereference the sheet.
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_NEAR(Sheet()->width, c.film, 0.01);
        EXPECT_NEAR(Sheet()->margin_bottom, c.margin, 0.01);
        EXPECT_NEAR(Sheet()->margin_top, c.margin, 0.01);
        EXPECT_NEAR(Sheet()->length, 15000, 0.01);
        EXPECT_TRUE(dialog->IsIdle());
    }
}

// A split length shows up in the sheet as a defect bar whose first point lies at that length, so
// "3" in metres must give x = 3000. The setting itself stays 10 whatever length was chosen.
TEST_F(DesignCarDataNestStart, SplitLengthsBecomeBarsAlongTheFilm) {
    AddHugePieces();
    GetAppGlobalData().appSettings.SetNestLength(10);
    struct Case {
        const wchar_t* custom;  // null: the combo's item
        int item;
        double split;  // 0: refused; above the film: the automatic length, no bar fits
    };
    // Custom text is in metres from above 0.4 to below 10.5, and a minus sign is dropped. "4m"
    // still reads as 4, while "4 m" ends in the automatic length, as item 0 does.
    const std::vector<Case> metric = {
        {L"3", 0, 3000},  {L"0.4", 0, 0},   {L"10.5", 0, 0},    {L"-3", 0, 3000},
        {L"4m", 0, 4000}, {L"4 m", 0, 1e9}, {nullptr, 2, 3500}, {nullptr, 0, 1e9},
    };
    // Custom text is in inches here: 120 x 25.4 = 3048 mm. Presets follow their rounded label in
    // feet, so item 1 is 9.84 x 304.8 = 2999.232 mm and not 3000.
    const std::vector<Case> imperial = {{L"120", 0, 3048}, {nullptr, 1, 2999.232}, {nullptr, 4, 4998.72}};
    for (int unit : {0, 1}) {
        design.SetUnit(unit);
        OpenDialog();
        ASSERT_TRUE(driver.IsSelected(L"AutoMultiPart"));
        // Precondition of the 1e9 rows: only an automatic length beyond the 22500 mm sheet leaves
        // it without bars.
        ASSERT_GT(DesignCarDataNest::AutoSplitLength(dialog->Parts()), 22500.0);
        for (const Case& c : unit ? imperial : metric) {
            SCOPED_TRACE(std::wstring(c.custom ? c.custom : L"item ") + std::to_wstring(c.item));
            if (c.custom) {
                // The option is chosen before the text is typed, because choosing it anew forgets
                // the typed text.
                driver.SelectOption(L"NestingLengthSelect2");
                Retype(L"NestingLengthEdits", c.custom);
            } else {
                driver.SelectOption(L"NestingLengthSelect1");
                driver.SelectComboItem(L"NestingLengthValueCombo", c.item);
            }
            Unfocus();
            if (c.split == 0) {
                EXPECT_EQ(Start(), Says(L"MainWndCarDataNestCorrectValue"));
                continue;
            }
            EXPECT_EQ(Start(), Says(L"MainWndCarDataNestPartBig"));
            EXPECT_FLOAT_EQ(GetAppGlobalData().appSettings.GetNestLength(), 10.0f);
            ASSERT_NE(Sheet(), nullptr);
            // One and a half times the 15000 mm sheet that the test without split gets.
            EXPECT_NEAR(Sheet()->length, 22500, 0.01);  // the film of a split run
            if (c.split > 22500) {
                EXPECT_TRUE(Sheet()->defects.empty());
                continue;
            }
            ASSERT_FALSE(Sheet()->defects.empty());
            EXPECT_NEAR(Sheet()->defects[0]->points[0].x, c.split, 0.01);
        }
        // The custom option chosen again and nothing typed.
        driver.SelectOption(L"NestingLengthSelect1");
        // Leaving the custom option and coming back empties its text, so Start must refuse the
        // missing value instead of using the last one typed.
        driver.SelectOption(L"NestingLengthSelect2");
        EXPECT_EQ(Start(), Says(L"MainWndCarDataNestCorrectValue"));
        DestroyWindow(dialogWindow);
        // The dialog object ends with its window, so the pointer must not outlive it into the next
        // unit.
        dialog = nullptr;
    }
}

// The sides are 3-4-5 triangles, so the diagonals are exact: 1200 x 1600 gives 2000. One large
// part among four tiny ones lifts the mean above the tiny ones, which makes q 1/5. In the 3600 x
// 4800 row the result equals the diagonal, 6000, and an empty list gives 5000.
TEST_F(DesignCarDataNestStart, AutomaticSplitLength) {
    // Parts whose largest box diagonal is D; q is the share of parts at or above the mean key.
    const auto part = [](float x, float y) {
        BlockLoopWire piece;
        piece.box = BoundBox(Position3D(0, 0, 0, 1), Position3D(x, y, 0, 1));
        piece.area = static_cast<double>(x) * y;
        return piece;
    };
    struct Case {
        std::vector<BlockLoopWire> parts;
        double split;
    } cases[] = {
        {{part(1200, 1600), part(1200, 1600)}, 3500},                                        // D 2000, q 1
        {{part(1800, 2400), part(1800, 2400)}, 3750},                                        // D 3000, q 1
        {{part(1800, 2400), part(10, 10), part(10, 10), part(10, 10), part(10, 10)}, 5000},  // q 0.2
        {{part(3600, 4800), part(10, 10), part(10, 10), part(10, 10), part(10, 10)}, 6000},
        {{}, 5000},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DesignCarDataNest::AutoSplitLength(c.parts), c.split, 1e-6);
}

// None and one are refused with different messages. The piece is added between the two dialogs, so
// the second opens with exactly one.
TEST_F(DesignCarDataNestStart, PiecesTheDialogCannotNest) {
    // Nothing selected: the export has nothing.
    OpenDialog();
    EXPECT_EQ(Start(), Says(L"MainWndDesignReimport"));
    DestroyWindow(dialogWindow);
    AddPiece(RectXY(0, 0, 300, 200));
    OpenDialog();
    EXPECT_EQ(Start(), Says(L"MainWndDesignSelectMore"));
    EXPECT_TRUE(dialog->IsIdle());
    // The refusal comes before the job is built, unlike the engine's refusal of oversized pieces.
    EXPECT_EQ(dialog->NestJob().Sheet(), nullptr);
}

// Another process holds the engine: the dialog says the engine is busy and stays idle.
TEST_F(DesignCarDataNestStart, EngineHeldByAnotherProcess) {
    AddPiece(RectXY(0, 0, 300, 200));
    AddPiece(RectXY(400, 0, 600, 150));
    OpenDialog();
    // The child builds its job from this dialog's parts, so the dialog has to be open by now.
    HoldingChild child([&](const HoldingChild::Hold& hold) {
        CNestJob holder;
        // A closed ring of 2000 x 600 mm: the first point is repeated at the end.
        const std::vector<Position3D> film = {
            {0, 0, 0, 1}, {0, 600, 0, 1}, {2000, 600, 0, 1}, {2000, 0, 0, 1}, {0, 0, 0, 1}};
        hold(holder.BuildJob(false, 2, 0, 2, 30, film, dialog->Parts(), 0, {}) == NEST_JOB_TAKEN);
    });
    // Without the hold, Start would not meet a busy engine and the checks below would prove
    // nothing.
    ASSERT_TRUE(child.TookHold());

    EXPECT_EQ(Start(), Says(L"MainWndCarDataNestWorking"));
    EXPECT_TRUE(dialog->IsIdle());
    EXPECT_TRUE(driver.IsVisible(L"Nesting_StartBtn"));
    EXPECT_TRUE(driver.IsEnabled(L"Nesting_OkBtn"));

    // Released only after the checks, so the engine stays held during the press of Start.
    child.Release();
}

}  // namespace
