/*
 * Checks that a tab layout shows one page at a time and keeps its selected index in step with its
 * children. The first test opens a window from markup and reads rectangles, visibility and
 * notifications through the driver. The second changes the pages of a layout that has no window.
 */
#include "platform/ui/UITabLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UITabLayoutTest, OnlyTheSelectedPageShowsOverTheWholeArea) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><TabLayout name="tabs" selectedid="1" inset="2,2,2,2">
      <Control name="p0"/><Control name="p1"/><Control name="p2"/></TabLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 100, 80), nullptr);
    auto tabs = driver.FindAs<CTabLayoutUI>(L"tabs");
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_FALSE(driver.IsVisible(L"p0"));
    EXPECT_TRUE(driver.IsVisible(L"p1"));
    RECT rc = driver.Rect(L"p1");
    EXPECT_EQ(rc.left, 2);
    EXPECT_EQ(rc.bottom, 78);

    driver.ClearNotifications();
    EXPECT_TRUE(tabs->SelectItem(2));
    EXPECT_TRUE(tabs->SelectItem(2));  // already selected: no second notification
    EXPECT_FALSE(tabs->SelectItem(3));
    auto selects = driver.NotificationsOf(L"tabselect");
    ASSERT_EQ(selects.size(), 1u);
    // wParam carries the new index and lParam the one left; the refused index 3, past the last
    // page 2, added nothing to the list.
    EXPECT_EQ(selects[0].wParam, 2u);
    EXPECT_EQ(selects[0].lParam, 1);
    // The page is given as a control here, and with false as the second argument the change raises
    // no notification.
    EXPECT_TRUE(tabs->SelectItem(driver.Find(L"p0"), false));
    EXPECT_EQ(driver.NotificationsOf(L"tabselect").size(), 1u);
}

TEST(UITabLayoutTest, TheSelectionFollowsAddingAndRemovingPages) {
    CTabLayoutUI tabs;
    EXPECT_EQ(tabs.GetCurSel(), -1);
    auto* first = new CControlUI;
    auto* second = new CControlUI;
    tabs.Add(first);
    tabs.Add(second);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_FALSE(second->IsVisible());
    tabs.AddAt(new CControlUI, 0);  // before the selected page
    EXPECT_EQ(tabs.GetCurSel(), 1);
    // The pages go from new, first, second to new, second, so index 1 stays and now means second.
    EXPECT_TRUE(tabs.Remove(first));  // the selected page: the next one takes its place
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(tabs.Remove(second));  // the last one: the one before
    EXPECT_EQ(tabs.GetCurSel(), 0);
    tabs.RemoveAll();
    EXPECT_EQ(tabs.GetCurSel(), -1);
}
