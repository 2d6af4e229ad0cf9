// The film-size and move-step dialogs, each opened by its command of the design platform on
// the main window's real design view, and driven through the test driver.
#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "app/FilmSizePresets.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"
#include "ui/design/DesignDialogLaunchers.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The same idea as in the settings window's tests: each key stands for its own text, so prompts
// and messages are recognised by key.
const TipsLanguageMap& UnitKeyTexts() {
    static const TipsLanguageMap texts = [] {
        TipsLanguageMap map;
        for (const wchar_t* key :
             {L"MainWndCloseTips", L"MainWndFilmSettingSelectCanvasSize", L"MainWndFilmSettingInputCanvasSize",
              L"MainWndFilmSettingSelect", L"MainWndFilmSettingCustomize", L"MainWndFilmSettingFilmSetting",
              L"MainWndCarDataNestCorrectValue", L"MainWndDesignErrorTips", L"MainWndDesignOk", L"MainWndDesignCancel",
              L"CSM_THETIPS", L"MainWndDesignTheTips", L"MainWndDesignIN", L"MainWndDesignM",
              L"MainWndDesignTransStepLabel", L"MainWndMoveStepStepValue", L"MainWndMoveStepInputStepValue",
              L"MainWndDesignOffsetInputDet"})
            map[key] = key;
        return map;
    }();
    return texts;
}

using ModalSteps = std::function<void(CUITestDriver&)>;

class UnitDialogsTest : public MainWindowFixture {
protected:
    // The design view outlives a test, so drawings left in it are cleared first. The dialogs are
    // opened by commands of the design page, which is why that page is selected here.
    void SetUp() override {
        MainWindowFixture::SetUp();
        GetDesignView().ClearScreen();
        UseLanguage(L"Keys", UnitKeyTexts(), true);
        OpenMainWindow();
        SetWindowPos(window->GetHWND(), nullptr, 0, 0, 1920, 1000, SWP_NOMOVE | SWP_NOZORDER);
        driver.SelectOption(L"DesignPlatform");
        View().SetLockPicture(true);
    }
    void TearDown() override {
        // The unit goes back first, because the view reads the film's numbers in its current unit.
        View().SetUnit(0);
        View().SetCarFilmSize(1520, 15000);
        View().SetTransStep(5.0);
        View().InitModelOperation(false, true);
        View().ClearScreen();
        GetAppGlobalData().appSettings.SetUserUnit(0);
        GetAppGlobalData().appSettings.SetFilmSize("1520*15000");
        MainWindowFixture::TearDown();
    }

    CGLDrawView& View() { return GetDesignView(); }
    AppSettings& Settings() { return GetAppGlobalData().appSettings; }

    // The display unit of the settings and of the view.
    void UseUnit(int unit) {
        Settings().SetUserUnit(unit);
        View().SetUnit(unit);
    }

    // Runs a command whose dialog opens modally; the steps run inside the dialog.
    template <typename Command> auto RunDialog(const wchar_t* windowClass, Command command, ModalSteps steps) {
        bool opened = false;
        // Registered before the command runs, since the command returns only after the dialog has
        // closed. The steps must therefore close the dialog themselves.
        driver.OnModal(windowClass, [&](CUITestDriver& d, CWindowWnd*) {
            opened = true;
            steps(d);
        });
        // Kept in a variable so that the driver can return to the main window and the queue can
        // settle before the caller sees the result.
        const auto result = command();
        driver.Use(window->GetHWND());
        driver.PumpUntilIdle();
        // Copies the wide class name character by character, which is enough because the names
        // used are plain ASCII.
        EXPECT_TRUE(opened) << "no " << std::string(windowClass, windowClass + wcslen(windowClass));
        EXPECT_TRUE(driver.UnansweredModals().empty());
        return result;
    }

    // Goes through the page's own command, so storing the size and handing it to the view are
    // tested as well. The result is true when a size was taken and false after Cancel or close.
    bool FilmDialog(ModalSteps steps) {
        return RunDialog(
            L"DesignFilmSettingWnd", [&] { return designPage->OpenCanvasSetting(); }, std::move(steps));
    }
    void StepDialog(ModalSteps steps) {
        RunDialog(
            L"DesignMoveStepWnd", [&] { return designPage->SetMoveStep(); }, std::move(steps));
    }

    // The film in millimetres.
    std::pair<double, double> FilmMillimetres() {
        double width = 0, length = 0;
        View().GetCarFilmSize(width, length);
        const double scale = View().GetUnitScale();
        return {width / scale, length / scale};
    }

    // The texts of all messages so far in the test, so the counts grow from one dialog to the
    // next.
    std::vector<std::wstring> MessageTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // Empties the edit and types the text, then moves the focus away.
    static void Retype(CUITestDriver& d, const wchar_t* edit, const std::wstring& text, const wchar_t* away) {
        d.Click(edit);
        d.SendKey(VK_END);  // the click left the caret where it landed
        d.Type(std::wstring(d.Text(edit).GetLength(), L'\b'));
        d.Type(text);
        d.Click(away);
        d.PumpUntilIdle();
    }
};

// ---- the film-size dialog ----

using FilmSizeDialogTest = UnitDialogsTest;

// The dialog has two modes. A stored size found in the preset list of the current unit selects
// that item; any other size selects the own-size option and fills the edit. The control of the
// mode not in use is disabled.
TEST_F(FilmSizeDialogTest, OpensOnTheStoredSizeInTheListOfItsUnit) {
    struct Case {
        int unit;
        const char* stored;
        int selected;  // -1: an own size
    };
    // 1220 mm are 48.03 inches, so both texts select item 4 in the list of their own unit. An
    // empty text selects the first item.
    const Case cases[] = {
        {0, "1220*15000", 4}, {1, "48.03*590.55", 4}, {0, "", 0},
        {0, "1000*2000", -1}, {1, "1220*15000", -1},  // a millimetre preset is no inch preset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UseUnit(c.unit);
        Settings().SetFilmSize(c.stored);
        const bool result = FilmDialog([&](CUITestDriver& d) {
            const std::vector<CDuiString> items = d.Items(L"FilmSettingCombo");
            ASSERT_EQ(items.size(), FilmSizePresets.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                EXPECT_EQ(UnicodeToUtf8(items[i].str()), FilmSizePresetText(FilmSizePresets[i], c.unit));
            const wchar_t* unitText = c.unit == 0 ? L"mm" : L"in";
            EXPECT_EQ(d.Text(L"FilmSettingUnitCombo").str(), unitText);
            EXPECT_EQ(d.Text(L"FilmSettingUnitEdits").str(), unitText);
            EXPECT_EQ(d.CurSel(L"FilmSettingCombo"), c.selected);
            const bool own = c.selected < 0;
            EXPECT_EQ(d.IsSelected(L"FilmSettingSelect2"), own);
            EXPECT_EQ(d.IsSelected(L"FilmSettingSelect1"), !own);
            EXPECT_EQ(d.IsEnabled(L"FilmSettingEdits"), own);
            EXPECT_EQ(d.IsEnabled(L"FilmSettingCombo"), !own);
            // In preset mode the disabled edit carries its prompt as ordinary text.
            EXPECT_EQ(d.Text(L"FilmSettingEdits").str(),
                      own ? AnsiToUnicode(c.stored) : L"MainWndFilmSettingInputCanvasSize");
            if (own) {
                EXPECT_EQ(d.Text(L"FilmSettingCombo").str(), L"MainWndFilmSettingSelectCanvasSize");
            }
            d.Click(L"FilmSetting_CancelBtn");
        });
        EXPECT_FALSE(result);
        // Cancel must not even replace the empty text with the preset that was shown for it.
        EXPECT_EQ(Settings().GetFilmSizeText(), c.stored);
    }
}

TEST_F(FilmSizeDialogTest, APickedPresetIsStoredAndGivenToTheView) {
    Settings().SetFilmSize("1220*15000");
    EXPECT_TRUE(FilmDialog([](CUITestDriver& d) {
        // Item 2 is 1490*15000, while the dialog opened on item 4, so the expected size can come
        // only from this pick.
        d.SelectComboItem(L"FilmSettingCombo", 2);
        d.Click(L"FilmSetting_OkBtn");
    }));
    EXPECT_EQ(Settings().GetFilmSizeText(), "1490*15000");
    EXPECT_NEAR(FilmMillimetres().first, 1490.0, 1e-6);
    EXPECT_NEAR(FilmMillimetres().second, 15000.0, 1e-6);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

// OK either takes the typed size completely or refuses it with one message, leaving the setting
// and the view unchanged and the dialog open.
TEST_F(FilmSizeDialogTest, TypedSizesAreCheckedBeforeAnythingIsStored) {
    struct Case {
        const wchar_t* typed;
        double width, length;  // 0: refused
    };
    // The text must be two positive numbers around a single asterisk, with nothing missing or left
    // over; nan doesn't pass as a number. There is also an upper limit: 99999999 is taken and 1e8
    // is refused.
    const Case cases[] = {
        {L"1520x15000", 0, 0},
        {L"1520*", 0, 0},
        {L"*15000", 0, 0},
        {L"0*15000", 0, 0},
        {L"-5*100", 0, 0},
        {L"abc*100", 0, 0},
        {L"100*1e8", 0, 0},
        {L"nan*100", 0, 0},
        {L"1*2*3", 0, 0},
        {L"1520*15000.5", 1520, 15000.5},
        {L"99999999*1", 99999999, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeToUtf8(c.typed));
        // Reset in each round, so that a size taken in one case can't pass as the unchanged size
        // of the next.
        Settings().SetFilmSize("1220*15000");
        View().SetCarFilmSize(1220, 15000);
        const std::size_t boxes = driver.MessageBoxes().size();
        bool stayedOpen = false;
        const bool result = FilmDialog([&](CUITestDriver& d) {
            d.SelectOption(L"FilmSettingSelect2");
            EXPECT_TRUE(d.IsEnabled(L"FilmSettingEdits"));
            EXPECT_FALSE(d.IsEnabled(L"FilmSettingCombo"));
            Retype(d, L"FilmSettingEdits", c.typed, L"FilmSettingSelect2");
            d.Click(L"FilmSetting_OkBtn");
            // A refusal leaves the window alive. It must then be closed here, or the modal call
            // would not return.
            stayedOpen = IsWindow(d.Current()) != FALSE;
            if (stayedOpen)
                d.Click(L"FilmSettingCloseBtn");
        });
        const bool taken = c.width > 0;
        EXPECT_EQ(result, taken);
        EXPECT_EQ(stayedOpen, !taken);
        if (taken) {
            // The text is stored as typed and not rewritten, so the .5 of the length survives.
            EXPECT_EQ(Settings().GetFilmSizeText(), UnicodeToAnsi(c.typed));
            EXPECT_NEAR(FilmMillimetres().first, c.width, 1e-6);
            EXPECT_NEAR(FilmMillimetres().second, c.length, 1e-6);
            EXPECT_EQ(driver.MessageBoxes().size(), boxes);
        } else {
            EXPECT_EQ(Settings().GetFilmSizeText(), "1220*15000");
            EXPECT_NEAR(FilmMillimetres().first, 1220.0, 1e-6);
            ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(driver.MessageBoxes().back().text, L"MainWndCarDataNestCorrectValue");
            EXPECT_EQ(driver.MessageBoxes().back().caption, L"MainWndDesignErrorTips");
        }
    }
}

// A library drawing laid from the film's start, and a piece beside the film: a shorter and
// narrower film keeps the drawing's pieces on it, in their place from its lower-left corner,
// and leaves the other piece where it was.
TEST_F(FilmSizeDialogTest, ANewSizeKeepsThePiecesOnTheFilm) {
    ASSERT_TRUE(View().OpenProjectFile(
        std::string(ARDENIX_SOURCE_DIR) + "/tests/support/service-data/sample/files/bmw-x5-full.pdd", false, false));
    std::vector<BlockLoopWire> beside{RectRecord(9000, 0, 9300, 200)};
    View().AddDemain2Model(beside, false);
    // The lower-left corner of the film, found as the smallest x and y of its outline.
    const auto corner = [this] {
        std::vector<Position3D> film;
        View().GetCarFilmPt(film);
        const BoundBox box(film);
        return std::make_pair(box.getMinX(), box.getMinY());
    };
    const auto before = corner();
    // Boxes are kept by group id, so that each piece can be compared with its own earlier place
    // whatever the order of the map.
    std::map<std::string, BoundBox> boxes;
    for (auto& [id, group] : View().GetModel()->GetGroupMap())
        boxes.emplace(id, group.GetGroupMinBox());

    EXPECT_TRUE(FilmDialog([](CUITestDriver& d) {
        d.SelectOption(L"FilmSettingSelect2");
        Retype(d, L"FilmSettingEdits", L"1450*8000", L"FilmSettingSelect2");
        d.Click(L"FilmSetting_OkBtn");
    }));
    const auto after = corner();
    // The film is centred on the origin with its length along x: a film of 1450*8000 starts at
    // -8000/2 = -4000 and -1450/2 = -725.
    EXPECT_NEAR(after.first, -4000.0, 1e-3);
    EXPECT_NEAR(after.second, -725.0, 1e-3);
    for (auto& [id, group] : View().GetModel()->GetGroupMap()) {
        const BoundBox& was = boxes.at(id);
        const BoundBox now = group.GetGroupMinBox();
        // Half the 15000 length is 7500, so a piece that starts beyond it lay off the old film.
        // The extra piece at 9000 is such a one.
        if (was.getMinX() > 7500) {  // the piece off the film stays
            EXPECT_NEAR(now.getMinX(), was.getMinX(), 1e-3);
            continue;
        }
        EXPECT_EQ(group.IsInCarFilmRect(View().getGLDrawFrame()), 1) << id;
        // What stays the same is the distance to the film's corner, not the coordinate. If the
        // corner moves from -7500 to -4000, the pieces on the film move by 3500 with it.
        EXPECT_NEAR(now.getMinX() - after.first, was.getMinX() - before.first, 1e-2) << id;
        EXPECT_NEAR(now.getMinY() - after.second, was.getMinY() - before.second, 1e-2) << id;
    }
    EXPECT_FALSE(View().hasOverlap());
}

// With the unit set to inches, the typed numbers are inches in the settings text and in the view:
// 60*600 is a film of 1524 by 15240 mm.
TEST_F(FilmSizeDialogTest, ASizeTypedInInchesMakesAnInchFilm) {
    UseUnit(1);
    EXPECT_TRUE(FilmDialog([](CUITestDriver& d) {
        d.SelectOption(L"FilmSettingSelect2");
        Retype(d, L"FilmSettingEdits", L"60*600", L"FilmSettingSelect2");
        d.Click(L"FilmSetting_OkBtn");
    }));
    EXPECT_EQ(Settings().GetFilmSizeText(), "60*600");
    double width = 0, length = 0;
    View().GetCarFilmSize(width, length);
    EXPECT_NEAR(width, 60.0, 1e-6);
    EXPECT_NEAR(length, 600.0, 1e-6);
    EXPECT_NEAR(FilmMillimetres().first, 1524.0, 1e-6);
    EXPECT_NEAR(FilmMillimetres().second, 15240.0, 1e-6);
}

TEST_F(FilmSizeDialogTest, AnOwnSizeIsKeptByOkAndThePresetOptionWantsAnItem) {
    Settings().SetFilmSize("1000*2000");
    // Opened on an own size, OK without typing accepts the size already in the edit.
    EXPECT_TRUE(FilmDialog([](CUITestDriver& d) { d.Click(L"FilmSetting_OkBtn"); }));
    EXPECT_EQ(Settings().GetFilmSizeText(), "1000*2000");
    EXPECT_NEAR(FilmMillimetres().first, 1000.0, 1e-6);

    // Because the stored size is no preset, the list has no current item. Switching to the preset
    // option therefore leaves nothing to take, and OK must refuse instead of using some default.
    EXPECT_FALSE(FilmDialog([](CUITestDriver& d) {
        d.SelectOption(L"FilmSettingSelect1");
        EXPECT_TRUE(d.IsEnabled(L"FilmSettingCombo"));
        EXPECT_FALSE(d.IsEnabled(L"FilmSettingEdits"));
        EXPECT_FALSE(d.IsEnabled(L"FilmSettingUnitEdits"));
        d.Click(L"FilmSetting_OkBtn");  // no item picked
        EXPECT_TRUE(IsWindow(d.Current()));
        d.Click(L"FilmSetting_CancelBtn");
    }));
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndCarDataNestCorrectValue"});
    EXPECT_EQ(Settings().GetFilmSizeText(), "1000*2000");

    // An emptied edit is refused and gets its prompt back as placeholder.
    EXPECT_FALSE(FilmDialog([](CUITestDriver& d) {
        Retype(d, L"FilmSettingEdits", L"", L"FilmSettingSelect2");
        // After emptying, the edit's text really is empty and the prompt is only its placeholder,
        // unlike in preset mode, where the prompt is the text itself.
        EXPECT_EQ(d.Text(L"FilmSettingEdits").str(), L"");
        EXPECT_EQ(std::wstring(d.FindAs<CEditUI>(L"FilmSettingEdits")->GetTipValue()),
                  L"MainWndFilmSettingInputCanvasSize");
        d.Click(L"FilmSetting_OkBtn");
        d.Click(L"FilmSettingCloseBtn");
    }));
    // One message from the missing item and one from the empty edit.
    EXPECT_EQ(MessageTexts().size(), 2u);
    EXPECT_EQ(Settings().GetFilmSizeText(), "1000*2000");
}

// Calls the launcher directly to see the dialog's own answer, which the page's command reduces to
// true or false.
TEST_F(FilmSizeDialogTest, TheDialogAnswersOkCancelAndClose) {
    const HWND main = window->GetHWND();
    const struct {
        const wchar_t* button;
        UINT result;
    } cases[] = {{L"FilmSetting_OkBtn", 1u}, {L"FilmSetting_CancelBtn", 0u}, {L"FilmSettingCloseBtn", 16u}};
    for (const auto& c : cases) {
        EXPECT_EQ(RunDialog(
                      L"DesignFilmSettingWnd", [&] { return ShowFilmSettingDialog(0, main); },
                      [&](CUITestDriver& d) { d.Click(c.button); }),
                  c.result);
    }
    EXPECT_EQ(Settings().GetFilmSizeText(), "1520*15000");
}

// ---- the move-step dialog ----

using MoveStepDialogTest = UnitDialogsTest;

// The step is kept in millimetres and converted for display only: 5 mm are 0.1969 inches, shown as
// 0.20.
TEST_F(MoveStepDialogTest, TheStoredStepIsShownInTheDisplayUnit) {
    const struct {
        int unit;
        const wchar_t* shown;
        const wchar_t* unitText;
    } cases[] = {{0, L"5.00", L"mm"}, {1, L"0.20", L"in"}};
    for (const auto& c : cases) {
        UseUnit(0);
        View().SetTransStep(5.0);
        UseUnit(c.unit);
        StepDialog([&](CUITestDriver& d) {
            EXPECT_EQ(d.Text(L"MoveStepEdits").str(), c.shown);
            EXPECT_EQ(d.Text(L"MoveStepUnit").str(), c.unitText);
            EXPECT_EQ(d.Text(L"MoveStepTitle").str(), L"MainWndDesignTransStepLabel");
            d.Click(L"MoveStep_CancelBtn");
        });
        // Exactly 5 again: reading the rounded display back would have given 0.20 * 25.4 = 5.08.
        EXPECT_DOUBLE_EQ(View().GetTransStep(), 5.0);
    }
}

TEST_F(MoveStepDialogTest, WithoutAStepThePromptStandsUntilTheEditIsEntered) {
    // Zero stands for no step and is written straight into the model, since a zero entered through
    // the dialog is ignored.
    View().GetModel()->keyMoveStep = 0.0;
    StepDialog([](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"MoveStepEdits").str(), L"MainWndMoveStepInputStepValue");
        // Entering the edit removes the prompt text; once the focus leaves, the prompt comes back
        // as a placeholder.
        d.Click(L"MoveStepEdits");
        EXPECT_EQ(d.Text(L"MoveStepEdits").str(), L"");
        d.Click(L"MoveStepEditsValue");
        EXPECT_EQ(std::wstring(d.FindAs<CEditUI>(L"MoveStepEdits")->GetTipValue()), L"MainWndMoveStepInputStepValue");
        d.Click(L"MoveStepCloseBtn");
    });
    EXPECT_DOUBLE_EQ(View().GetTransStep(), 0.0);
}

// The sign is dropped and the number converted: -3 mm is stored as 3 and -0.5 inch as 12.7. Zero
// keeps the old 5. The dialog is then opened again to see that the stored step returns in the
// display unit.
TEST_F(MoveStepDialogTest, TypedStepsAreStoredInMillimetres) {
    const struct {
        int unit;
        const wchar_t* typed;
        double millimetres;
        const wchar_t* reopened;
    } cases[] = {
        {0, L"-3", 3.0, L"3.00"}, {1, L"1", 25.4, L"1.00"}, {1, L"-0.5", 12.7, L"0.50"}, {0, L"0", 5.0, L"5.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeToUtf8(c.typed));
        // The step is set while the unit is millimetres, so each case starts from 5 mm before its
        // own unit is chosen.
        UseUnit(0);
        View().SetTransStep(5.0);
        UseUnit(c.unit);
        StepDialog([&](CUITestDriver& d) {
            Retype(d, L"MoveStepEdits", c.typed, L"MoveStepEditsValue");
            d.Click(L"MoveStep_OkBtn");
            // In contrast to a refused step, OK has closed the window here, even for the zero.
            EXPECT_FALSE(IsWindow(d.Current()));
        });
        EXPECT_NEAR(View().GetTransStep(), c.millimetres, 1e-5);
        StepDialog([&](CUITestDriver& d) {
            EXPECT_EQ(d.Text(L"MoveStepEdits").str(), c.reopened);
            d.Click(L"MoveStep_CancelBtn");
        });
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

// A number with text behind it, one beyond a float, no number and an empty edit are all refused.
// The settings window treats an emptied compensation differently and closes with the old value.
TEST_F(MoveStepDialogTest, WrongStepsAreRefusedAndTheDialogStaysOpen) {
    View().SetTransStep(5.0);
    StepDialog([&](CUITestDriver& d) {
        // All four tries run in one dialog, which works only because a refusal leaves it open.
        for (const wchar_t* wrong : {L"2mm", L"1e39", L"abc", L""}) {
            Retype(d, L"MoveStepEdits", wrong, L"MoveStepEditsValue");
            d.Click(L"MoveStep_OkBtn");
            EXPECT_TRUE(IsWindow(d.Current()));
        }
        d.Click(L"MoveStepCloseBtn");
    });
    const std::vector<std::wstring> texts = MessageTexts();
    // One message per try: OK reports the error, and leaving the edit adds none.
    ASSERT_EQ(texts.size(), 4u);
    for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes()) {
        EXPECT_EQ(box.text, L"MainWndDesignOffsetInputDet");
        EXPECT_EQ(box.caption, L"MainWndDesignErrorTips");
    }
    EXPECT_DOUBLE_EQ(View().GetTransStep(), 5.0);
}

// A zero answers 1 like any accepted step, so the caller can't tell from the answer that the old
// 7.0 was kept. The close button answers 16.
TEST_F(MoveStepDialogTest, AZeroStepClosesWithOkAndKeepsTheOldStep) {
    View().SetTransStep(7.0);
    const HWND main = window->GetHWND();
    EXPECT_EQ(RunDialog(
                  L"DesignMoveStepWnd", [&] { return ShowMoveStepDialog(0, main); },
                  [](CUITestDriver& d) {
                      Retype(d, L"MoveStepEdits", L"0", L"MoveStepEditsValue");
                      d.Click(L"MoveStep_OkBtn");
                  }),
              1u);
    EXPECT_DOUBLE_EQ(View().GetTransStep(), 7.0);
    EXPECT_EQ(RunDialog(
                  L"DesignMoveStepWnd", [&] { return ShowMoveStepDialog(0, main); },
                  [](CUITestDriver& d) { d.Click(L"MoveStepCloseBtn"); }),
              16u);
}

// Joins the dialog to its use: half an inch typed here must move the piece by 12.7, because
// drawing coordinates are millimetres whatever the display unit is.
TEST_F(MoveStepDialogTest, AnArrowKeyMovesTheSelectedPieceByTheStoredStep) {
    std::vector<BlockLoopWire> square{RectRecord(0, 0, 100, 100)};
    View().AddDemain2Model(square, false);
    View().UpdateViewRect(true);
    UseUnit(1);
    StepDialog([](CUITestDriver& d) {
        Retype(d, L"MoveStepEdits", L"0.5", L"MoveStepEditsValue");
        d.Click(L"MoveStep_OkBtn");
    });
    // An assertion, because the movement checked below means nothing if the step wasn't stored.
    ASSERT_NEAR(View().GetTransStep(), 12.7, 1e-5);
    View().SelectAllModelSelected();
    // The key goes to the main window, to which StepDialog has returned the driver, and moves the
    // pieces selected just before.
    driver.SendKey(VK_RIGHT);
    driver.PumpUntilIdle();
    std::vector<CGLCurveGroup*> groups = GroupsOf(*View().GetModel());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_NEAR(groups[0]->GetGroupMinBox().getMinX(), 12.7, 1e-3);
    // A right arrow changes x alone.
    EXPECT_NEAR(groups[0]->GetGroupMinBox().getMinY(), 0.0, 1e-3);
}

// ---- what a user sees ----

TEST_F(UnitDialogsTest, ScreenshotsOfTheFilmSizeAndMoveStepDialogs) {
    // Switched before either dialog opens, so that both pictures show the Chinese texts instead of
    // the keys.
    UseChinesePack();
    Settings().SetFilmSize("1220*15000");
    const std::string folder = CUITestDriver::ScreenshotFolder();
    FilmDialog([&](CUITestDriver& d) {
        EXPECT_TRUE(d.Screenshot(d.Current(), folder + "/film-size-dialog.png"));
        d.Click(L"FilmSetting_CancelBtn");
    });
    // A known step, so that the picture shows the same number in each run.
    View().SetTransStep(5.0);
    StepDialog([&](CUITestDriver& d) {
        EXPECT_TRUE(d.Screenshot(d.Current(), folder + "/move-step-dialog.png"));
        d.Click(L"MoveStep_CancelBtn");
    });
}

}  // namespace
