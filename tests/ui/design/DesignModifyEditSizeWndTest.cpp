// The size dialog, opened by the design platform's size command over the main window with the
// real design view and driven through the test driver: the linked ratios and result sizes,
// refused texts, the display unit, a centre picked on the canvas, and the scale OK hands the
// platform, which applies it to the selection.
#include "DesignPageFixture.h"

#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "ui/design/DesignDialogLaunchers.h"

#include <string>
#include <vector>

namespace {

const wchar_t* const kXScale = L"DesignModifyWndXScaleSizeEdits";
const wchar_t* const kYScale = L"DesignModifyWndYScaleSizeEdits";
const wchar_t* const kXResult = L"DesignModifyWndXResultSizeEdits";
const wchar_t* const kYResult = L"DesignModifyWndYResultSizeEdits";
const wchar_t* const kXCentre = L"DesignModifyWndXScaleCenterEdits";
const wchar_t* const kYCentre = L"DesignModifyWndYScaleCenterEdits";
const wchar_t* const kKeepRatio = L"DesignModifyWndOneScaleOption";

// The six editable fields, as shown.
struct Shown {
    std::wstring xScale, yScale, xResult, yResult, xCentre, yCentre;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << UnicodeToUtf8(s.xScale + L" " + s.yScale + L" | " + s.xResult + L" " + s.yResult + L" | " +
                                s.xCentre + L" " + s.yCentre);
}

class SizeDialogTest : public DesignPageFixture {
protected:
    void SetUp() override {
        DesignPageFixture::SetUp();
        UseChinesePack();
        OpenDesignPage();
    }
    void TearDown() override {
        GetDesignView().SetUnit(0);
        DesignPageFixture::TearDown();
    }

    // One part over the rectangle, selected.
    static void SelectRect(float x0, float y0, float x1, float y1) {
        CGLDrawView& view = GetDesignView();
        view.ClearScreen();
        AddParts({RectRecord(x0, y0, x1, y1)});
        view.SelectAllModelSelected();
    }

    // The size command opens the dialog, which the driver then drives.
    HWND OpenSizeDialog() {
        driver.Use(window->GetHWND());
        driver.Click(L"ModifyEditSize");
        if (ModifySizeWndHandle != nullptr)
            driver.Use(ModifySizeWndHandle);
        return ModifySizeWndHandle;
    }

    // Empties the field, types the text and moves the focus to the next field.
    void Retype(const wchar_t* edit, const std::wstring& text) {
        driver.Click(edit);
        driver.SendKey(VK_END);  // the click left the caret where it landed
        driver.Type(std::wstring(driver.Text(edit).GetLength(), L'\b'));
        driver.Type(text);
        driver.Click(edit == kXCentre ? kYCentre : kXCentre);
        driver.PumpUntilIdle();
    }

    Shown Fields() const {
        return {driver.Text(kXScale).str(),  driver.Text(kYScale).str(),  driver.Text(kXResult).str(),
                driver.Text(kYResult).str(), driver.Text(kXCentre).str(), driver.Text(kYCentre).str()};
    }

    // OK, then the main window's messages.
    void Accept() {
        driver.Click(L"DesignModifyEditSizeWnd_OkBtn");
        driver.Use(window->GetHWND());
        driver.PumpUntilIdle();
    }

    struct Size {
        double width = 0, height = 0, cx = 0, cy = 0;
    };
    static Size SelectionSize() {
        Size s;
        GetDesignView().GetSelectedGroupSize(s.width, s.height, s.cx, s.cy);
        return s;
    }

    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.caption + L": " + box.text);
        return texts;
    }
    static std::wstring WrongValueBox() { return GetLanguageText(L"MainWndDesignErrorTips") + L": 请输入正确数值！"; }

    DesignPickState& PickState() { return GetAppGlobalData().designPickState; }
};

}  // namespace

// The centre shows as the rulers measure it, from the film's start corner (-7500, -760).
TEST_F(SizeDialogTest, OpensWithTheSelectionsSizeAndCentreInMillimetres) {
    SelectRect(0, 0, 100, 50);
    const HWND dialog = OpenSizeDialog();
    ASSERT_NE(dialog, nullptr);
    wchar_t name[64] = {};
    GetClassNameW(dialog, name, 64);
    EXPECT_EQ(std::wstring(name), L"DesignModifyEditSizeWndWnd");
    EXPECT_TRUE(IsWindowEnabled(window->GetHWND()));  // modeless
    EXPECT_TRUE(PickState().pickMode);                // the command's
    EXPECT_EQ(driver.Text(L"DesignModifyWndXInitSizeEdits").str(), L"100.000000");
    EXPECT_EQ(driver.Text(L"DesignModifyWndYInitSizeEdits").str(), L"50.000000");
    EXPECT_EQ(Fields(), (Shown{L"1.000000", L"1.000000", L"100.000000", L"50.000000", L"7550.000000", L"785.000000"}));
    EXPECT_TRUE(driver.IsSelected(kKeepRatio));
    EXPECT_EQ(driver.Text(kKeepRatio).str(), GetLanguageText(L"MainWndModifyEditSizeScale"));
    EXPECT_EQ(driver.Text(L"DesignModifyEditSizeWndTitle").str(), GetLanguageText(L"MainWndModifyEditSizeModifySize"));
    for (const wchar_t* label : {L"DesignModifyWndXLabel", L"DesignModifyScaleCenterXLabel"})
        EXPECT_EQ(driver.Text(label).str(), L"X(mm)");
    for (const wchar_t* label : {L"DesignModifyWndYLabel", L"DesignModifyScaleCenterYLabel"})
        EXPECT_EQ(driver.Text(label).str(), L"Y(mm)");
    EXPECT_TRUE(driver.Screenshot(dialog, CUITestDriver::ScreenshotFolder() + "/size-dialog.png"));
}

// A piece the rulers show about (7200, 900) shows that centre, however the film lies; a centre
// typed in that frame is where the piece is scaled about.
TEST_F(SizeDialogTest, TheCentreIsMeasuredAsTheRulersMeasureItAndTypedThere) {
    struct Case {
        float filmWidth, filmLength;
        std::wstring x, y;
    };
    for (const Case& c :
         {Case{1520, 15000, L"7200.000000", L"900.000000"}, Case{1000, 20000, L"9700.000000", L"640.000000"}}) {
        SCOPED_TRACE(UnicodeToUtf8(c.x));
        GetDesignView().SetCarFilmSize(c.filmWidth, c.filmLength);
        SelectRect(-400, 90, -200, 190);  // its centre (-300, 140) in the model
        ASSERT_NE(OpenSizeDialog(), nullptr);
        EXPECT_EQ(driver.Text(kXCentre).str(), c.x);
        EXPECT_EQ(driver.Text(kYCentre).str(), c.y);
        Retype(kXScale, L"2");
        Retype(kXCentre, L"0");  // the film's start corner
        Retype(kYCentre, L"0");
        Accept();
        const Size after = SelectionSize();
        EXPECT_NEAR(after.width, 400, 1e-2);
        const double cornerX = -c.filmLength / 2, cornerY = -c.filmWidth / 2;
        EXPECT_NEAR(after.cx, cornerX + 2 * (-300 - cornerX), 1e-2);
        EXPECT_NEAR(after.cy, cornerY + 2 * (140 - cornerY), 1e-2);
    }
    GetDesignView().SetCarFilmSize(1520, 15000);
}

TEST_F(SizeDialogTest, RatiosAndResultSizesFollowEachOtherAsTheOptionSays) {
    SelectRect(0, 0, 100, 50);
    struct Case {
        bool keepRatio;
        std::vector<std::pair<const wchar_t*, std::wstring>> typed;
        Shown shown;
    };
    const Case cases[] = {
        {true,
         {{kXResult, L"200"}},
         {L"2.000000", L"2.000000", L"200.000000", L"100.000000", L"7550.000000", L"785.000000"}},
        {false,
         {{kXResult, L"200"}},
         {L"2.000000", L"1.000000", L"200.000000", L"50.000000", L"7550.000000", L"785.000000"}},
        {true,
         {{kYScale, L"-2"}},
         {L"2.000000", L"2.000000", L"200.000000", L"100.000000", L"7550.000000", L"785.000000"}},
        {false,
         {{kYResult, L"-10"}},
         {L"1.000000", L"0.200000", L"100.000000", L"10.000000", L"7550.000000", L"785.000000"}},
        {true,
         {{kXCentre, L"-5"}, {kYCentre, L"-0.5"}},
         {L"1.000000", L"1.000000", L"100.000000", L"50.000000", L"-5.000000", L"-0.500000"}},
        // Emptied: a ratio is 1 and its result the initial size; a result the size at the ratio.
        {false,
         {{kXScale, L"3"}, {kXScale, L""}},
         {L"1.000000", L"1.000000", L"100.000000", L"50.000000", L"7550.000000", L"785.000000"}},
        {false,
         {{kYScale, L"3"}, {kYResult, L""}},
         {L"1.000000", L"3.000000", L"100.000000", L"150.000000", L"7550.000000", L"785.000000"}},
        {true, {{kXCentre, L""}}, {L"1.000000", L"1.000000", L"100.000000", L"50.000000", L"0.000000", L"785.000000"}},
        // Values linked while the option was on stay when it goes off.
        {true,
         {{kXScale, L"1.5"}, {kKeepRatio, L""}, {kXScale, L"0.5"}},
         {L"0.500000", L"1.500000", L"50.000000", L"75.000000", L"7550.000000", L"785.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ASSERT_NE(OpenSizeDialog(), nullptr);
        if (!c.keepRatio)
            driver.Click(kKeepRatio);
        for (const auto& [field, text] : c.typed) {
            if (field == kKeepRatio)
                driver.Click(kKeepRatio);
            else
                Retype(field, text);
        }
        EXPECT_EQ(Fields(), c.shown);
        // Entering a field shows its stored value again.
        driver.Click(kXResult);
        EXPECT_EQ(driver.Text(kXResult).str(), c.shown.xResult);
        driver.Click(L"DesignModifyEditSizeWnd_CancelBtn");
        driver.PumpUntilIdle();
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(SizeDialogTest, TextThatIsNoNumberOrNoFloatIsRefusedAndTheOldValueStays) {
    SelectRect(0, 0, 100, 50);
    ASSERT_NE(OpenSizeDialog(), nullptr);
    Retype(kXScale, L"1.5");
    for (const wchar_t* field : {kXScale, kYResult, kXCentre}) {
        for (const std::wstring typed : {L"1,5", L"2x", L"1e39", L"-inf", L"nan"}) {
            SCOPED_TRACE(UnicodeToUtf8(std::wstring(field) + L" <- " + typed));
            ardenix::ResetDialogScript();
            Retype(field, typed);
            EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{WrongValueBox()});
            driver.Click(field);
            EXPECT_EQ(Fields(),
                      (Shown{L"1.500000", L"1.500000", L"150.000000", L"75.000000", L"7550.000000", L"785.000000"}));
        }
    }
    // OK takes the values kept.
    ardenix::ResetDialogScript();
    Accept();
    EXPECT_TRUE(driver.MessageBoxes().empty());
    const Size after = SelectionSize();
    EXPECT_NEAR(after.width, 150, 1e-3);
    EXPECT_NEAR(after.height, 75, 1e-3);
    EXPECT_EQ(ModifySizeWndHandle, nullptr);
}

TEST_F(SizeDialogTest, ARatioOfZeroIsRefusedAtOkAndTheDialogStays) {
    SelectRect(0, 0, 100, 50);
    const HWND dialog = OpenSizeDialog();
    ASSERT_NE(dialog, nullptr);
    Retype(kYResult, L"0");
    EXPECT_EQ(Fields(), (Shown{L"0.000000", L"0.000000", L"0.000000", L"0.000000", L"7550.000000", L"785.000000"}));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    driver.Click(L"DesignModifyEditSizeWnd_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{WrongValueBox()});
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(ModifySizeWndHandle, dialog);
    const Size kept = SelectionSize();
    EXPECT_NEAR(kept.width, 100, 1e-3);
    EXPECT_NEAR(kept.height, 50, 1e-3);
    EXPECT_TRUE(PickState().pickMode);
    // Of a direction of size 0 no ratio can be told from a result: the ratio stays.
    SelectRect(0, 0, 100, 0);
    ASSERT_NE(OpenSizeDialog(), nullptr);
    Retype(kYResult, L"30");
    EXPECT_EQ(Fields(), (Shown{L"1.000000", L"1.000000", L"100.000000", L"0.000000", L"7550.000000", L"760.000000"}));
    DestroyWindow(dialog);
}

TEST_F(SizeDialogTest, AnInchViewShowsInchesAndOkSendsTheCentreInMillimetres) {
    GetDesignView().SetUnit(1);
    SelectRect(0, 0, 25.4f, 12.7f);
    const HWND dialog = OpenSizeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver.Text(L"DesignModifyWndXInitSizeEdits").str(), L"1.000000");
    EXPECT_EQ(driver.Text(L"DesignModifyWndYInitSizeEdits").str(), L"0.500000");
    EXPECT_EQ(driver.Text(L"DesignModifyWndXLabel").str(), L"X(in)");
    EXPECT_EQ(driver.Text(L"DesignModifyScaleCenterYLabel").str(), L"Y(in)");

    // A point the platform picked, in the model's millimetres, shows in inches from the film's
    // start corner (-7500, -760).
    PostMessageW(dialog, kPickedPointMessage, kPickedPointForSize, NewPickedPointRecord(25.4, 50.8));
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Text(kXCentre).str(), L"296.275591");
    EXPECT_EQ(driver.Text(kYCentre).str(), L"31.921260");

    Retype(kXScale, L"2");
    Accept();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(PickState().pickMode);  // (229) reached the platform
    // Scaled by 2 about (25.4, 50.8) mm.
    const Size after = SelectionSize();
    EXPECT_NEAR(after.width, 50.8, 1e-3);
    EXPECT_NEAR(after.height, 25.4, 1e-3);
    EXPECT_NEAR(after.cx, 0, 1e-3);
    EXPECT_NEAR(after.cy, -38.1, 1e-3);
}

TEST_F(SizeDialogTest, ThePickButtonLetsAClickOnTheCanvasSetTheCentre) {
    SelectRect(0, 0, 1000, 600);
    const HWND dialog = OpenSizeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(designPage->m_bWaitPickPoint);
    driver.Click(L"DesignModifyWndScaleCenterSelect");
    EXPECT_TRUE(designPage->m_bWaitPickPoint);  // (330, 1) reached the platform

    driver.Use(window->GetHWND());
    driver.ClickAt(DesignPoint(300, 200));
    driver.Use(dialog);
    double x = 0, y = 0;
    GetDesignView().GetLBtnDownSelectPt(x, y);
    EXPECT_NEAR(x, 300, 5);
    EXPECT_NEAR(y, 200, 5);
    EXPECT_EQ(driver.Text(kXCentre).str(), Utf8ToUnicode(DoubleToString(x + 7500)));
    EXPECT_EQ(driver.Text(kYCentre).str(), Utf8ToUnicode(DoubleToString(y + 760)));
    EXPECT_TRUE(GetDesignView().IsGroupSelected());  // the pick kept the selection

    // Cancel: nothing waits any more and the drawing is as it was.
    driver.Click(L"DesignModifyEditSizeWnd_CancelBtn");
    driver.Use(window->GetHWND());
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(ModifySizeWndHandle, nullptr);
    EXPECT_FALSE(designPage->m_bWaitPickPoint);
    EXPECT_FALSE(PickState().pickMode);
    const Size kept = SelectionSize();
    EXPECT_NEAR(kept.width, 1000, 1e-3);
    EXPECT_NEAR(kept.cx, 500, 1e-3);

    // Closed from outside its buttons (Alt+F4, the desktop): the platform stops waiting too.
    const HWND again = OpenSizeDialog();
    ASSERT_NE(again, nullptr);
    driver.Click(L"DesignModifyWndScaleCenterSelect");
    ASSERT_TRUE(designPage->m_bWaitPickPoint);
    PostMessageW(again, WM_CLOSE, 0, 0);
    driver.Use(window->GetHWND());
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(again));
    EXPECT_FALSE(designPage->m_bWaitPickPoint);
    EXPECT_FALSE(PickState().pickMode);
}

TEST_F(SizeDialogTest, ASecondDialogKeepsItsHandleWhenTheFirstEnds) {
    SelectRect(0, 0, 100, 50);
    const HWND first = OpenSizeDialog();
    ASSERT_NE(first, nullptr);
    driver.Click(L"DesignModifyEditSizeWndCloseBtn");  // its window ends at the next pump
    ASSERT_EQ(ShowModifyEditSizeDialog(window->GetHWND(), 10, 20, 0, 0), 1u);
    const HWND second = ModifySizeWndHandle;
    ASSERT_NE(second, first);
    driver.Use(window->GetHWND());
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(ModifySizeWndHandle, second);
    DestroyWindow(second);
    EXPECT_EQ(ModifySizeWndHandle, nullptr);
}

// A value typed and left by Return, by the focus going to another window (the canvas), or by a
// click on OK straight away, is taken as after Tab: the piece is scaled by it.
TEST_F(SizeDialogTest, ATypedValueIsTakenOnReturnOnLeavingTheWindowAndWhenOkIsClickedStraightAway) {
    enum class Leave { Return, OtherWindow, Ok };
    struct Case {
        const char* how;
        Leave leave;
    } cases[] = {{"Return", Leave::Return}, {"another window", Leave::OtherWindow}, {"OK", Leave::Ok}};
    for (const Case& c : cases) {
        SelectRect(0, 0, 100, 50);
        const HWND dialog = OpenSizeDialog();
        ASSERT_NE(dialog, nullptr) << c.how;
        driver.Click(kXScale);
        driver.Type(std::wstring(driver.Text(kXScale).GetLength(), L'\b'));
        driver.Type(L"2.5");
        if (c.leave == Leave::Return)
            driver.SendKey(VK_RETURN);
        else if (c.leave == Leave::OtherWindow)
            SetFocus(window->GetHWND());
        driver.PumpUntilIdle();
        if (c.leave != Leave::Ok) {
            driver.Use(dialog);
            EXPECT_EQ(driver.Text(kXScale).str(), L"2.500000") << c.how;
            EXPECT_EQ(driver.Text(kXResult).str(), L"250.000000") << c.how;
            EXPECT_EQ(driver.Text(kYScale).str(), L"2.500000") << c.how;
            EXPECT_EQ(ModifySizeWndHandle, dialog) << c.how << ": the dialog stays";
        }
        Accept();
        EXPECT_NEAR(SelectionSize().width, 250.0, 1e-3) << c.how;
        EXPECT_NEAR(SelectionSize().height, 125.0, 1e-3) << c.how;
        EXPECT_TRUE(driver.MessageBoxes().empty()) << c.how;
    }
}
