#include "platform/ui/UIEdit.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIEditTest, TypingKeepsToTheLimitsOfTheField) {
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
    EXPECT_EQ(driver.PaintedTextColor(driver.Find(L"e")), 0xFF999999u);
    driver.Click(L"b");
    driver.Type(L"xy");  // the button has the focus
    EXPECT_EQ(driver.Text(L"e"), L"");
    driver.ClearNotifications();
    driver.TypeText(L"e", L"xy");
    driver.SendKey(VK_RETURN);
    EXPECT_EQ(driver.NotificationsOf(L"textchanged").size(), 2u);
    EXPECT_EQ(driver.NotificationsOf(L"return").size(), 1u);
    driver.FindAs<CEditUI>(L"e")->SetEnabled(false);
    driver.Type(L"z");
    EXPECT_EQ(driver.Text(L"e"), L"xy");
}
