/*
 * Lays out a row of controls in a window of known size and compares their rectangles, then scrolls
 * a row that is wider than its window.
 */
#include "platform/ui/UIHorizontalLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/RectCompare.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIHorizontalLayoutTest, PlacesLeftToRightWithinTheInset) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><HorizontalLayout inset="5,5,5,5" childpadding="10">
      <Control name="fixed" width="60"/>
      <Control name="short" height="20"/>
      <Control name="rest" minwidth="10"/>
      <Control name="hidden" visible="false" width="500"/>
    </HorizontalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 300, 100), nullptr);
    // The inset leaves 290 of 300, and two gaps of 10 leave 270. After the fixed 60, the other two
    // share 210, 105 each: 75 to 180 and 190 to 295. The hidden control takes neither its 500 nor
    // a gap.
    struct Case {
        const wchar_t* name;
        RECT expected;
    } cases[] = {
        {L"fixed", {5, 5, 65, 95}},
        {L"short", {75, 5, 180, 25}},
        {L"rest", {190, 5, 295, 95}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(driver.Rect(c.name), c.expected) << c.name;
    }
    EXPECT_FALSE(driver.IsVisible(L"hidden"));
}

TEST(UIHorizontalLayoutTest, AWideRowScrollsSideways) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><HorizontalLayout name="row" hscrollbar="true">
      <Control name="a" width="150"/><Control name="b" width="150"/></HorizontalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 50), nullptr);
    auto row = driver.FindAs<CHorizontalLayoutUI>(L"row");
    // Two widths of 150 in a window 200 wide leave 100 to scroll.
    EXPECT_EQ(row->GetScrollRange().cx, 100);
    row->SetScrollStepSize(30);
    row->LineRight();
    // The second control starts at 150 and moves left by one step of 30.
    EXPECT_EQ(driver.Rect(L"b").left, 120);
    row->LineLeft();
    // The first step back already reaches 0; this one must not go below it.
    row->LineLeft();
    EXPECT_EQ(row->GetScrollPos().cx, 0);
}
