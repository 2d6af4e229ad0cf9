#include "platform/ui/UIListHeaderItem.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/ListLayout.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIListHeaderItemTest, AttributesAndAClickOnTheHead) {
    CListHeaderItemUI item;
    EXPECT_EQ(item.GetSepWidth(), 4);
    EXPECT_TRUE(item.IsDragable());
    item.SetAttributeList(LR"(sepwidth="-2" sepimage="sep.png" dragable="false")");
    EXPECT_EQ(item.GetSepWidth(), -2);
    EXPECT_STREQ(item.GetSepImage(), L"sep.png");
    EXPECT_FALSE(item.IsDragable());

    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    EXPECT_EQ(driver.FindAs<CListHeaderItemUI>(L"h0")->GetSepWidth(), 2);
    EXPECT_EQ(driver.PaintedText(driver.Find(L"h0")), L"Name");
    driver.Click(L"h1");
    auto clicks = driver.NotificationsOf(L"headerclick");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].sender, L"h1");
}
