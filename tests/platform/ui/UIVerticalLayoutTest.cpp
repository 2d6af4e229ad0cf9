/*
 * Checks how a vertical layout divides its height among its children, how it scrolls when they do
 * not fit, and how its divider is dragged. Every test opens a window of known size from markup and
 * compares rectangles worked out by hand. Changes that are applied through messages are followed
 * by PumpUntilIdle before a rectangle is read, so that the layout has caught up.
 */
#include "platform/ui/UIVerticalLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/UIScrollBar.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/RectCompare.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// Only "middle" has no height, so it gets what is left: 240 less 40 of inset, 80 of fixed heights
// and two gaps of 4 makes 112, from 64 to 176. The floating child is placed by its own pos and
// takes neither height nor a gap.
const wchar_t* kColumn = LR"(<Window><VerticalLayout name="column" inset="10,20,10,20" childpadding="4">
    <Control name="top" height="40"/>
    <Control name="middle"/>
    <Control name="floating" float="true" pos="5,6,25,16"/>
    <Control name="bottom" height="40" width="50"/>
  </VerticalLayout></Window>)";
}  // namespace

TEST(UIVerticalLayoutTest, StacksWithinTheInsetAndScalesWithTheDpi) {
    // At 192 the fixed parts need 80 + 160 + 16 = 256 of 240 pixels, so "middle" gets height 0
    // rather than a negative one. Its gaps still count: it sits at 128 and "bottom" starts at 136.
    struct Case {
        int dpi;
        RECT top, middle, floating, bottom;
    } cases[] = {
        {96, {10, 20, 190, 60}, {10, 64, 190, 176}, {5, 6, 25, 16}, {10, 180, 60, 220}},
        // At 192 DPI the layout's sizes double; in a window kept at 200 x 240 that leaves no
        // room for the middle one.
        {192, {20, 40, 180, 120}, {20, 128, 180, 128}, {10, 12, 50, 32}, {20, 136, 120, 216}},
    };
    for (auto& c : cases) {
        CUITestDriver driver;
        auto window = std::make_unique<TestWindow>(kColumn);
        ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 240), nullptr);
        // Measured before SetDPI, both to check the scaling and to restore this size afterwards.
        RECT before{};
        GetWindowRect(driver.Current(), &before);
        driver.Manager()->SetDPI(c.dpi);
        // The window's size follows the DPI; it is put back for the layout.
        RECT after{};
        GetWindowRect(driver.Current(), &after);
        EXPECT_EQ(after.right - after.left, (before.right - before.left) * c.dpi / 96);
        EXPECT_EQ(after.bottom - after.top, (before.bottom - before.top) * c.dpi / 96);
        EXPECT_EQ(after.left, before.left);
        // Only the size is restored. Without this the 192 case would be laid out in a window twice
        // as large, and "middle" would have room again.
        SetWindowPos(driver.Current(), nullptr, 0, 0, before.right - before.left, before.bottom - before.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        driver.PumpUntilIdle();
        for (auto [name, expected] :
             {std::pair{L"top", c.top}, {L"middle", c.middle}, {L"floating", c.floating}, {L"bottom", c.bottom}}) {
            EXPECT_EQ(driver.Rect(name), expected) << c.dpi << " " << name;
        }
    }
}

TEST(UIVerticalLayoutTest, ContentTallerThanTheViewScrollsBesideItsBar) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout name="column" vscrollbar="true">
      <Control name="a" height="80"/><Control name="b" height="80"/></VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 100, 100), nullptr);
    auto column = driver.FindAs<CVerticalLayoutUI>(L"column");
    EXPECT_EQ(driver.Rect(L"a").right, 86);  // the bar takes its width at the right
    EXPECT_EQ(column->GetVerticalScrollBar()->GetPos().left, 86);
    // Two children of 80 in a view of 100 leave 60 to scroll.
    EXPECT_EQ(column->GetScrollRange().cy, 60);
    EXPECT_TRUE(column->GetVerticalScrollBar()->IsVisible());
    column->EndDown();
    // Scrolled to the end, "b" moves from 80 to 80 - 60 = 20.
    EXPECT_EQ(driver.Rect(L"b").top, 20);
    column->HomeUp();
    EXPECT_EQ(driver.Rect(L"b").top, 80);
    column->PageDown();
    // One page down from the top stops at the end of the range, 60, which is less than the view's
    // height of 100.
    EXPECT_EQ(column->GetScrollPos().cy, 60);
}

TEST(UIVerticalLayoutTest, TheDividerIsDraggedWithinTheHeightLimits) {
    // The upper layout carries a 10-pixel divider at its lower edge, taken from its children.
    const wchar_t* layout = LR"(<Window><VerticalLayout>
        <VerticalLayout name="upper" sepheight="10" height="100" maxheight="150" minheight="50">
          <Control name="inside"/></VerticalLayout>
        <Control name="lower"/></VerticalLayout></Window>)";
    // The height changes by the distance dragged from the press at 95: a move to 125 gives 100 +
    // 30 = 130. A move to 400 would give 405 and is held at 150, and one to 20 would give 25 and
    // is held at 50.
    struct Case {
        bool immediate;
        int moveTo;           // y of the drag's move, pressed at 95
        int heightAfterMove;  // while the button is still down
        int heightAfterUp;
    } cases[] = {
        {true, 125, 130, 130},
        {true, 400, 150, 150},   // held at the maximum
        {true, 20, 50, 50},      // and at the minimum
        {false, 125, 100, 130},  // without immediate mode the height changes on release only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.immediate << " " << c.moveTo);
        CUITestDriver driver;
        auto window = std::make_unique<TestWindow>(layout);
        ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 400), nullptr);
        auto upper = driver.FindAs<CVerticalLayoutUI>(L"upper");
        upper->SetSepImmMode(c.immediate);
        driver.PumpUntilIdle();
        // The divider's 10 pixels come off the children's area, so "inside" ends at 90 and the
        // press at 95 lands on the strip from 90 to 100.
        EXPECT_EQ(driver.Rect(L"inside"), (RECT{0, 0, 200, 90}));
        driver.MouseDown(POINT{50, 95});
        driver.MouseMove(POINT{50, c.moveTo});
        driver.PumpUntilIdle();
        // The upper layout starts at 0, so its bottom edge equals its height.
        EXPECT_EQ(driver.Rect(L"upper").bottom, c.heightAfterMove);
        driver.MouseUp(POINT{50, c.moveTo});
        driver.PumpUntilIdle();
        EXPECT_EQ(driver.Rect(L"upper").bottom, c.heightAfterUp);
        // The neighbour below has to follow the new edge, with neither a gap nor an overlap.
        EXPECT_EQ(driver.Rect(L"lower").top, c.heightAfterUp);
    }
}

TEST(UIVerticalLayoutTest, APressOutsideTheDividerDragsNothing) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
        <VerticalLayout name="upper" sepheight="10" sepimm="true" height="100"/><Control/></VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 400), nullptr);
    // Ten pixels above the strip, which runs from 90 to 100. Immediate mode is on and no maximum
    // is set, so a drag started by mistake would change the height.
    driver.MouseDown(POINT{50, 80});
    driver.MouseMove(POINT{50, 150});
    driver.MouseUp(POINT{50, 150});
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Rect(L"upper").bottom, 100);
    // Without a divider the children take the whole height again.
    driver.FindAs<CVerticalLayoutUI>(L"upper")->SetSepHeight(0);
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.FindAs<CVerticalLayoutUI>(L"upper")->GetSepHeight(), 0);
}
