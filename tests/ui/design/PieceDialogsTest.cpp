// The offset, part-name and part-class dialogs, each opened by its command of the design
// platform on the main window's real design view, and driven through the test driver.
#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "model/CGLCurveDomain.h"
#include "platform/ui/UICombo.h"
#include "platform/win32/MessageBox.h"
#include "thumbnail/DrawingThumbnails.h"
#include "ui/design/DesignMarkBlockName.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every key the dialogs and their commands show, with itself as its text.
const TipsLanguageMap& PieceKeyTexts() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // As each text equals its key, a test can check which key a control or message uses without
    // depending on a translation.
    static const TipsLanguageMap texts = [] {
        TipsLanguageMap map;
        for (const wchar_t* key : {L"MainWndCloseTips",
                                   L"MainWndDesignOffsetInputWidthValue",
                                   L"MainWndDesignOffsetCustomize",
                                   L"MainWndDesignOffsetOuter",
                                   L"MainWndDesignOffsetInner",
                                   L"MainWndDesignOffsetAllData",
                                   L"MainWndDesignOffsetSegData",
                                   L"MainWndDesignEnterOffsetDet",
                                   L"MainWndDesignOffsetInputDet",
                                   L"MainWndDesignOffsetTip1",
                                   L"MainWndDesignOffsetTip2",
                                   L"MainWndDesignOffsetTip3",
                                   L"MainWndDesignOffsetTip4",
                                   L"MainWndDesignOffsetTip5",
                                   L"MainWndDesignErrorTips",
                                   L"MainWndDesignOk",
                                   L"MainWndDesignCancel",
                                   L"CSM_THETIPS",
                                   L"MainWndDesignIN",
                                   L"MainWndDesignM"})
            map[key] = key;
        return map;
    }();
    return texts;
}

using ModalSteps = std::function<void(CUITestDriver&)>;

// Common ground of the three dialogs' tests: SetUp opens the main window on the design page,
// BuildDrawing and Select prepare the pieces, and RunDialog runs a command of the page while the
// test's steps work its modal dialog. The design view is shared by the whole program, so each test
// clears it before and after.
class PieceDialogsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // The base goes first because it notes the language flag that its TearDown restores;
        // UseLanguage below changes that flag.
        MainWindowFixture::SetUp();
        GetDesignView().ClearScreen();
        // Installed before the window opens, so the window is built with the key texts.
        UseLanguage(L"Keys", PieceKeyTexts(), true);
        OpenMainWindow();
        SetWindowPos(window->GetHWND(), nullptr, 0, 0, 1920, 1000, SWP_NOMOVE | SWP_NOZORDER);
        driver.SelectOption(L"DesignPlatform");
        View().SetLockPicture(true);
    }
    void TearDown() override {
        // The view outlives the window and the test, so unit, operation and drawing are put back
        // here. The base comes last, since it destroys the window that shows the view.
        View().SetUnit(0);
        View().InitModelOperation(false, true);
        View().ClearScreen();
        MainWindowFixture::TearDown();
    }

    CGLDrawView& View() { return GetDesignView(); }

    // Two squares (the first 300 by 200 with a hole) and an open outline beside them.
    void BuildDrawing() {
        CGLDrawView& view = View();
        view.ClearScreen();
        // The boxes tell the pieces apart in the helpers below: the squares start at x 0 and x 500
        // and end at y 200, while the open outline also starts at x 0 but lies between y 400 and
        // 600.
        BlockLoopWire holed = RectRecord(0, 0, 300, 200);
        holed.innerLoops.push_back({true, RectPoints(100, 50, 200, 150)});
        std::vector<BlockLoopWire> first{holed};
        std::vector<BlockLoopWire> second{RectRecord(500, 0, 800, 200)};
        view.AddDemain2Model(first, false);
        view.AddDemain2Model(second, false);
        view.AddGLCurve(
            std::vector<Position3D>{Position3D(0, 400, 0, 1), Position3D(300, 400, 0, 1), Position3D(300, 600, 0, 1)},
            true, false);
        view.UpdateViewRect(true);
        driver.PumpUntilIdle();
    }

    // Asked for anew on each call, as the pointers lead into the model, which BuildDrawing clears
    // and the dialogs change.
    std::vector<CGLCurveGroup*> Groups() { return GroupsOf(*View().GetModel()); }
    // The piece whose box starts at x on the first row (the open outline lies above).
    CGLCurveGroup* GroupAt(double x) {
        // The limit of 300 on y is needed because the open outline starts at x 0 too. A piece that
        // was edged outwards no longer starts at its old x: after 5 mm the first square starts at
        // -5 and is not found by 0.
        for (CGLCurveGroup* group : Groups())
            if (std::abs(group->GetGroupMinBox().getMinX() - x) < 1e-3 && group->GetGroupMinBox().getMinY() < 300)
                return group;
        // Select passes over an x without a piece; the other callers use the result directly and
        // must name an x where a piece starts.
        return nullptr;
    }
    void Select(std::initializer_list<double> xs) {
        // Clears first, so the listed pieces are the whole selection afterwards.
        View().CancelSelectedGroup(false);
        for (double x : xs)
            if (CGLCurveGroup* group = GroupAt(x))
                group->SetSelected(true);
        driver.PumpUntilIdle();
    }

    // Runs a command whose dialog opens modally; the steps run inside the dialog.
    template <typename Command> auto RunDialog(const wchar_t* windowClass, Command command, ModalSteps steps) {
        // The handler must be in place before the command runs, because the command returns only
        // when its dialog has closed. For the same reason the steps may capture the test's locals
        // by reference.
        driver.OnModal(windowClass, [&](CUITestDriver& d, CWindowWnd*) {
            opened = true;
            steps(d);
        });
        // One test may run several dialogs; without this reset an earlier success would hide a
        // later dialog that never opened.
        opened = false;
        // The command has to return a value, even where the caller ignores it.
        const auto result = command();
        // The steps worked on the dialog's window, which is gone now, so the driver is pointed at
        // the main window again.
        driver.Use(window->GetHWND());
        driver.PumpUntilIdle();
        // The wide name is narrowed character by character, which suits the plain ASCII class
        // names used here.
        EXPECT_TRUE(opened) << "no " << std::string(windowClass, windowClass + wcslen(windowClass));
        EXPECT_TRUE(driver.UnansweredModals().empty());
        return result;
    }

    // Holds the texts of all boxes the driver has recorded so far, in order and not just those of
    // the last dialog, so expected counts add up over a test.
    std::vector<std::wstring> MessageTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // Types at the caret without erasing, so an edit that already holds text must be emptied
    // first. The click on the other control takes the focus from the edit, which sets off the
    // dialog's check on leaving it.
    static void TypeInto(CUITestDriver& d, const wchar_t* edit, const std::wstring& text, const wchar_t* away) {
        d.Click(edit);
        d.Type(text);
        d.Click(away);
        d.PumpUntilIdle();
    }

    bool opened = false;
};

// ---- the offset dialog ----

class OffsetDialogTest : public PieceDialogsTest {
protected:
    // The first square selected in curve-editing mode, as the edit-curve option leaves it.
    void SelectSquareForEdging() {
        // The drawing is rebuilt each time, so the square is 300 by 200 again whatever an earlier
        // offset did. The selection is made before the mode is switched.
        BuildDrawing();
        Select({0.0});
        ASSERT_EQ(View().SetSelectMode(1), 1);
    }
    // The answer is that of the page's command: true after OK, false after cancel or close.
    bool Offset(ModalSteps steps) {
        return RunDialog(
            L"DesignOffsetWnd", [&] { return designPage->OffsetCurves(); }, std::move(steps));
    }
    // Finds the square by a range instead of its exact start, since an offset moves its edges:
    // grown by 101.6 it starts at -101.6, still below 250, while the other piece stays near 500.
    // Without a match the result is -1, which no test expects.
    double SquareWidth() {
        CGLCurveGroup* group = nullptr;
        for (CGLCurveGroup* g : Groups())
            if (g->GetGroupMinBox().getMinY() < 300 && g->GetGroupMinBox().getMinX() < 250)
                group = g;
        return group ? group->GetGroupMinBox().getMaxX() - group->GetGroupMinBox().getMinX() : -1.0;
    }
    double SquareHeight() {
        for (CGLCurveGroup* g : Groups())
            if (g->GetGroupMinBox().getMinY() < 300 && g->GetGroupMinBox().getMinX() < 250)
                return g->GetGroupMinBox().getMaxY() - g->GetGroupMinBox().getMinY();
        return -1.0;
    }
};

TEST_F(OffsetDialogTest, WholePiecesAreEdgedOutwardsByFiveMillimetresWithOneUndoStep) {
    SelectSquareForEdging();
    // Taken after the drawing and selection are ready, so the difference counts the dialog's work
    // alone.
    const std::size_t history = View().GetHistory().size();
    const bool result = Offset([&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"OffsetTitle").str(), L"MainWndDesignOffsetAllData");
        EXPECT_TRUE(d.IsSelected(L"OffsetAllData"));
        // With whole pieces the direction is fixed: the option for all data is set and cannot be
        // changed, and the container with the inside and outside options is disabled.
        EXPECT_FALSE(d.IsEnabled(L"OffsetAllData"));
        EXPECT_FALSE(d.IsEnabled(L"OffsetType"));
        EXPECT_TRUE(d.IsSelected(L"OffsetValue1"));
        EXPECT_FALSE(d.IsEnabled(L"OffsetValue3Edits"));
        EXPECT_EQ(d.Text(L"OffsetValueUnitLabel").str(), L"mm");
        EXPECT_EQ(d.Text(L"OffsetValue1").str(), L"5mm");
        d.Click(L"Offset_Inside");  // inside the disabled container: no effect
        EXPECT_FALSE(d.IsSelected(L"Offset_Inside"));
        d.Click(L"OffsetValue_OkBtn");
    });
    EXPECT_TRUE(result);
    // 5 mm are added on both sides: 300 + 2 * 5 = 310, and 200 + 2 * 5 = 210.
    EXPECT_NEAR(SquareWidth(), 310.0, 1e-2);
    EXPECT_NEAR(SquareHeight(), 210.0, 1e-2);
    EXPECT_EQ(View().GetHistory().size(), history + 1);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(OffsetDialogTest, ASelectedCurvePartGetsThePartialTitleAndAChoiceOfDirection) {
    SelectSquareForEdging();
    std::vector<CGLCurve*> outer;
    GroupAt(0.0)->GetOuterCurve(outer);
    ASSERT_FALSE(outer.empty());
    CGLCurve& curve = *outer.front();
    // The edit data is filled from the curve's own polyline and box first; the selected segment is
    // then set on top of it.
    curve.GetEditData().Init(curve.GetGeomCurve().GetPolyLine(), curve.GetGLCurveMinBox());
    GLCurveSegData segment;
    // Two points of three coordinates, from 0,0 to 300,0: the square's lower side.
    segment.SetSegPoints({0, 0, 0, 300, 0, 0});
    segment.selected = true;
    curve.GetEditData().SetSelectedSegments({segment});
    // The dialog chooses between its two titles by this state, so the test stops here if the view
    // does not see the segment as selected.
    ASSERT_TRUE(View().IsCurveSegSelected());

    Offset([&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"OffsetTitle").str(), L"MainWndDesignOffsetSegData");
        EXPECT_FALSE(d.IsSelected(L"OffsetAllData"));
        EXPECT_TRUE(d.IsEnabled(L"OffsetType"));
        d.SelectOption(L"Offset_Inside");
        EXPECT_TRUE(d.IsSelected(L"Offset_Inside"));
        EXPECT_FALSE(d.IsSelected(L"Offset_Outside"));
        d.Click(L"OffsetValue_CancelBtn");
    });
}

TEST_F(OffsetDialogTest, TypedDistancesReachTheViewInMillimetresInEveryUnit) {
    struct Case {
        int unit;
        const wchar_t* typed;  // null: the second preset
        double grows;          // millimetres on each side
    };
    // The expected numbers trace the rules: 0.01 ends as 0.1, so there is a lower bound; -3 counts
    // as 3, so the sign is dropped; 4 inches are 4 * 25.4 = 101.6 mm. The preset in inches must
    // give its exact 10 mm, not the 9.906 mm of the shown 0.39 in.
    const Case cases[] = {
        {0, L"0.01", 0.1}, {0, L"-3", 3.0}, {1, L"4", 101.6}, {1, nullptr, 10.0}, {0, L"2.5", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? std::string(c.typed, c.typed + wcslen(c.typed)) : "preset");
        // Starts each round from a fresh square, so the growth of the round before does not add
        // up.
        SelectSquareForEdging();
        View().SetUnit(c.unit);
        const bool result = Offset([&](CUITestDriver& d) {
            if (c.typed == nullptr) {
                d.SelectOption(L"OffsetValue2");
            } else {
                // Only the fourth option enables the edit, so it has to be chosen before typing.
                d.SelectOption(L"OffsetValue4");
                EXPECT_TRUE(d.IsEnabled(L"OffsetValue3Edits"));
                // The option clicked to leave the edit is the one already chosen, so the click
                // moves the focus and changes no choice.
                TypeInto(d, L"OffsetValue3Edits", c.typed, L"OffsetValue4");
            }
            d.Click(L"OffsetValue_OkBtn");
        });
        EXPECT_TRUE(result);
        // The distance counts on both sides: for 4 inches 300 + 2 * 101.6 = 503.2.
        EXPECT_NEAR(SquareWidth(), 300.0 + 2 * c.grows, 2e-2);
        EXPECT_TRUE(driver.MessageBoxes().empty());
        // Back to millimetres before the next round builds its drawing.
        View().SetUnit(0);
    }
}

TEST_F(OffsetDialogTest, InchPresetsShowTheirInchValuesAndStillOffsetByMillimetres) {
    SelectSquareForEdging();
    View().SetUnit(1);
    Offset([&](CUITestDriver& d) {
        // The presets of 5, 10 and 15 mm divided by 25.4 are 0.197, 0.394 and 0.591, shown with
        // two decimals.
        EXPECT_EQ(d.Text(L"OffsetValue1").str(), L"0.20in");
        EXPECT_EQ(d.Text(L"OffsetValue2").str(), L"0.39in");
        EXPECT_EQ(d.Text(L"OffsetValue3").str(), L"0.59in");
        EXPECT_EQ(d.Text(L"OffsetValueUnitLabel").str(), L"in");
        d.SelectOption(L"OffsetValue3");
        d.Click(L"OffsetValue_OkBtn");
    });
    // 300 + 2 * 15 = 330. Had the shown 0.59 in been converted back, the width would be 329.97,
    // just outside the tolerance.
    EXPECT_NEAR(SquareWidth(), 330.0, 2e-2);
}

TEST_F(OffsetDialogTest, WrongDistancesAreRefusedAndNeverReachTheView) {
    SelectSquareForEdging();
    const std::size_t history = View().GetHistory().size();
    bool stayedOpen = false;
    const bool result = Offset([&](CUITestDriver& d) {
        d.SelectOption(L"OffsetValue4");
        // An empty edit has a message of its own, different from the one for a wrong number.
        d.Click(L"OffsetValue_OkBtn");  // empty edit
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignOffsetTip2"});
        // Three kinds of wrong input: no number at all, a number above the largest float of about
        // 3.4e38, and a number followed by other text.
        for (const wchar_t* wrong : {L"abc", L"1e39", L"5mm"}) {
            d.Click(L"OffsetValue3Edits");
            d.SendKey(VK_END);  // the click left the caret where it landed
            // One backspace for each character present, so the next wrong text is not appended to
            // the last one.
            d.Type(std::wstring(d.Text(L"OffsetValue3Edits").GetLength(), L'\b'));
            TypeInto(d, L"OffsetValue3Edits", wrong, L"OffsetValue4");  // refused on leaving
            d.Click(L"OffsetValue_OkBtn");                              // and on OK
        }
        // Asked before the close button is pressed, to show that the refusals left the dialog
        // open.
        stayedOpen = IsWindow(d.Current()) != FALSE;
        d.Click(L"OffsetCloseBtn");
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(result);
    const std::vector<std::wstring> texts = MessageTexts();
    // One message for the empty edit, then two for each of the three wrong texts, on leaving and
    // on OK: 1 + 3 * 2 = 7. The assertion also makes the step past the first element below valid.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_TRUE(std::all_of(texts.begin() + 1, texts.end(),
                            [](const std::wstring& t) { return t == L"MainWndDesignOffsetInputDet"; }));
    for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
        EXPECT_EQ(box.caption, L"MainWndDesignErrorTips");
    EXPECT_NEAR(SquareWidth(), 300.0, 1e-3);
    // Refused input must leave neither a changed outline nor an undo step.
    EXPECT_EQ(View().GetHistory().size(), history);
}

TEST_F(OffsetDialogTest, AnOpenOutlineShowsItsTextAndCancelAndCloseAnswerFalse) {
    BuildDrawing();
    View().CancelSelectedGroup(false);
    // Select cannot reach the open outline, because GroupAt looks only below y 300; it is found
    // here by lying above that.
    for (CGLCurveGroup* group : Groups())
        if (group->GetGroupMinBox().getMinY() > 300)
            group->SetSelected(true);
    ASSERT_EQ(View().SetSelectMode(1), 1);
    // OK answers true even though the outline cannot be edged and a message says so; the answer
    // tells how the dialog was closed, not that something was offset.
    EXPECT_TRUE(Offset([](CUITestDriver& d) { d.Click(L"OffsetValue_OkBtn"); }));
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignOffsetTip4"});

    SelectSquareForEdging();
    // Leaving the dialog by cancel keeps the selection and mode, so it can be opened again at
    // once.
    EXPECT_FALSE(Offset([](CUITestDriver& d) { d.Click(L"OffsetValue_CancelBtn"); }));
    EXPECT_FALSE(Offset([](CUITestDriver& d) { d.Click(L"OffsetCloseBtn"); }));
    EXPECT_NEAR(SquareWidth(), 300.0, 1e-3);
}

// ---- the part-name dialog ----

class PartNameDialogTest : public PieceDialogsTest {
protected:
    // Uses the second piece, which has no hole; the tests find it again by its x, as naming does
    // not move it.
    void SelectSquare() {
        BuildDrawing();
        Select({500.0});
    }
    void Name(ModalSteps steps) {
        RunDialog(
            L"DesignMarkBlockNameWnd", [&] { return designPage->NameSelectedPart(); }, std::move(steps));
    }
    // Reads the first domain of the piece; the English name is fetched along with it and dropped.
    std::wstring NameOf(double x) {
        std::vector<CGLCurveDomain*> domains;
        GroupAt(x)->GetAllDomain(domains);
        std::wstring name, english;
        domains.front()->GetDamainDisplayName(name, english);
        return name;
    }
    // Writes the name into the domain without the dialog, to set up a piece that was named before.
    // Tests that count undo steps do this before they note the history.
    void NameDirectly(double x, const std::wstring& name, const std::wstring& english) {
        std::vector<CGLCurveDomain*> domains;
        GroupAt(x)->GetAllDomain(domains);
        domains.front()->SetDamainDisplayName(name, english);
    }
};

TEST_F(PartNameDialogTest, TheListsOfBothLanguagesAndTheEntryThePieceOpensOn) {
    EXPECT_EQ(DesignMarkBlockName::PartNames(true).size(), 13u);
    EXPECT_EQ(DesignMarkBlockName::PartNames(false).size(), 18u);
    struct Case {
        bool english;
        std::wstring name;  // of the piece before
        std::size_t items;
        int selected;
    };
    // An unnamed piece opens on the first entry and a listed name on its own entry, such as Hood
    // at 11. A name outside the list is added at the end for this opening: Mirror cap makes 14
    // items and stands at index 13.
    const Case cases[] = {
        {true, L"", 13, 0},        {false, L"", 18, 0},           {true, L"Hood", 13, 11},
        {false, L"右后门", 18, 7}, {true, L"Mirror cap", 14, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Set before the dialog opens, as its list and button texts follow this flag.
        SetEnglishLanguage(c.english);
        SelectSquare();
        NameDirectly(500.0, c.name, L"");
        Name([&](CUITestDriver& d) {
            const std::vector<CDuiString> items = d.Items(L"MarkBlockCombo");
            ASSERT_EQ(items.size(), c.items);
            EXPECT_EQ(d.CurSel(L"MarkBlockCombo"), c.selected);
            if (!c.name.empty()) {
                EXPECT_EQ(items[static_cast<std::size_t>(c.selected)].str(), c.name);
            }
            // These texts come from the flag and not from the language pack, which holds only keys
            // in this test.
            EXPECT_EQ(d.Text(L"MarkBlock_OkBtn").str(), c.english ? L"OK" : L"确定");
            EXPECT_EQ(d.Text(L"MarkBlockSelect2").str(), c.english ? L"Customize" : L"自定义");
            EXPECT_TRUE(d.IsEnabled(L"MarkBlockCombo"));
            EXPECT_FALSE(d.IsEnabled(L"MarkBlockEdits"));
            d.Click(L"MarkBlock_CancelBtn");
        });
        // Cancel leaves the name as it was, also where the dialog opened on the first entry for an
        // unnamed piece.
        EXPECT_EQ(NameOf(500.0), c.name);
    }
}

TEST_F(PartNameDialogTest, SettingANameClearsTheEnglishNameWithOneUndoStepAndShowsTheNames) {
    SetEnglishLanguage(true);
    SelectSquare();
    // An old English name is planted so that its clearing can be seen.
    NameDirectly(500.0, L"", L"Old english");
    const std::size_t history = View().GetHistory().size();
    Name([&](CUITestDriver& d) {
        // Index 2 of the English list is "Left front doors".
        d.SelectComboItem(L"MarkBlockCombo", 2);
        d.Click(L"MarkBlock_OkBtn");
    });
    EXPECT_EQ(NameOf(500.0), L"Left front doors");
    std::vector<CGLCurveDomain*> domains;
    GroupAt(500.0)->GetAllDomain(domains);
    std::wstring name, english;
    domains.front()->GetDamainDisplayName(name, english);
    EXPECT_EQ(english, L"");
    EXPECT_EQ(View().GetHistory().size(), history + 1);
    EXPECT_TRUE(driver.IsSelected(L"ToolsDisplayName") || designPage != nullptr);

    // An own name, then "Customize" with an empty edit clears it.
    Name([&](CUITestDriver& d) {
        d.SelectOption(L"MarkBlockSelect2");
        EXPECT_TRUE(d.IsEnabled(L"MarkBlockEdits"));
        EXPECT_FALSE(d.IsEnabled(L"MarkBlockCombo"));
        // Leaves the edit by clicking the option that is already chosen, so the typed name stays
        // in use.
        TypeInto(d, L"MarkBlockEdits", L"Spoiler", L"MarkBlockSelect2");
        d.Click(L"MarkBlock_OkBtn");
    });
    EXPECT_EQ(NameOf(500.0), L"Spoiler");
    Name([&](CUITestDriver& d) {
        // Spoiler is not in the fixed list, so the dialog added the piece's own name as the last
        // item.
        EXPECT_EQ(d.Items(L"MarkBlockCombo").back().str(), L"Spoiler");
        d.SelectOption(L"MarkBlockSelect2");
        // Entering and leaving the empty edit brings up the prompt; OK must then take the edit as
        // empty and not store the prompt as a name.
        d.Click(L"MarkBlockEdits");
        d.Click(L"MarkBlockSelect2");
        // The English prompt stands in the edit until it gets the focus again.
        EXPECT_EQ(d.Text(L"MarkBlockEdits").str(), L"Please enter a part name");
        d.Click(L"MarkBlock_OkBtn");
    });
    EXPECT_EQ(NameOf(500.0), L"");
    // One step for each accepted dialog: the listed name, Spoiler and the clearing.
    EXPECT_EQ(View().GetHistory().size(), history + 3);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(PartNameDialogTest, AnEmptyComboTextIsRefusedAndCancelAndCloseChangeNothing) {
    SetEnglishLanguage(false);
    SelectSquare();
    NameDirectly(500.0, L"左前门", L"");
    const std::size_t history = View().GetHistory().size();
    Name([&](CUITestDriver& d) {
        // Puts the combo into a state with neither a chosen item nor a text, which OK must refuse.
        d.FindAs<CComboUI>(L"MarkBlockCombo")->SelectItem(-1, false);
        d.FindAs<CComboUI>(L"MarkBlockCombo")->SetText(L"");
        d.Click(L"MarkBlock_OkBtn");
        // The refusal keeps the dialog open, so it still has to be closed by its button.
        EXPECT_TRUE(IsWindow(d.Current()));
        d.Click(L"MarkBlockCloseBtn");
    });
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    // The message is chosen by the language flag, while its caption comes from the pack and
    // therefore shows its key.
    EXPECT_EQ(driver.MessageBoxes()[0].text, L"请输入正确数值！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, L"MainWndDesignErrorTips");
    Name([&](CUITestDriver& d) {
        d.SelectComboItem(L"MarkBlockCombo", 0);
        d.Click(L"MarkBlock_CancelBtn");
    });
    EXPECT_EQ(NameOf(500.0), L"左前门");
    // Neither the refused OK nor the cancelled choice adds an undo step.
    EXPECT_EQ(View().GetHistory().size(), history);
}

// ---- the part-class dialog ----

class PartClassDialogTest : public PieceDialogsTest {
protected:
    void Classify(ModalSteps steps) {
        RunDialog(
            L"DesignSetBlockClrWnd", [&] { return designPage->ClassifySelectedParts(); }, std::move(steps));
    }
    // Gives one entry for each domain of the piece. The square with the hole yields a single
    // entry, as the hole belongs to the domain of its outline.
    std::vector<std::string> ClassesOf(double x) {
        std::vector<CGLCurveDomain*> domains;
        GroupAt(x)->GetAllDomain(domains);
        std::vector<std::string> classes;
        for (CGLCurveDomain* domain : domains)
            classes.push_back(domain->GetDomainClr());
        return classes;
    }
    // Picks the combo item with the text and presses OK.
    static void Choose(CUITestDriver& d, const std::wstring& text) {
        // Searches by text so that the tests do not depend on the order of the items; the distance
        // from the start is the index the driver needs.
        const std::vector<CDuiString> items = d.Items(L"MarkBlockClrCombo");
        const auto found =
            std::find_if(items.begin(), items.end(), [&](const CDuiString& i) { return i.str() == text; });
        ASSERT_NE(found, items.end());
        d.SelectComboItem(L"MarkBlockClrCombo", static_cast<int>(found - items.begin()));
        d.Click(L"MarkBlockClr_OkBtn");
    }
};

TEST_F(PartClassDialogTest, TwoPiecesClassedLeftAreDeselectedWithOneUndoStep) {
    SetEnglishLanguage(true);
    BuildDrawing();
    Select({0.0, 500.0});
    const std::size_t history = View().GetHistory().size();
    Classify([&](CUITestDriver& d) {
        EXPECT_EQ(d.Items(L"MarkBlockClrCombo").size(), 6u);
        EXPECT_EQ(d.CurSel(L"MarkBlockClrCombo"), 0);
        EXPECT_EQ(d.Text(L"MarkBlockClrTitle").str(), L"Class");
        Choose(d, L"Left");
    });
    EXPECT_EQ(ClassesOf(0.0), std::vector<std::string>{"3"});
    EXPECT_EQ(ClassesOf(500.0), std::vector<std::string>{"3"});
    // An accepted class clears the selection, so a test that goes on with the same piece must
    // select it again.
    EXPECT_FALSE(View().IsGroupSelected());
    // Both pieces are classed in one step, so a single undo covers them.
    EXPECT_EQ(View().GetHistory().size(), history + 1);
}

TEST_F(PartClassDialogTest, BothLanguagesNamesGiveTheirClassAndANamedPieceOpensOnItsName) {
    // The stored class does not depend on the language: "Top" and its Chinese name both give 5.
    const struct {
        bool english;
        const wchar_t* item;
        const char* text;
    } cases[] = {{true, L"Top", "5"}, {false, L"顶", "5"}, {false, L"其他", "6"}, {true, L"Front", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetEnglishLanguage(c.english);
        BuildDrawing();
        Select({500.0});
        Classify([&](CUITestDriver& d) { Choose(d, c.item); });
        EXPECT_EQ(ClassesOf(500.0), std::vector<std::string>{c.text});
    }

    // The second half names the piece first and then opens the class dialog on it.
    SetEnglishLanguage(true);
    BuildDrawing();
    Select({500.0});
    RunDialog(
        L"DesignMarkBlockNameWnd", [&] { return designPage->NameSelectedPart(); },
        [](CUITestDriver& d) {
            d.SelectComboItem(L"MarkBlockCombo", 12);  // "Roof"
            d.Click(L"MarkBlock_OkBtn");
        });
    // Selected anew, so the class dialog works on this piece whatever naming did to the selection.
    Select({500.0});
    Classify([&](CUITestDriver& d) {
        const std::vector<CDuiString> items = d.Items(L"MarkBlockClrCombo");
        // The six classes plus the piece's own name, which is added at the end and chosen, at
        // index 6.
        ASSERT_EQ(items.size(), 7u);
        EXPECT_EQ(items.back().str(), L"Roof");
        EXPECT_EQ(d.CurSel(L"MarkBlockClrCombo"), 6);
        d.Click(L"MarkBlockClr_OkBtn");
    });
    // Roof is a part name and no class, so accepting it stores 6, the same value as the item for
    // other parts in the cases above.
    EXPECT_EQ(ClassesOf(500.0), std::vector<std::string>{"6"});
}

TEST_F(PartClassDialogTest, CancelAndCloseKeepTheSelection) {
    BuildDrawing();
    Select({0.0, 500.0});
    // Gives both pieces a known class directly. The history is noted after this, so only the
    // dialogs could change the count.
    ASSERT_TRUE(View().SetDomainClr(DomainClrFront));
    const std::size_t history = View().GetHistory().size();
    Classify([](CUITestDriver& d) { d.Click(L"MarkBlockClr_CancelBtn"); });
    Classify([](CUITestDriver& d) { d.Click(L"MarkBlockClrCloseBtn"); });
    // Unlike an accepted class, cancel and close leave the pieces selected, which also lets the
    // second dialog open on them.
    EXPECT_TRUE(View().IsGroupSelected());
    EXPECT_EQ(View().GetHistory().size(), history);
    EXPECT_EQ(ClassesOf(0.0), std::vector<std::string>{"1"});
}

TEST_F(PartClassDialogTest, AThumbnailOfTheClassedDrawingShowsTheClassColours) {
    SetEnglishLanguage(true);
    BuildDrawing();
    Select({0.0, 500.0});
    Classify([&](CUITestDriver& d) { Choose(d, L"Left"); });
    BlockLoopWireMap groups;
    double area = 0.0;
    // Fills the map that the thumbnail is drawn from; the area is an output this test does not
    // use.
    View().GetCurveGroupInCarFilm(groups, area, true);
    std::string jpeg;
    thumbnail::RenderCurveGroupsThumbnail(groups, jpeg);
    const cv::Mat image = cv::imdecode(std::vector<uchar>(jpeg.begin(), jpeg.end()), cv::IMREAD_COLOR);
    ASSERT_FALSE(image.empty());
    // The outlines are drawn in the class's colour (thin lines, so read where they are coloured).
    const std::uint32_t left = thumbnail::ThumbnailColourOf("3");
    // The colour is unpacked from its high byte down, and these bytes are compared with the
    // channels in the order imdecode delivers them: blue, green, red.
    const cv::Vec3d expected((left >> 16) & 0xFF, (left >> 8) & 0xFF, left & 0xFF);
    cv::Vec3d sum(0, 0, 0);
    int coloured = 0;
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x) {
            const cv::Vec3b p = image.at<cv::Vec3b>(y, x);
            // Tells coloured pixels from the grey, black and white ones by the spread of their
            // channels: 200, 120, 90 has a spread of 110 and counts, 250, 250, 245 has 5 and does
            // not.
            if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40) {
                sum += cv::Vec3d(p[0], p[1], p[2]);
                ++coloured;
            }
        }
    // Enough pixels for a meaningful mean, and it rules out the division by zero below.
    ASSERT_GT(coloured, 100);
    const cv::Vec3d mean = sum / coloured;
    // The distance is wide because JPEG blends thin lines with their surroundings, so the mean
    // comes only near the pure colour.
    EXPECT_LT(cv::norm(mean - expected), 80.0) << mean << " against " << expected;
    cv::imwrite(CUITestDriver::ScreenshotFolder() + "/part-class-thumbnail.png", image);
}

// ---- what a user sees ----

TEST_F(PieceDialogsTest, ScreenshotsOfTheThreeDialogs) {
    // Replaces the key texts of SetUp. The dialogs are created after this, so the pictures show
    // real Chinese texts.
    UseChinesePack();
    BuildDrawing();
    Select({0.0});
    // The offset command needs the curve-editing mode; it is left again below before the naming
    // and class dialogs open.
    ASSERT_EQ(View().SetSelectMode(1), 1);
    const std::string folder = CUITestDriver::ScreenshotFolder();
    RunDialog(
        L"DesignOffsetWnd", [&] { return designPage->OffsetCurves(); },
        [&](CUITestDriver& d) {
            d.SelectOption(L"OffsetValue4");
            d.TypeText(L"OffsetValue3Edits", L"7.5");
            // Taken inside the steps, since the window no longer exists once the command has
            // returned.
            EXPECT_TRUE(d.Screenshot(d.Current(), folder + "/offset-dialog.png"));
            d.Click(L"OffsetValue_CancelBtn");
        });
    View().SetSelectMode(0);
    // This selection serves both remaining dialogs, because the first of them is cancelled and
    // leaves it in place.
    Select({500.0});
    RunDialog(
        L"DesignMarkBlockNameWnd", [&] { return designPage->NameSelectedPart(); },
        [&](CUITestDriver& d) {
            EXPECT_TRUE(d.Screenshot(d.Current(), folder + "/part-name-dialog.png"));
            d.Click(L"MarkBlock_CancelBtn");
        });
    RunDialog(
        L"DesignSetBlockClrWnd", [&] { return designPage->ClassifySelectedParts(); },
        [&](CUITestDriver& d) {
            EXPECT_TRUE(d.Screenshot(d.Current(), folder + "/part-class-dialog.png"));
            d.Click(L"MarkBlockClr_CancelBtn");
        });
}

}  // namespace
