/*
 * Checks that a list keeps its rows in a body container of its own, below the header, and that the
 * list and this body share one scroll position.
 */
#include "platform/ui/UIListBody.h"

#include <gtest/gtest.h>

#include "platform/ui/UIList.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/ListLayout.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIListBodyTest, HoldsTheRowsBelowTheHeaderAndScrollsThem) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    auto list = driver.FindAs<CListUI>(L"list");
    CContainerUI* body = list->GetList();
    EXPECT_STREQ(body->GetClass(), L"ListBodyUI");
    EXPECT_EQ(body->GetCount(), 7);
    EXPECT_EQ(driver.Find(L"row0")->GetParent(), body);
    EXPECT_EQ(body->GetPos().top, 20);
    // Set on the body, read back from the list.
    body->SetScrollPos(SIZE{0, 45});
    EXPECT_EQ(list->GetScrollPos().cy, 45);
    // Header height plus the first row's 30, less the scroll: the row starts at 5.
    EXPECT_EQ(driver.Rect(L"row1").top, 20 + 30 - 45);
    // A wheel over the body scrolls it (the event goes up to the list's bar).
    driver.Wheel(L"row3", 1);
    EXPECT_LT(list->GetScrollPos().cy, 45);
}
