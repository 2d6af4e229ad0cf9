// The settings window, opened by the main window's settings button over the real design view
// and driven through the test driver.
#include "MainWindowFixture.h"

#include "app/MainWndSetting.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Maps each key to its own name, so that a caption or message read from the window can be compared
// with the key itself and the tests don't depend on a translation. The map is built on the first
// call and shared by the later ones.
const TipsLanguageMap& SettingsKeyTexts() {
    static const TipsLanguageMap texts = [] {
        TipsLanguageMap map;
        for (const wchar_t* key : {L"MainWndSystemSetting",
                                   L"MainWndSettingUnit",
                                   L"MainWndSettingThread",
                                   L"MainWndSettingProject",
                                   L"MainWndSettingCOM",
                                   L"MainWndPSettinglotterDetValue",
                                   L"MainWndOpen",
                                   L"MainWndClose",
                                   L"MainWndSettingAutomatic",
                                   L"MainWndSettingManually",
                                   L"MainWndSettingDefault",
                                   L"MainWndSettingMode01",
                                   L"MainWndSettingMode02",
                                   L"MainWndSettingMode03",
                                   L"MainWndSettingEndValue",
                                   L"MainWndDesignOk",
                                   L"MainWndDesignCancel",
                                   L"MainWndSettingUnitTips",
                                   L"MainWndSettingUnitMM",
                                   L"MainWndSettingUnitInch",
                                   L"MainWndSettingDetValue",
                                   L"MainWndDesignEnterOffsetDet",
                                   L"MainWndSettingRightOffset",
                                   L"MainWndDesignErrorTips"})
            map[key] = key;
        return map;
    }();
    return texts;
}

using ModalSteps = std::function<void(CUITestDriver&)>;

class SettingsWindowTest : public MainWindowFixture {
protected:
    // The settings and the design view belong to the whole process, so a copy of the settings is
    // taken before a test changes them. The key texts are installed before the main window opens,
    // so that it opens with them.
    void SetUp() override {
        MainWindowFixture::SetUp();
        saved = Settings();
        UseLanguage(L"Keys", SettingsKeyTexts(), true);
        OpenMainWindow();
        // SWP_NOMOVE makes the two zeros meaningless; just the size changes.
        SetWindowPos(window->GetHWND(), nullptr, 0, 0, 1920, 1000, SWP_NOMOVE | SWP_NOZORDER);
        driver.PumpUntilIdle();
        // A known starting text; the cancel test expects to find exactly this size untouched.
        Settings().SetFilmSize("1520*15000");
    }
    // Puts back what outlives a test. The view's unit is reset before its film, because the view
    // takes the film's numbers in its current unit: 1520 and 15000 are millimetres only once the
    // unit is 0 again.
    void TearDown() override {
        Settings() = saved;
        View().SetUnit(0);
        View().SetCarFilmSize(1520, 15000);
        MainWindowFixture::TearDown();
    }

    CGLDrawView& View() { return GetDesignView(); }
    static AppSettings& Settings() { return GetAppGlobalData().appSettings; }

    // Clicks the settings button; the steps run inside the settings window.
    void OpenSettings(ModalSteps steps) {
        // Stays false if the window doesn't appear. The expectations inside the steps would then
        // be skipped silently, so the flag is checked at the end.
        bool opened = false;
        // The handler has to be registered before the click, since the click returns only after
        // the modal window has closed. For the same reason the lambda may hold the local flag and
        // the steps by reference. The steps themselves must click a button that closes the window.
        driver.OnModal(L"MainWndSettingWnd", [&](CUITestDriver& d, CWindowWnd*) {
            opened = true;
            steps(d);
        });
        driver.Click(L"MainWndSettingBtn");
        // The driver worked on the settings window during the steps; this points it back at the
        // main window for whatever the test does next.
        driver.Use(window->GetHWND());
        driver.PumpUntilIdle();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(driver.UnansweredModals().empty());
    }

    // Width and length in the view's current unit, so values read before and after a unit change
    // differ by the factor 25.4 even if the film is the same.
    std::pair<double, double> Film() {
        double width = 0, length = 0;
        View().GetCarFilmSize(width, length);
        return {width, length};
    }

    // Replaces the text of the compensation edit the way a user would. The edit must be on the
    // visible page, so callers select the MainSetting_DetValue option first.
    static void Retype(CUITestDriver& d, const std::wstring& text) {
        d.Click(L"MainWndEndDetEdits");
        d.SendKey(VK_END);  // the click left the caret where it landed
        // One backspace for each character present, for example eight for "1.000000". They delete
        // to the left, so they empty the edit only with the caret at the end.
        d.Type(std::wstring(d.Text(L"MainWndEndDetEdits").GetLength(), L'\b'));
        d.Type(text);
        // Clicking the label takes the focus out of the edit, so its check on leaving has run
        // before the caller goes on.
        d.Click(L"MainWndEndDetLabel");
        d.PumpUntilIdle();
    }

    AppSettings saved;
};

// OK on an untouched window must write back the values it was opened with. Values that differ from
// one another are set first, so that a page filled from the wrong setting or a default would show.
TEST_F(SettingsWindowTest, OkWithoutChangesKeepsTheSettingsAndTheFilm) {
    Settings().SetOpenThread(0);
    Settings().SetPrintCut(2);
    Settings().SetOffsetEnd(7);
    Settings().SetScreenTri(0);
    Settings().SetFilmSize("1000*2000");
    // The view's film differs from the stored text on purpose. If OK handed the stored size to the
    // view without a unit change, the width would become 1000 and the check for 1220 would fail.
    View().SetCarFilmSize(1220, 15000);
    // The length of the view's history is compared afterwards, to show that OK without changes
    // adds no entry to it.
    const std::size_t history = View().GetHistory().size();
    OpenSettings([](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"MainWndSettingTitle").str(), L"MainWndSystemSetting");
        EXPECT_EQ(d.Items(L"MainWndUniteCombo").size(), 2u);
        EXPECT_EQ(d.CurSel(L"MainWndUniteCombo"), 0);
        EXPECT_TRUE(d.IsVisible(L"MainWndUniteCombo"));
        // The options on the side switch pages: choosing this one reveals the thread controls and
        // hides the unit combo.
        d.SelectOption(L"MainSetting_Thread");
        EXPECT_TRUE(d.IsVisible(L"MainWndThreadClose"));
        EXPECT_FALSE(d.IsVisible(L"MainWndUniteCombo"));
        EXPECT_TRUE(d.IsSelected(L"MainWndThreadClose"));
        d.SelectOption(L"MainSetting_Project");
        EXPECT_TRUE(d.IsSelected(L"MainWndProjectHand"));
        d.SelectOption(L"MainSetting_COM");
        EXPECT_TRUE(d.IsSelected(L"MainWndCOM9600"));
        d.SelectOption(L"MainSetting_DetValue");
        // The setting counts tenths of a millimetre, so the stored 7 is shown as 0.7, with six
        // decimals.
        EXPECT_EQ(d.Text(L"MainWndEndDetEdits").str(), L"0.700000");
        d.Click(L"MainWndSetting_OkBtn");
    });
    EXPECT_EQ(Settings().GetOpenThread(), 0);
    EXPECT_EQ(Settings().GetUserUnit(), 0);
    EXPECT_EQ(Settings().GetPrintCut(), 2);
    EXPECT_EQ(Settings().GetOffsetEnd(), 7);
    // The one value that does change: OK turns the 0 set above into 1 although no step touched it.
    // The cancel test uses this as a sign that nothing was written.
    EXPECT_EQ(Settings().GetScreenTri(), 1);
    EXPECT_EQ(Settings().GetFilmSizeText(), "1000*2000");
    EXPECT_NEAR(Film().first, 1220.0, 1e-6);
    EXPECT_EQ(View().GetHistory().size(), history);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

// Choosing the other unit rewrites the stored size text in that unit and passes the size on to the
// view. When the stored size can't serve as a film, the view keeps its own film, expressed in the
// new unit.
TEST_F(SettingsWindowTest, ANewUnitConvertsTheFilmAndGivesItToTheView) {
    struct Case {
        int from;
        const char* film;
        const char* converted;
        double width, length;  // in the new unit; 0: the view keeps its film
    };
    // Millimetres are divided by 25.4 and written with two decimals: 1490 gives 58.66 and 15000
    // gives 590.55. The way back isn't plain multiplication for this pair, which would give
    // 1489.96*14999.97; the whole size 1490*15000 is expected. A size like 10*20 is simply
    // multiplied, to 254.00*508.00.
    const Case cases[] = {
        {0, "1490*15000", "58.66*590.55", 58.66, 590.55},
        {1, "58.66*590.55", "1490*15000", 1490, 15000},
        {0, "1000*2000", "39.37*78.74", 39.37, 78.74},
        {1, "10*20", "254.00*508.00", 254, 508},
        {0, "no size", "59.84*590.55", 59.84, 590.55},  // read as the default roll
        {0, "0*1000", "0.00*39.37", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.film);
        Settings().SetUserUnit(c.from);
        View().SetUnit(c.from);
        // A film that matches none of the cases, so that finding the case's size in the view
        // afterwards proves it came from the settings.
        View().SetCarFilmSize(c.from == 0 ? 500 : 20, c.from == 0 ? 600 : 30);
        const std::pair<double, double> before = Film();
        Settings().SetFilmSize(c.film);
        OpenSettings([&](CUITestDriver& d) {
            EXPECT_EQ(d.CurSel(L"MainWndUniteCombo"), c.from);
            // The units are 0 and 1, so 1 - from picks the other one.
            d.SelectComboItem(L"MainWndUniteCombo", 1 - c.from);
            d.Click(L"MainWndSetting_OkBtn");
        });
        EXPECT_EQ(Settings().GetUserUnit(), 1 - c.from);
        EXPECT_EQ(View().GetUnit(), 1 - c.from);
        EXPECT_EQ(Settings().GetFilmSizeText(), c.converted);
        if (c.width > 0) {
            EXPECT_NEAR(Film().first, c.width, 1e-6);
            EXPECT_NEAR(Film().second, c.length, 1e-6);
        } else {
            // The film keeps its real size and only its number changes: 500 mm becomes about 19.69
            // inches.
            const double factor = c.from == 0 ? 1 / 25.4 : 25.4;
            EXPECT_NEAR(Film().first, before.first * factor, 1e-6);
        }
    }
}

// Print cut 1 to 4 each select one option on the transfer page. A value beyond them, here 9,
// selects the fourth option and is stored as 4 by OK, even though the user changed nothing.
TEST_F(SettingsWindowTest, TheTransferModeOptionsFollowPrintCut) {
    const struct {
        int printCut;
        const wchar_t* selected;
        int stored;
    } cases[] = {{1, L"MainWndCOMDefult", 1},
                 {2, L"MainWndCOM9600", 2},
                 {3, L"MainWndCOM38400", 3},
                 {4, L"MainWndCOM38400I", 4},
                 {9, L"MainWndCOM38400I", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printCut);
        Settings().SetPrintCut(c.printCut);
        OpenSettings([&](CUITestDriver& d) {
            d.SelectOption(L"MainSetting_COM");
            EXPECT_TRUE(d.IsSelected(c.selected));
            // The option for value 1 is selected but hidden, even while its page is showing.
            EXPECT_FALSE(d.IsVisible(L"MainWndCOMDefult"));
            int visibleSelected = 0;
            for (const wchar_t* mode : {L"MainWndCOM9600", L"MainWndCOM38400", L"MainWndCOM38400I"})
                visibleSelected += d.IsSelected(mode) ? 1 : 0;
            // With value 1 the user therefore sees no mode selected; with the others exactly one
            // of the three visible modes is.
            EXPECT_EQ(visibleSelected, c.printCut == 1 ? 0 : 1);
            d.Click(L"MainWndSetting_OkBtn");
        });
        EXPECT_EQ(Settings().GetPrintCut(), c.stored);
    }
    // The loop left print cut at 4, so the 3 expected below can come only from the click here. The
    // choice must also survive the move to another page before OK.
    OpenSettings([](CUITestDriver& d) {
        d.SelectOption(L"MainSetting_COM");
        d.SelectOption(L"MainWndCOM38400");
        d.SelectOption(L"MainSetting_Thread");
        d.SelectOption(L"MainWndThreadClose");
        d.Click(L"MainWndSetting_OkBtn");
    });
    EXPECT_EQ(Settings().GetPrintCut(), 3);
    EXPECT_EQ(Settings().GetOpenThread(), 0);
}

TEST_F(SettingsWindowTest, TheCompensationIsShownInMillimetresAndStoredInTenths) {
    // The typed number is multiplied by ten and cut towards zero, not rounded: 1.25 gives 12.5 and
    // is stored as 12, and -0.37 gives -3.7 and is stored as -3. The 0.7 case makes sure that a
    // product just below 7 isn't cut to 6.
    const struct {
        int stored;
        const wchar_t* shown;
        const wchar_t* typed;
        int result;
    } cases[] = {{10, L"1.000000", L"1.25", 12},
                 {5, L"0.500000", L"-0.37", -3},
                 {10, L"1.000000", L"0.7", 7},
                 {-20, L"-2.000000", L"3", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings().SetOffsetEnd(c.stored);
        OpenSettings([&](CUITestDriver& d) {
            d.SelectOption(L"MainSetting_DetValue");
            EXPECT_EQ(d.Text(L"MainWndEndDetEdits").str(), c.shown);
            Retype(d, c.typed);
            d.Click(L"MainWndSetting_OkBtn");
        });
        EXPECT_EQ(Settings().GetOffsetEnd(), c.result);
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

// A text that isn't a usable number raises one message and stays in the edit. OK then still closes
// the window, but leaves the stored compensation alone.
TEST_F(SettingsWindowTest, AWrongCompensationIsRefusedOnLeavingAndOkKeepsTheOldOne) {
    Settings().SetOffsetEnd(10);
    // 1e39 is beyond the range of a float; 1e30 fits a float but, in tenths, not an int; abc has
    // no number at all; and 1,5 has a comma where the decimal point belongs.
    const std::vector<std::wstring> wrong{L"1e39", L"1e30", L"abc", L"1,5"};
    for (const std::wstring& text : wrong) {
        SCOPED_TRACE(UnicodeToUtf8(text));
        // The driver keeps the messages of all rounds, so each round compares with the count it
        // started from.
        const std::size_t boxes = driver.MessageBoxes().size();
        OpenSettings([&](CUITestDriver& d) {
            d.SelectOption(L"MainSetting_DetValue");
            Retype(d, text);
            EXPECT_EQ(d.Text(L"MainWndEndDetEdits").str(), text);
            d.Click(L"MainWndSetting_OkBtn");
        });
        // Exactly one more: the OK click after the refusal doesn't raise the message a second
        // time. The assertion also keeps back() from being called on an empty list.
        ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(driver.MessageBoxes().back().text, L"MainWndSettingRightOffset");
        EXPECT_EQ(driver.MessageBoxes().back().caption, L"MainWndDesignErrorTips");
        EXPECT_EQ(Settings().GetOffsetEnd(), 10);
    }

    // An emptied edit isn't a new value either. The prompt appears as a grey placeholder and OK
    // keeps the stored 10.
    OpenSettings([](CUITestDriver& d) {
        d.SelectOption(L"MainSetting_DetValue");
        Retype(d, L"");
        auto* edit = d.FindAs<CEditUI>(L"MainWndEndDetEdits");
        EXPECT_EQ(std::wstring(edit->GetTipValue()), L"MainWndDesignEnterOffsetDet");
        EXPECT_EQ(edit->GetTipValueColor(), 0xFFAAAAAAu);
        d.Click(L"MainWndSetting_OkBtn");
    });
    EXPECT_EQ(Settings().GetOffsetEnd(), 10);
}

// Both ways out drop changes made on two different pages. Screen tri is set to 0 because OK would
// turn it into 1 without any user action, so it reveals a write that the other values might miss.
TEST_F(SettingsWindowTest, CancelAndCloseChangeNothing) {
    Settings().SetOffsetEnd(10);
    Settings().SetScreenTri(0);
    for (const wchar_t* button : {L"MainWndSetting_CancelBtn", L"MainWndSettingCloseBtn"}) {
        OpenSettings([&](CUITestDriver& d) {
            d.SelectComboItem(L"MainWndUniteCombo", 1);
            d.SelectOption(L"MainSetting_DetValue");
            Retype(d, L"4");
            d.Click(button);
        });
        EXPECT_EQ(Settings().GetUserUnit(), 0);
        EXPECT_EQ(View().GetUnit(), 0);
        EXPECT_EQ(Settings().GetOffsetEnd(), 10);
        EXPECT_EQ(Settings().GetScreenTri(), 0);
        EXPECT_EQ(Settings().GetFilmSizeText(), "1520*15000");
    }
    const HWND main = window->GetHWND();
    const struct {
        const wchar_t* button;
        UINT result;
    } results[] = {{L"MainWndSetting_OkBtn", 1u}, {L"MainWndSetting_CancelBtn", 0u}, {L"MainWndSettingCloseBtn", 16u}};
    // Opens the window directly instead of through the button, in order to read its answer: 1 for
    // OK, 0 for Cancel and 16 for the close button.
    for (const auto& r : results) {
        // 99 is none of the three answers, so it can't be mistaken for a real result.
        UINT result = 99;
        driver.OnModal(L"MainWndSettingWnd", [&](CUITestDriver& d, CWindowWnd*) { d.Click(r.button); });
        result = MainWndSetting::Open(main);
        // OpenSettings isn't used here, so the driver has to be pointed back at the main window by
        // hand.
        driver.Use(main);
        EXPECT_EQ(result, r.result);
    }
}

// Follows changed values from the window through the settings into the file and back. 1490*15000
// becomes 58.66*590.55 with the change to inches, and 1.25 mm becomes 12 tenths.
TEST_F(SettingsWindowTest, TheSettingsFileWrittenAtTheEndHoldsTheNewValues) {
    Settings().SetFilmSize("1490*15000");
    OpenSettings([](CUITestDriver& d) {
        d.SelectComboItem(L"MainWndUniteCombo", 1);
        d.SelectOption(L"MainSetting_DetValue");
        Retype(d, L"1.25");
        d.Click(L"MainWndSetting_OkBtn");
    });
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ardenix-settings-window";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "ArdenixDudOD.exe.Ini";
    // A file left by an earlier run must not supply the values looked for below.
    std::filesystem::remove(file);
    Settings().SaveFile(file.string());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    EXPECT_NE(written.find("58.66*590.55"), std::string::npos) << written;
    // Read into a fresh object, so that the values can come only from the file and not from the
    // settings still in memory.
    AppSettings reread;
    reread.LoadFile(file.string());
    EXPECT_EQ(reread.GetUserUnit(), 1);
    EXPECT_EQ(reread.GetOffsetEnd(), 12);
    EXPECT_EQ(reread.GetFilmSizeText(), "58.66*590.55");
    // The EXPECT checks above don't leave the test when they fail, so the folder is removed in
    // that case too.
    std::filesystem::remove_all(folder);
}

TEST_F(SettingsWindowTest, ScreenshotOfTheSettingsWindow) {
    // Replaces the key texts with the Chinese pack before the window opens, so that the picture
    // shows what a user would read.
    UseChinesePack();
    OpenSettings([](CUITestDriver& d) {
        d.SelectOption(L"MainSetting_DetValue");
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/settings-window.png"));
        d.Click(L"MainWndSetting_CancelBtn");
    });
}

}  // namespace
