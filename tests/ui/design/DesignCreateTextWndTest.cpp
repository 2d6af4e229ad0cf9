// The text dialog, opened by the design platform's text tool over the main window with the real
// design view and driven through the test driver: its values, the face list, the preview on the
// canvas, a position picked on the canvas, and what OK, Cancel and the pick button hand the
// platform.
#include "DesignPageFixture.h"

#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "platform/gdi/FontFamilies.h"
#include "ui/design/DesignCreateTextWnd.h"
#include "ui/design/DesignDialogLaunchers.h"
#include "view/CCreateText.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

class TextDialogTest : public DesignPageFixture {
protected:
    void SetUp() override {
        DesignPageFixture::SetUp();
        UseChinesePack();
        ardenix::SetFontFamilyNames(std::vector<std::wstring>{L"Arial", L"@SimSun", L"Times New Roman", L"Arial", L""});
        OpenDesignPage();
    }
    void TearDown() override {
        ardenix::SetFontFamilyNames(std::nullopt);
        DesignPageFixture::TearDown();
    }

    // The text tool's option opens the dialog, which the driver then drives. The option stays
    // selected after a dialog ends; a right click on the canvas clears it, as a user would.
    HWND OpenTextDialog() {
        driver.Use(window->GetHWND());
        if (driver.IsSelected(L"DrawingText"))
            driver.RightClickAt(CentreOf(WindowRectOf(window->GetDesignViewHost())));
        driver.SelectOption(L"DrawingText");
        if (CreateTextWndHandle != nullptr)
            driver.Use(CreateTextWndHandle);
        return CreateTextWndHandle;
    }

    static CCreateText* TextTool() { return dynamic_cast<CCreateText*>(GetDesignView().GetCurrentTool()); }

    // The box around the preview's outlines; empty without a preview.
    static std::optional<BoundBox> PreviewBox() {
        const CCreateText* tool = TextTool();
        if (tool == nullptr || tool->GetPreviewCurves().empty())
            return std::nullopt;
        BoundBox box = tool->GetPreviewCurves().front().GetGLCurveMinBox();
        for (const CGLCurve& curve : tool->GetPreviewCurves())
            box = box + curve.GetGLCurveMinBox();
        return box;
    }

    // Empties the field, types the text and moves the focus to another field.
    void Retype(const wchar_t* edit, const std::wstring& text, const wchar_t* away) {
        driver.Click(edit);
        driver.SendKey(VK_END);  // the click left the caret where it landed
        driver.Type(std::wstring(driver.Text(edit).GetLength(), L'\b'));
        driver.Type(text);
        driver.Click(away);
        driver.PumpUntilIdle();
    }

    // A click on the design canvas at a world point, back to the dialog after it.
    void ClickCanvas(double x, double y) {
        const HWND dialog = driver.Current();
        driver.Use(window->GetHWND());
        driver.ClickAt(DesignPoint(x, y));
        driver.Use(dialog);
    }

    std::size_t Groups() { return GroupsOf(*GetDesignView().GetModel()).size(); }
    DesignPickState& PickState() { return GetAppGlobalData().designPickState; }
};

}  // namespace

TEST_F(TextDialogTest, OpensWithThePromptAndItsDefaultsAndShowsThemAtOnce) {
    const HWND dialog = OpenTextDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowEnabled(window->GetHWND()));  // modeless
    wchar_t name[64] = {};
    GetClassNameW(dialog, name, 64);
    EXPECT_EQ(std::wstring(name), L"DesignCreateTextWndWnd");
    EXPECT_EQ(GetParent(dialog), window->GetHWND());

    const std::wstring prompt = GetLanguageText(L"MainWndDesignInputCreateFont");
    EXPECT_EQ(driver.Text(L"DesignCreateTextEdits").str(), prompt);
    EXPECT_EQ(driver.Text(L"DesignCreateTextHeightEdits").str(), L"200");
    EXPECT_EQ(driver.Text(L"DesignCreateTextSpaceEdits").str(), L"20");
    EXPECT_EQ(driver.Text(L"DesignCreateTextXCenterEdits").str(), L"0.000000");
    EXPECT_EQ(driver.Text(L"DesignCreateTextYCenterEdits").str(), L"0.000000");
    EXPECT_EQ(driver.Text(L"DesignCreateTextWndTitle").str(), GetLanguageText(L"MainWndCreateTextCreateText"));
    EXPECT_EQ(driver.Text(L"DesignCreateTextCenterSelect").str(), GetLanguageText(L"MainWndCreateTextPickPoint"));
    EXPECT_EQ(driver.Text(L"DesignCreateTextWnd_OkBtn").str(), GetLanguageText(L"MainWndDesignOk"));
    EXPECT_FALSE(driver.IsVisible(L"DesignCreateTextWnd_PreviewBtn"));

    // Vertical faces and empty names are not offered, the rest once each, sorted.
    EXPECT_EQ(driver.Items(L"DesignCreateTextFontEdits"), (std::vector<CDuiString>{L"Arial", L"Times New Roman"}));
    EXPECT_EQ(driver.CurSel(L"DesignCreateTextFontEdits"), 1);

    // The canvas shows the prompt already: a line of text 200 high from the origin.
    const std::optional<BoundBox> box = PreviewBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->getMinX(), 0, 50);
    EXPECT_GT(box->getMaxX() - box->getMinX(), 200);
    EXPECT_LE(box->getMaxY() - box->getMinY(), 260);
    EXPECT_TRUE(GetDesignView().IsEmpty());  // a preview, not yet a piece
    EXPECT_TRUE(driver.Screenshot(dialog, CUITestDriver::ScreenshotFolder() + "/text-dialog.png"));
    driver.Use(window->GetHWND());
    EXPECT_TRUE(driver.Screenshot(window->GetHWND(), CUITestDriver::ScreenshotFolder() + "/text-dialog-preview.png"));
    driver.Use(dialog);

    // Another face previews again.
    driver.SelectComboItem(L"DesignCreateTextFontEdits", 0);
    EXPECT_TRUE(PreviewBox().has_value());
}

TEST_F(TextDialogTest, AFieldLeftTakesItsValueAndItsEmptyValueForWhatIsNoNumber) {
    ASSERT_NE(OpenTextDialog(), nullptr);
    struct Case {
        const wchar_t* field;
        std::wstring typed;
        std::wstring shown;
    };
    const wchar_t* height = L"DesignCreateTextHeightEdits";
    const wchar_t* spacing = L"DesignCreateTextSpaceEdits";
    const wchar_t* x = L"DesignCreateTextXCenterEdits";
    const wchar_t* y = L"DesignCreateTextYCenterEdits";
    const Case cases[] = {
        {height, L"", L"60"},
        {height, L"-35", L"35"},
        {height, L"12mm", L"12"},
        {height, L"abc", L"60"},
        {height, L"99999999999", std::to_wstring(INT_MAX)},
        {height, L"-99999999999", std::to_wstring(INT_MAX)},
        {spacing, L"", L"20"},
        {spacing, L"-7", L"7"},
        {spacing, L"x", L"20"},
        {x, L"", L"0.000000"},
        {x, L"-12.5", L"-12.500000"},
        {x, L"1e39", L"0.000000"},
        {y, L"abc", L"0.000000"},
        {y, L"33.25", L"33.250000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.field) + L" <- '" + c.typed + L"'");
        Retype(c.field, c.typed, c.field == height ? spacing : height);
        EXPECT_EQ(driver.Text(c.field).str(), c.shown);
        // Entering the field again shows the stored value.
        driver.Click(c.field);
        EXPECT_EQ(driver.Text(c.field).str(), c.shown);
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(TextDialogTest, HeightAndTextPreviewAtOnceAPositionOnlyWithTheNextChange) {
    ASSERT_NE(OpenTextDialog(), nullptr);
    const BoundBox first = *PreviewBox();

    Retype(L"DesignCreateTextHeightEdits", L"400", L"DesignCreateTextSpaceEdits");
    const BoundBox taller = *PreviewBox();
    EXPECT_NEAR(taller.getMaxY() - taller.getMinY(), 2 * (first.getMaxY() - first.getMinY()), 2);

    // A new X position waits for the next change.
    Retype(L"DesignCreateTextXCenterEdits", L"500", L"DesignCreateTextSpaceEdits");
    EXPECT_EQ(driver.Text(L"DesignCreateTextXCenterEdits").str(), L"500.000000");
    EXPECT_DOUBLE_EQ(PreviewBox()->getMinX(), taller.getMinX());
    Retype(L"DesignCreateTextEdits", L"AB", L"DesignCreateTextSpaceEdits");
    const BoundBox moved = *PreviewBox();
    EXPECT_LT(taller.getMinX(), 100);
    EXPECT_GE(moved.getMinX(), 500);  // the first letter's own margin is added
    EXPECT_LT(moved.getMinX(), 550);
    EXPECT_LT(moved.getMaxX() - moved.getMinX(), taller.getMaxX() - taller.getMinX());  // two letters
}

TEST_F(TextDialogTest, APointPickedOnTheCanvasMovesTheText) {
    AddParts({RectRecord(0, 0, 1000, 600)});
    ASSERT_NE(OpenTextDialog(), nullptr);
    const BoundBox before = *PreviewBox();

    driver.Click(L"DesignCreateTextCenterSelect");
    EXPECT_TRUE(designPage->m_bWaitPickPoint);
    EXPECT_TRUE(PickState().pickMode);
    ClickCanvas(300, 200);
    double x = 0, y = 0;
    GetDesignView().GetLBtnDownSelectPt(x, y);
    EXPECT_NEAR(x, 300, 5);
    EXPECT_NEAR(y, 200, 5);
    EXPECT_EQ(driver.Text(L"DesignCreateTextXCenterEdits").str(), Utf8ToUnicode(DoubleToString(x)));
    EXPECT_EQ(driver.Text(L"DesignCreateTextYCenterEdits").str(), Utf8ToUnicode(DoubleToString(y)));
    const BoundBox after = *PreviewBox();
    EXPECT_NEAR(after.getMinX() - before.getMinX(), x, 1);
    EXPECT_NEAR(after.getMinY() - before.getMinY(), y, 1);
    EXPECT_EQ(Groups(), 1u);  // the click picked a point, it changed nothing on the drawing
}

TEST_F(TextDialogTest, OkMakesThePreviewAPieceWithOneUndoStepAndARefusedEmptyTextKeepsItOpen) {
    AddParts({RectRecord(0, -800, 400, -600)});
    const HWND dialog = OpenTextDialog();
    ASSERT_NE(dialog, nullptr);
    driver.Click(L"DesignCreateTextCenterSelect");
    ASSERT_TRUE(PickState().pickMode);

    Retype(L"DesignCreateTextEdits", L"", L"DesignCreateTextHeightEdits");
    EXPECT_FALSE(PreviewBox().has_value());
    driver.Click(L"DesignCreateTextWnd_OkBtn");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, GetLanguageText(L"MainWndDesignInputCreateFont"));
    EXPECT_EQ(driver.MessageBoxes()[0].caption, GetLanguageText(L"MainWndDesignPromptTips"));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(CreateTextWndHandle, dialog);

    Retype(L"DesignCreateTextEdits", L"FILM", L"DesignCreateTextHeightEdits");
    const std::size_t entries = GetDesignView().GetHistory().size();
    driver.Click(L"DesignCreateTextWnd_OkBtn");
    driver.Use(window->GetHWND());
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(CreateTextWndHandle, nullptr);
    EXPECT_EQ(Groups(), 2u);
    EXPECT_EQ(GetDesignView().GetHistory().size(), entries + 1);
    EXPECT_EQ(GetDesignView().GetCurrentTool(), nullptr);
    // (332, 0) reached the platform: the canvas no longer picks points.
    EXPECT_FALSE(PickState().pickMode);
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(TextDialogTest, CancelTheCloseButtonOrTheDesktopsCloseLeaveTheDrawingAsItWas) {
    AddParts({RectRecord(0, 0, 400, 200)});
    std::string drawing;
    GetDesignView().SaveProject2String(drawing, false, false);
    // Null: closed from outside its buttons (Alt+F4, the desktop), which ends it as its close button.
    for (const wchar_t* button :
         {L"DesignCreateTextWnd_CancelBtn", L"DesignCreateTextWndCloseBtn", static_cast<const wchar_t*>(nullptr)}) {
        SCOPED_TRACE(button != nullptr ? button : L"WM_CLOSE");
        const HWND dialog = OpenTextDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PreviewBox().has_value());
        driver.Click(L"DesignCreateTextCenterSelect");
        ASSERT_TRUE(designPage->m_bWaitPickPoint);
        if (button != nullptr)
            driver.Click(button);
        else
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        driver.Use(window->GetHWND());
        driver.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(CreateTextWndHandle, nullptr);
        EXPECT_EQ(GetDesignView().GetCurrentTool(), nullptr);
        std::string after;
        GetDesignView().SaveProject2String(after, false, false);
        EXPECT_EQ(after, drawing);
        // (330, 0) reached the platform: nothing waits for a point.
        EXPECT_FALSE(designPage->m_bWaitPickPoint);
        EXPECT_FALSE(PickState().pickMode);
        // A click on the canvas now selects, it picks nothing.
        driver.ClickAt(DesignPoint(200, 100));
        EXPECT_TRUE(GetDesignView().IsGroupSelected());
        GetDesignView().InitModelOperation(false, true);
    }
}

TEST_F(TextDialogTest, ASecondDialogKeepsItsHandleWhenTheFirstEnds) {
    driver.Use(window->GetHWND());
    GetDesignView().CreateGLCurve(CreateObject::Text);
    // The creator's position, with six decimals.
    ASSERT_EQ(ShowCreateTextDialog(window->GetHWND(), 7, 8, 12.5, -3.25), 1u);
    const HWND first = CreateTextWndHandle;
    ASSERT_NE(first, nullptr);
    driver.Use(first);
    EXPECT_EQ(driver.Text(L"DesignCreateTextXCenterEdits").str(), L"12.500000");
    EXPECT_EQ(driver.Text(L"DesignCreateTextYCenterEdits").str(), L"-3.250000");
    EXPECT_NEAR(PreviewBox()->getMinX(), 12.5, 50);

    // The first closes; a second opens before the first's window has ended.
    driver.Click(L"DesignCreateTextWnd_CancelBtn");
    GetDesignView().CreateGLCurve(CreateObject::Text);
    ASSERT_EQ(ShowCreateTextDialog(window->GetHWND(), 0, 0, 0, 0), 1u);
    const HWND second = CreateTextWndHandle;
    ASSERT_NE(second, first);
    driver.Use(window->GetHWND());
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(CreateTextWndHandle, second);

    // Both open, the first one ending: the second keeps the handle too.
    ASSERT_EQ(ShowCreateTextDialog(window->GetHWND(), 0, 0, 0, 0), 1u);
    const HWND third = CreateTextWndHandle;
    DestroyWindow(second);
    driver.PumpUntilIdle();
    EXPECT_EQ(CreateTextWndHandle, third);
    DestroyWindow(third);
    EXPECT_EQ(CreateTextWndHandle, nullptr);
}

TEST(TextDialogFaces, TheTableStopsAtItsSizeAndTheNamesAreSortedByUtf16Units) {
    // U+10000 is a surrogate pair in UTF-16 and so sorts before U+FF01.
    EXPECT_EQ(DesignCreateTextWnd::OfferedFaceNames({L"\uFF01", L"\U00010000", L"B", L"@B", L"", L"A", L"B"}),
              (std::vector<std::wstring>{L"A", L"B", L"\U00010000", L"\uFF01"}));

    std::vector<std::wstring> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back(L"Face " + std::to_wstring(10000 + i));
    ardenix::SetFontFamilyNames(many);
    CUITestDriver driver;
    UseProgramSkin();
    auto* dialog = new DesignCreateTextWnd(0, 0, 0, 0);
    ASSERT_NE(driver.Open(dialog, nullptr, kVisiblePopupStyle, kTopmostToolWindowExStyle), nullptr);
    const std::vector<CDuiString> items = driver.Items(L"DesignCreateTextFontEdits");
    ASSERT_EQ(items.size(), DesignCreateTextWnd::kMaxFaceNames);
    EXPECT_EQ(items.back().str(), L"Face " + std::to_wstring(10000 + DesignCreateTextWnd::kMaxFaceNames - 1));
    EXPECT_EQ(driver.CurSel(L"DesignCreateTextFontEdits"), 0);  // no "Times New Roman"
    DestroyWindow(driver.Current());
    ardenix::SetFontFamilyNames(std::nullopt);
}
