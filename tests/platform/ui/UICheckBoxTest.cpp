/*
 * Clicks check boxes and sets them from code, comparing the checked state with the running count
 * of selectchanged notifications.
 */
#include "platform/ui/UICheckBox.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UICheckBoxTest, TogglesOnEachClickAndReportsEachChange) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <CheckBox name="a" height="30"/><CheckBox name="b" height="30" selected="true"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    auto a = driver.FindAs<CCheckBoxUI>(L"a");
    EXPECT_FALSE(a->GetCheck());
    EXPECT_TRUE(driver.FindAs<CCheckBoxUI>(L"b")->GetCheck());
    // Drops whatever opening the window has sent, so the counts below start from zero.
    driver.ClearNotifications();
    driver.Click(L"a");
    EXPECT_TRUE(a->GetCheck());
    EXPECT_TRUE(driver.IsSelected(L"b"));  // no group: the other stays
    driver.Click(L"a");
    EXPECT_FALSE(a->GetCheck());
    EXPECT_EQ(driver.NotificationsOf(L"selectchanged").size(), 2u);
    // The second argument false changes the state silently, so the count stays at 2. Left out, as
    // in the later call, the change is reported and the count becomes 3.
    a->SetCheck(true, false);
    EXPECT_TRUE(a->GetCheck());
    EXPECT_EQ(driver.NotificationsOf(L"selectchanged").size(), 2u);
    a->SetCheck(false);
    EXPECT_EQ(driver.NotificationsOf(L"selectchanged").size(), 3u);
}
