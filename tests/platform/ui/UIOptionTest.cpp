/*
 * Tests options that form a group and switch the pages of a tab layout, next to a check box that
 * stands alone. Both tests open the same window, clear the notifications sent so far, then select
 * options and look at the state, the visible page and the "selectchanged" messages.
 */
#include "platform/ui/UIOption.h"

#include <gtest/gtest.h>

#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// Each option names the tab layout and the index of its page. The three share a group, so
// selecting one clears the others; the check box has no group and toggles by itself.
const wchar_t* kTabs = LR"(<Window size="400,300">
  <VerticalLayout>
    <HorizontalLayout height="30">
      <Option name="first" width="100" group="pages" selected="true" bindtabindex="0" bindtablayoutname="pages"/>
      <Option name="second" width="100" group="pages" bindtabindex="1" bindtablayoutname="pages"/>
      <Option name="third" width="100" group="pages" bindtabindex="2" bindtablayoutname="pages"/>
      <CheckBox name="check" width="60"/>
    </HorizontalLayout>
    <TabLayout name="pages">
      <Label name="page0" text="zero"/>
      <Label name="page1" text="one"/>
      <Label name="page2" text="two"/>
    </TabLayout>
  </VerticalLayout>
</Window>)";
}  // namespace

TEST(UIOptionTest, GroupSelectsOneAndBindsTheTabPage) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kTabs);
    ASSERT_NE(driver.Open(window.get()), nullptr);
    EXPECT_TRUE(driver.IsSelected(L"first"));
    EXPECT_TRUE(driver.IsVisible(L"page0"));

    // Drops what opening the window sent, so that the count below covers the selection alone.
    driver.ClearNotifications();
    driver.SelectOption(L"third");
    EXPECT_TRUE(driver.IsSelected(L"third"));
    EXPECT_FALSE(driver.IsSelected(L"first"));
    EXPECT_FALSE(driver.IsSelected(L"second"));
    EXPECT_TRUE(driver.IsVisible(L"page2"));
    EXPECT_FALSE(driver.IsVisible(L"page0"));
    // The third option is bound to index 2, and the tab layout follows it.
    EXPECT_EQ(driver.FindAs<CTabLayoutUI>(L"pages")->GetCurSel(), 2);
    // One "selectchanged", from the option that became selected; the cleared one stays silent.
    auto changes = driver.NotificationsOf(L"selectchanged");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].sender, L"third");
    // The visible page covers the tab layout's area below the option row.
    RECT page = driver.Rect(L"page2");
    // The option row is 30 high and the window 300, so the page runs from 30 to 300.
    EXPECT_EQ(page.top, 30);
    EXPECT_EQ(page.bottom, 300);
}

TEST(UIOptionTest, SelectChangedOnlyOnARealChange) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kTabs);
    ASSERT_NE(driver.Open(window.get()), nullptr);
    driver.ClearNotifications();
    driver.SelectOption(L"first");  // already selected
    EXPECT_TRUE(driver.NotificationsOf(L"selectchanged").empty());
    // The click itself is still reported, though the selection did not change.
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 1u);

    // Deselecting an option of a group stays silent even when asked to notify.
    driver.FindAs<COptionUI>(L"first")->Selected(false, true);
    EXPECT_FALSE(driver.IsSelected(L"first"));
    EXPECT_TRUE(driver.NotificationsOf(L"selectchanged").empty());

    // A check box toggles and reports both directions.
    driver.SelectOption(L"check");
    EXPECT_TRUE(driver.IsSelected(L"check"));
    driver.SelectOption(L"check");
    EXPECT_FALSE(driver.IsSelected(L"check"));
    // Nothing earlier in this test sent one, so these two are the check box's, one for ticking and
    // one for clearing.
    EXPECT_EQ(driver.NotificationsOf(L"selectchanged").size(), 2u);
}
