/*
 * Tests a column head's attributes and clicks, first on a bare item and then inside an open list.
 * The check box test clicks on the box, beside it and across its edge, comparing the box's state
 * with the notifications sent. The driver gathers notifications until they are cleared, so the
 * later counts include the earlier ones.
 */
#include "platform/ui/UIListHeaderItem.h"

#include <gtest/gtest.h>

#include "platform/ui/UIRender.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/ListLayout.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIListHeaderItemTest, AttributesAndAClickOnTheHead) {
    // Needs no window: these are the defaults, followed by the values set from attributes.
    CListHeaderItemUI item;
    EXPECT_EQ(item.GetSepWidth(), 4);
    EXPECT_TRUE(item.IsDragable());
    item.SetAttributeList(LR"(sepwidth="-2" sepimage="sep.png" dragable="false")");
    // A negative width is kept with its sign.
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

// A head with a check box: a click on the box toggles it and reports the new state; a click
// beside it stays the head's click; setting the state in code reports only a change.
TEST(UIListHeaderItemTest, ACheckableHeadTogglesItsBoxAndReportsTheState) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><List name="list">
      <ListHeader height="30"><ListHeaderItem name="box" width="120" checkable="true" checkboxsize="18,18"
        checkboxnormalimage="box.png" checkboxselectedimage="ticked.png"/><ListHeaderItem name="h1" text="Size"/>
      </ListHeader></List></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    // Registers tiny bitmaps under the two image names, so that painting finds them without any
    // files.
    for (const wchar_t* name : {L"box.png", L"ticked.png"}) {
        BYTE* bits = nullptr;
        driver.Manager()->AddImage(name, CRenderEngine::CreateARGB32Bitmap(nullptr, 1, 1, &bits), 1, 1, false);
    }
    auto* box = driver.FindAs<CListHeaderItemUI>(L"box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsCheckable());
    const RECT head = box->GetPos();
    const RECT place = box->GetCheckBoxRect();
    EXPECT_EQ(place.right - place.left, 18);
    // The box sits in the middle of the head: a head from 0 to 120 puts an 18 wide box at 51 to
    // 69.
    EXPECT_EQ((place.left + place.right) / 2, (head.left + head.right) / 2);
    // The painted images are read only after a forced repaint, here and after the click.
    box->Invalidate();
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.PaintedImages(box), std::vector<CDuiString>{L"box.png"});

    const POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    driver.ClickAt(centre);
    EXPECT_TRUE(box->GetCheck());
    box->Invalidate();
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.PaintedImages(box), std::vector<CDuiString>{L"ticked.png"});
    driver.ClickAt(centre);
    EXPECT_FALSE(box->GetCheck());
    auto checks = driver.NotificationsOf(DUI_MSGTYPE_LISTHEADITEMCHECKED);
    // One notification for each click, with wParam 1 for ticked and 0 for cleared.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].sender, L"box");
    EXPECT_EQ(checks[0].wParam, 1u);
    EXPECT_EQ(checks[1].wParam, 0u);
    // A click on the box is not also reported as a click on the head.
    EXPECT_TRUE(driver.NotificationsOf(L"headerclick").empty());

    // Beside the box: the head's click, the box as it was.
    driver.ClickAt(POINT{head.left + 5, centre.y});
    // Five pixels from the head's left edge is well outside the centred box.
    EXPECT_FALSE(box->GetCheck());
    EXPECT_EQ(driver.NotificationsOf(L"headerclick").size(), 1u);
    // Pressed on the box, released beside it: nothing.
    driver.MouseDown(centre);
    driver.MouseUp(POINT{head.left + 5, centre.y});
    EXPECT_FALSE(box->GetCheck());

    // The second argument false changes the state without a notification. The next call finds the
    // box already ticked, so it reports nothing either and the count stays at 2.
    box->SetCheck(true, false);
    box->SetCheck(true);
    EXPECT_EQ(driver.NotificationsOf(DUI_MSGTYPE_LISTHEADITEMCHECKED).size(), 2u);
    // A real change made in code is reported, which makes it 3.
    box->SetCheck(false);
    EXPECT_EQ(driver.NotificationsOf(DUI_MSGTYPE_LISTHEADITEMCHECKED).size(), 3u);
}
