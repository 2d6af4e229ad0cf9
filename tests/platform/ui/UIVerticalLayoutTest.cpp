#include "platform/ui/UIVerticalLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/UIScrollBar.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/RectCompare.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
const wchar_t* kColumn = LR"(<Window><VerticalLayout name="column" inset="10,20,10,20" childpadding="4">
    <Control name="top" height="40"/>
    <Control name="middle"/>
    <Control name="floating" float="true" pos="5,6,25,16"/>
    <Control name="bottom" height="40" width="50"/>
  </VerticalLayout></Window>)";
}  // namespace

TEST(UIVerticalLayoutTest, StacksWithinTheInsetAndScalesWithTheDpi) {
    struct Case {
        int dpi;
        RECT top, middle, floating, bottom;
    } cases[] = {
        {96, {10, 20, 190, 60}, {10, 64, 190, 176}, {5, 6, 25, 16}, {10, 180, 60, 220}},
        // At 192 DPI the layout's sizes double; the window stays 200 x 240, leaving no room
        // for the middle one.
        {192, {20, 40, 180, 120}, {20, 128, 180, 128}, {10, 12, 50, 32}, {20, 136, 120, 216}},
    };
    for (auto& c : cases) {
        CUITestDriver driver;
        auto window = std::make_unique<TestWindow>(kColumn);
        ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 240), nullptr);
        driver.Manager()->SetDPI(c.dpi);
        driver.PumpUntilIdle();
        for (auto [name, expected] :
             {std::pair{L"top", c.top}, {L"middle", c.middle}, {L"floating", c.floating}, {L"bottom", c.bottom}}) {
            EXPECT_EQ(driver.Rect(name), expected) << c.dpi << " " << name;
        }
    }
}

TEST(UIVerticalLayoutTest, ContentTallerThanTheViewScrollsWithoutTakingRoom) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout name="column" vscrollbar="true">
      <Control name="a" height="80"/><Control name="b" height="80"/></VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 100, 100), nullptr);
    auto column = driver.FindAs<CVerticalLayoutUI>(L"column");
    EXPECT_EQ(driver.Rect(L"a").right, 100);  // the bar takes no width
    EXPECT_EQ(column->GetScrollRange().cy, 60);
    EXPECT_TRUE(column->GetVerticalScrollBar()->IsVisible());
    column->EndDown();
    EXPECT_EQ(driver.Rect(L"b").top, 20);
    column->HomeUp();
    EXPECT_EQ(driver.Rect(L"b").top, 80);
    column->PageDown();
    EXPECT_EQ(column->GetScrollPos().cy, 60);
}
