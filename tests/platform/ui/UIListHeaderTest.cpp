/*
 * Checks where the header places its columns, that the list learns how many there are, and that
 * hiding the header frees its room.
 */
#include "platform/ui/UIListHeader.h"

#include <gtest/gtest.h>

#include "platform/ui/UIList.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/ListLayout.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIListHeaderTest, ColumnsLeftToRightAtTheTopAndTheirCountGoesToTheList) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    RECT header = driver.Rect(L"header");
    EXPECT_EQ(header.top, 0);
    EXPECT_EQ(header.bottom, 20);
    // The first column is 120 wide; the second takes the 80 left of 200.
    EXPECT_EQ(driver.Rect(L"h0").right, 120);
    EXPECT_EQ(driver.Rect(L"h1").left, 120);
    EXPECT_EQ(driver.Rect(L"h1").right, 200);
    auto list = driver.FindAs<CListUI>(L"list");
    EXPECT_EQ(list->GetListInfo()->nColumns, 2);
    // A hidden or empty header takes no room.
    list->GetHeader()->SetVisible(false);
    // The rows move up from 20 to 0 only once the layout has run again.
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Rect(L"row0").top, 0);
}
