/*
 * Drives edit fields with keys, mouse and clipboard in a test window and checks the text, caret,
 * selection, painting and notifications. Typed keys go to the control with the focus, and each
 * step starts from the focus, caret and selection that the step before left, so the steps of the
 * long editing test cannot be reordered. Click positions inside the text come from measured
 * widths, so they follow the font in use.
 */
#include "platform/ui/UIEdit.h"

#include <gtest/gtest.h>

#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIEditTest, TypingKeepsToTheLimitsOfTheField) {
    // The stored and the painted text are checked apart because they may differ: a password field
    // keeps "abc" but paints "***", and an empty field paints its tip while its text stays empty.
    // Refused characters are dropped one by one, so "1a2-3" leaves 123.
    struct Case {
        const wchar_t* attributes;
        const wchar_t* typed;
        const wchar_t* text;
        const wchar_t* painted;
    } cases[] = {
        {L"", L"abc", L"abc", L"abc"},
        {L"maxchar=\"3\"", L"abcdef", L"abc", L"abc"},
        {L"numberonly=\"true\"", L"1a2-3", L"123", L"123"},
        {L"readonly=\"true\"", L"abc", L"", L""},
        {L"password=\"true\"", L"abc", L"abc", L"***"},
        {L"password=\"true\" passwordchar=\"#\"", L"ab", L"ab", L"##"},
        {L"tipvalue=\"Amount\"", L"", L"", L"Amount"},
        {L"", L"ab\b\bc\b", L"", L""},  // backspace removes, and stops at empty
    };
    for (auto& c : cases) {
        CUITestDriver driver;
        // The attributes go into the tag as they are, so a row can give none or several.
        std::wstring layout = std::wstring(L"<Window><VerticalLayout><Edit name=\"e\" height=\"30\" ") + c.attributes +
                              L"/><Control/></VerticalLayout></Window>";
        auto window = std::make_unique<TestWindow>(layout);
        ASSERT_NE(driver.Open(window.get()), nullptr);
        driver.TypeText(L"e", c.typed);
        driver.PumpUntilIdle();
        EXPECT_EQ(driver.Text(L"e"), c.text) << c.attributes << " " << c.typed;
        EXPECT_EQ(driver.PaintedText(driver.Find(L"e")), c.painted) << c.attributes << " " << c.typed;
    }
}

TEST(UIEditTest, EachChangeAndReturnAreReportedOnlyWithTheFocus) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <Edit name="e" height="30" tipvalue="Name" tipvaluecolor="#FF999999"/><Button name="b" height="30"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    // The field is empty and not yet clicked, so what it paints is the tip in the colour of the
    // tip.
    EXPECT_EQ(driver.PaintedTextColor(driver.Find(L"e")), 0xFF999999u);
    driver.Click(L"b");
    driver.Type(L"xy");  // the button has the focus
    EXPECT_EQ(driver.Text(L"e"), L"");
    driver.ClearNotifications();
    driver.TypeText(L"e", L"xy");
    driver.SendKey(VK_RETURN);
    // Two characters make two changes. Return is reported under its own name and does not count as
    // a change.
    EXPECT_EQ(driver.NotificationsOf(L"textchanged").size(), 2u);
    EXPECT_EQ(driver.NotificationsOf(L"return").size(), 1u);
    // The field was the last one typed into, so the "z" must be refused because it is disabled.
    driver.FindAs<CEditUI>(L"e")->SetEnabled(false);
    driver.Type(L"z");
    EXPECT_EQ(driver.Text(L"e"), L"xy");
}

TEST(UIEditTest, TheMouseAndTheKeysEditInTheMiddleAndTheClipboardCarriesBetweenFields) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window size="300,100"><VerticalLayout>
      <Edit name="a" height="30" width="200" text="1520*3000"/><Edit name="b" height="30" width="200"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    auto* a = driver.FindAs<CEditUI>(L"a");
    const RECT field = driver.Rect(L"a");
    const int textLeft = field.left + 4;  // the default padding
    const int y = (field.top + field.bottom) / 2;
    // Gives the x position just behind a prefix of the text in "a". It measures with the manager
    // and font of that field, so the window must be open, and the prefix has to match the text
    // shown at that moment.
    const auto xAfter = [&](const wchar_t* prefix) {
        return textLeft + CRasterCanvas::MeasureTextWidth(a->GetManager(), prefix, a->GetFont());
    };
    // A click between "15" and "20", Backspace, Right, 5.
    driver.ClickAt(POINT{xAfter(L"15"), y});
    EXPECT_EQ(a->GetCaret(), 2u);
    // With the caret as a bar: 15|20 becomes 1|20 after Backspace, 12|0 after Right and 125|0
    // after the 5.
    driver.SendKey(VK_BACK);
    driver.SendKey(VK_RIGHT);
    driver.Type(L"5");
    EXPECT_EQ(driver.Text(L"a"), L"1250*3000");
    // A double click on 3000 selects it; typing replaces it.
    driver.DoubleClickAt(POINT{xAfter(L"1250*30"), y});
    // The selection stops at the "*", which has index 4. The digits 3000 take the indexes 5 to 8,
    // and the end is the index behind the last one, 9.
    EXPECT_EQ(a->GetSelStart(), 5u);
    EXPECT_EQ(a->GetSelEnd(), 9u);
    const TWindowImage shown = driver.Capture();
    // Counts the pixels in the field that have exactly the selection colour. The digits cover part
    // of the highlight, so the check asks for a modest minimum and not for an exact number.
    int highlighted = 0;
    for (int x = field.left; x < field.right; ++x)
        for (int row = field.top; row < field.bottom; ++row)
            highlighted += shown.Pixel(x, row) == ardenix::kEditSelectionColor;
    EXPECT_GT(highlighted, 50) << "the selection is not drawn";
    driver.Type(L"2500");
    EXPECT_EQ(driver.Text(L"a"), L"1250*2500");
    // A drag over 1250 selects it; Ctrl+C and Ctrl+V in the other field copy it there.
    driver.MouseDown(POINT{textLeft, y});
    driver.MouseMove(POINT{xAfter(L"1250"), y});
    driver.MouseUp(POINT{xAfter(L"1250"), y});
    EXPECT_EQ(a->GetSelStart(), 0u);
    EXPECT_EQ(a->GetSelEnd(), 4u);
    driver.Type(L"\x03");  // Ctrl+C
    driver.Click(L"b");
    driver.Type(L"\x16");  // Ctrl+V
    EXPECT_EQ(driver.Text(L"b"), L"1250");
    // Tab into the first field selects its text: typing replaces it; Ctrl+Z brings it back.
    driver.SendKey(VK_TAB);
    // "b" is the last field, so Tab wraps round to the first. The keys below carry no target, so
    // the test stops if the focus is elsewhere.
    ASSERT_TRUE(driver.IsFocused(L"a"));
    driver.Type(L"9");
    EXPECT_EQ(driver.Text(L"a"), L"9");
    driver.Type(L"\x1A");  // Ctrl+Z
    // One undo takes back the whole replacement: the typed 9 goes and all nine characters return.
    EXPECT_EQ(driver.Text(L"a"), L"1250*2500");
    // Shift+End from the start and Delete.
    driver.SendKey(VK_HOME);
    // The step to the right keeps the leading "1" out of the selection, which then covers
    // 250*2500.
    driver.SendKey(VK_RIGHT);
    driver.HoldKey(VK_SHIFT, true);
    driver.SendKey(VK_END);
    // Shift is released first so that Delete arrives as a plain key.
    driver.HoldKey(VK_SHIFT, false);
    driver.SendKey(VK_DELETE);
    EXPECT_EQ(driver.Text(L"a"), L"1");
}

TEST(UIEditTest, ALongTextScrollsToKeepTheCaretInView) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window size="300,100"><VerticalLayout>
      <Edit name="a" height="30" width="60"/><Control/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    driver.TypeText(L"a", L"0123456789abcdefghij");
    const RECT field = driver.Rect(L"a");
    const int y = (field.top + field.bottom) / 2;
    // The end shows: a click at the right edge leaves the caret at the end, not in the middle.
    driver.ClickAt(POINT{field.right - 5, y});
    // The text has ten digits and ten letters, so 20 is the position behind the last one. Were the
    // start still showing, the click would land among the few characters that fit into 60 pixels.
    EXPECT_EQ(driver.FindAs<CEditUI>(L"a")->GetCaret(), 20u);
    // Home brings the start back: a click at the left edge is before "0".
    driver.SendKey(VK_HOME);
    driver.ClickAt(POINT{field.left + 4, y});
    EXPECT_EQ(driver.FindAs<CEditUI>(L"a")->GetCaret(), 0u);
}
