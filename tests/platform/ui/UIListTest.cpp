/*
 * Tests the list as a whole: row numbering, selection, scrolling and the settings it hands to its
 * rows. The tests open the same layout of seven rows at different heights, since the scroll range
 * is the height of the rows less that of the body. Layout changes are pumped through before
 * rectangles or paint items are read.
 */
#include "platform/ui/UIList.h"

#include <gtest/gtest.h>

#include "platform/ui/UIListHeader.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIScrollBar.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/ListLayout.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIListTest, TheHeaderIsNotARowAndRowsKnowTheirIndex) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    auto list = driver.FindAs<CListUI>(L"list");
    EXPECT_EQ(list->GetCount(), 7);
    EXPECT_EQ(list->GetHeader(), driver.Find(L"header"));
    // The header is a control of the list but has no row index.
    EXPECT_EQ(list->GetItemIndex(driver.Find(L"header")), -1);
    for (int i = 0; i < list->GetCount(); ++i) {
        auto row = static_cast<IListItemUI*>(list->GetItemAt(i)->GetInterface(L"ListItem"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetIndex(), i);
        // The owner is held as an interface, so the list is cast to that interface before
        // comparing.
        EXPECT_EQ(row->GetOwner(), static_cast<IListOwnerUI*>(list));
    }
    // Inserting and removing renumber the rows after them.
    auto* inserted = new CListLabelElementUI;
    EXPECT_TRUE(list->AddAt(inserted, 1));
    // The row that was at 1 has moved to 2; after the removal it is back at 1.
    EXPECT_EQ(static_cast<IListItemUI*>(list->GetItemAt(2)->GetInterface(L"ListItem"))->GetIndex(), 2);
    EXPECT_TRUE(list->Remove(inserted));
    EXPECT_EQ(static_cast<IListItemUI*>(list->GetItemAt(1)->GetInterface(L"ListItem"))->GetIndex(), 1);
}

TEST(UIListTest, SelectingSkipsDisabledRowsAndScrollsTheRowIntoView) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    auto list = driver.FindAs<CListUI>(L"list");
    // The cases run in order on one list. Row 2 is disabled: the call fails and the earlier
    // selection of row 1 is cleared. Asking for -1 clears the selection and counts as success,
    // while 9 lies beyond the seven rows and fails.
    struct Case {
        int index;
        bool selected;
        int current;
    } cases[] = {{1, true, 1}, {2, false, -1}, {-1, true, -1}, {9, false, -1}, {6, true, 6}, {0, true, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(list->SelectItem(c.index), c.selected) << c.index;
        EXPECT_EQ(list->GetCurSel(), c.current) << c.index;
    }
    list->SelectItem(6);
    driver.PumpUntilIdle();
    // 210 of rows in an 80 high body: the last row's bottom meets the body's.
    EXPECT_EQ(driver.Rect(L"label6").bottom, 100);
    // 210 of rows less the 80 of the body is 130, the end of the range.
    EXPECT_EQ(list->GetScrollPos().cy, 130);
    // Selecting the first row scrolls all the way back.
    list->SelectItem(0);
    EXPECT_EQ(list->GetScrollPos().cy, 0);
}

TEST(UIListTest, KeysAndTheWheelScrollTheBody) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    auto list = driver.FindAs<CListUI>(L"list");
    list->SetScrollStepSize(10);
    // A notch is three lines.
    driver.Wheel(L"row0", -3);
    EXPECT_EQ(list->GetScrollPos().cy, 90);
    // The bar and the list must agree on the position.
    EXPECT_EQ(list->GetVerticalScrollBar()->GetScrollPos(), 90);
    list->LineUp();
    EXPECT_EQ(list->GetScrollPos().cy, 80);
    EXPECT_EQ(list->GetScrollRange().cy, 130);
}

TEST(UIListTest, HiddenHeaderRowPaddingHotColourAndOffsetsFromTheTop) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    // With the header hidden the body is 170 high, which leaves 210 - 170 = 40 to scroll.
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 170), nullptr);
    auto list = driver.FindAs<CListUI>(L"list");
    list->SetAttribute(L"header", L"hidden");
    list->SetItemTextPadding(RECT{10, 0, 0, 0});
    list->SetItemHotBkColor(0xFFBDE71C);
    list->SetScrollStepSize(10);
    driver.PumpUntilIdle();
    // Without the header the body starts at the top.
    EXPECT_EQ(driver.Rect(L"row0").top, 0);
    // Five rows of 30 lie above this one.
    EXPECT_EQ(list->GetItemOffsetFromTop(driver.Find(L"label5")), 150);
    // The hot colour is painted only while the mouse is over the row, so the pointer moves there
    // before the repaint.
    driver.MouseMove(driver.CenterOf(L"label5"));
    driver.PumpUntilIdle();
    CControlUI* label = driver.Find(L"label5");
    bool hot = false;
    for (const TPaintItem& item : driver.Painted(label)) {
        if (item.kind == TPaintItem::Color && item.color == 0xFFBDE71C)
            hot = true;
        if (item.kind == TPaintItem::Text) {
            // The text starts at the left padding of 10 set on the list.
            EXPECT_EQ(item.rect.left, 10);
        }
    }
    EXPECT_TRUE(hot);
    EXPECT_EQ(list->GetItemTextPadding().left, 10);
    EXPECT_EQ(list->GetItemHotBkColor(), 0xFFBDE71Cu);

    // Scrolling is told by the body, whose parent is the list; offsets follow the scroll.
    driver.ClearNotifications();
    driver.Wheel(L"row0", -2);
    auto scrolls = driver.NotificationsOf(L"scroll");
    // The first notch scrolls by 3 x 10 = 30 and the second is cut short at 40. Both move the
    // body, so both are reported.
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].pSender, list->GetList());
    EXPECT_EQ(scrolls[0].pSender->GetParent(), list);
    // Two notches of three rows reach the end of the range, 40.
    EXPECT_EQ(list->GetItemOffsetFromTop(driver.Find(L"row0")), -40);
    // The second row starts at 30, less the scroll of 40.
    EXPECT_EQ(list->GetItemOffsetFromTop(driver.Find(L"row1")), -10);
    EXPECT_EQ(list->GetItemOffsetFromTop(list), 0);  // not a row
}
