/*
 * Checks how a control takes its settings from styles and attribute lists, and how it answers
 * placement, hit tests, focus and a right click. Tests of parsing and geometry work on a bare
 * CControlUI, while those that need styles, painting or clicks build a TestWindow from inline XML
 * and drive it through CUITestDriver. In the latter the window must be opened before a control is
 * looked up by name. Where a test walks a table of cases, it streams the name or input of the row
 * into each expectation, so a failure tells which row broke.
 */
#include "platform/ui/UIControl.h"

#include <gtest/gtest.h>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIControlTest, StylesApplyTheirListAndOnesNamingThemselvesApplyOnce) {
    CUITestDriver driver;
    // "self" names itself, and "ping" and "pong" name each other, so the build ends only if a
    // style that is already being applied is skipped. For the control "ping", the style "pong"
    // sets the height 22, its reference back to "ping" adds nothing, and then the width 50
    // follows.
    auto window = std::make_unique<TestWindow>(LR"(<Window>
    <Style name="self" value="width=&quot;40&quot; style=&quot;self&quot; height=&quot;12&quot;"/>
    <Style name="ping" value="style=&quot;pong&quot; width=&quot;50&quot;"/>
    <Style name="pong" value="style=&quot;ping&quot; height=&quot;22&quot;"/>
    <Style name="base" value="bkcolor=&quot;#FF010203&quot;"/>
    <Style name="derived" value="style=&quot;base&quot; width=&quot;70&quot;"/>
    <Style name="twice" value="style=&quot;base&quot; style=&quot;base&quot; height=&quot;33&quot;"/>
    <VerticalLayout>
      <Control name="self" style="self"/>
      <Control name="ping" style="ping"/>
      <Control name="derived" style="derived"/>
      <Control name="twice" style="twice"/>
      <Control name="unknown" style="nothing" width="5"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    // A 0 is what the control reports when nothing set the value. "twice" names "base" two times
    // in a row, which is no cycle, so the list must go on to the height 33. "unknown" names a
    // style that does not exist and must still take its own width of 5.
    struct Case {
        const wchar_t* name;
        int width, height;
        DWORD bkcolor;
    } cases[] = {
        {L"self", 40, 12, 0},          {L"ping", 50, 22, 0},  {L"derived", 70, 0, 0xFF010203},
        {L"twice", 0, 33, 0xFF010203}, {L"unknown", 5, 0, 0},
    };
    for (auto& c : cases) {
        CControlUI* control = driver.Find(c.name);
        // The lookup result is dereferenced below, so a missing control has to end the test here.
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->GetFixedWidth(), c.width) << c.name;
        EXPECT_EQ(control->GetFixedHeight(), c.height) << c.name;
        EXPECT_EQ(control->GetBkColor(), c.bkcolor) << c.name;
    }
}

TEST(UIControlTest, AttributesSetWhatTheyName) {
    CControlUI control;
    control.SetAttributeList(LR"(name="c" text="hello" tooltip="tip" userdata="u" tag="123456789012"
      width="30" height="-4" minwidth="5" maxheight="60" padding="1,2,3,4" bordersize="2"
      bordercolor="#FF000001" enabled="false" mouse="false" keyboard="false" menu="true" float="true"
      virtualwnd="page" visible="false" nosuch="ignored")");
    EXPECT_EQ(control.GetName(), L"c");
    EXPECT_EQ(control.GetText(), L"hello");
    EXPECT_EQ(control.GetToolTip(), L"tip");
    EXPECT_EQ(control.GetUserData(), L"u");
    // The value is above 4294967295, so it comes back whole only from a tag wider than 32 bits.
    EXPECT_EQ(control.GetTag(), 123456789012u);
    EXPECT_EQ(control.GetFixedWidth(), 30);
    EXPECT_EQ(control.GetFixedHeight(), 0);  // a negative size is refused
    EXPECT_EQ(control.GetMinWidth(), 5);
    EXPECT_EQ(control.GetMaxHeight(), 60);
    // The list sets no maxwidth, so this is the default of a new control.
    EXPECT_EQ(control.GetMaxWidth(), 9999);
    RECT pad = control.GetPadding();
    // 1 + 2 + 3 + 4 = 10, so a side that is lost changes the sum.
    EXPECT_EQ(pad.left + pad.top + pad.right + pad.bottom, 10);
    EXPECT_EQ(control.GetBorderSize(), 2);
    EXPECT_EQ(control.GetBorderColor(), 0xFF000001u);
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_FALSE(control.IsMouseEnabled());
    EXPECT_FALSE(control.IsKeyboardEnabled());
    EXPECT_TRUE(control.IsContextMenuUsed());
    EXPECT_TRUE(control.IsFloat());
    EXPECT_EQ(control.GetVirtualWnd(), L"page");
    EXPECT_FALSE(control.IsVisible());
}

TEST(UIControlTest, PosGivesTheFloatingPlaceAndHugeValuesAreClamped) {
    // The size is the difference of the edges: 110 - 10 = 100 and 70 - 20 = 50. Each edge is
    // clamped before the subtraction, which is why the last row is twice the limit wide.
    // Subtracting the raw numbers would overflow a 32-bit value.
    struct Case {
        const wchar_t* pos;
        LONG x, y, width, height;
    } cases[] = {
        {L"10,20,110,70", 10, 20, 100, 50},
        {L"0,0,2147483647,2147483647", 0, 0, UIAttr::kMaxIntAttribute, UIAttr::kMaxIntAttribute},
        {L"-2147483648,0,2147483647,1", -UIAttr::kMaxIntAttribute, 0, 2 * UIAttr::kMaxIntAttribute, 1},
    };
    for (auto& c : cases) {
        CControlUI control;
        control.SetAttribute(L"pos", c.pos);
        SIZE xy = control.GetFixedXY();
        EXPECT_EQ(xy.cx, c.x) << c.pos;
        EXPECT_EQ(xy.cy, c.y) << c.pos;
        EXPECT_EQ(control.GetFixedWidth(), c.width) << c.pos;
        EXPECT_EQ(control.GetFixedHeight(), c.height) << c.pos;
    }
}

TEST(UIControlTest, HitTestsFollowVisibilityEnablingAndTheMouseFlag) {
    CControlUI control;
    control.SetPos(RECT{10, 10, 20, 20}, false);
    // This callback accepts whatever control it is handed, so the outcome depends on the filtering
    // in FindControl alone.
    auto self = [](CControlUI* c, LPVOID) -> CControlUI* { return c; };
    // The flags decide which states matter: the hidden control is missed with UIFIND_VISIBLE but
    // found at the same point without it. A cleared mouse flag makes even a plain UIFIND_HITTEST
    // miss.
    struct Case {
        POINT pt;
        bool visible, enabled, mouse;
        UINT flags;
        bool found;
    } cases[] = {
        {{15, 15}, true, true, true, UIFIND_HITTEST, true},
        {{20, 15}, true, true, true, UIFIND_HITTEST, false},  // the right edge is outside
        {{10, 10}, true, true, true, UIFIND_HITTEST, true},
        {{15, 15}, true, true, false, UIFIND_HITTEST, false},
        {{15, 15}, false, true, true, UIFIND_HITTEST | UIFIND_VISIBLE, false},
        {{15, 15}, false, true, true, UIFIND_HITTEST, true},
        {{15, 15}, true, false, true, UIFIND_HITTEST | UIFIND_ENABLED, false},
    };
    for (auto& c : cases) {
        // All rows share one control, so each row sets all three states; otherwise it would
        // inherit those of the row before.
        control.SetVisible(c.visible);
        control.SetEnabled(c.enabled);
        control.SetMouseEnabled(c.mouse);
        POINT pt = c.pt;
        EXPECT_EQ(control.FindControl(self, &pt, c.flags) == &control, c.found) << pt.x << "," << pt.y;
    }
}

TEST(UIControlTest, AnInvertedRectangleIsEmptiedAndSizeHandlersRun) {
    CControlUI control;
    int sized = 0;
    control.OnSize += [&](void*) {
        ++sized;
        return true;
    };
    // The right edge 10 lies left of 50 and the bottom 5 lies above 40. The rectangle collapses
    // onto its left top corner, which stays at (50, 40).
    control.SetPos(RECT{50, 40, 10, 5}, false);
    RECT rc = control.GetPos();
    EXPECT_EQ(rc.left, 50);
    EXPECT_EQ(rc.right, 50);
    EXPECT_EQ(rc.top, 40);
    EXPECT_EQ(rc.bottom, 40);
    EXPECT_EQ(control.GetWidth(), 0);
    // The size handler runs once for the call, even though the resulting rectangle is empty.
    EXPECT_EQ(sized, 1);
}

TEST(UIControlTest, FocusBorderAndContextMenuThroughTheWindow) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <Button name="a" height="30" bordersize="1" bordercolor="#FF000001" focusbordercolor="#FF0000FF"/>
      <Control name="menu" height="30" menu="true"/>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    // Reads the painted items anew on each call and returns the colour of the first border. The
    // fallback 0 equals neither expected colour, so a border that is not painted fails the test
    // too.
    auto borderColour = [&] {
        for (const TPaintItem& item : driver.Painted(L"a"))
            if (item.kind == TPaintItem::Border)
                return item.color;
        return DWORD{0};
    };
    EXPECT_EQ(borderColour(), 0xFF000001u);
    driver.Click(L"a");
    // The work that the click left in the queue has to run before the border is looked at again.
    driver.PumpUntilIdle();
    EXPECT_TRUE(driver.IsFocused(L"a"));
    EXPECT_EQ(borderColour(), 0xFF0000FFu);
    // Drops what the click on "a" reported, so the count below covers the right click alone.
    driver.ClearNotifications();
    driver.RightClick(L"menu");
    EXPECT_EQ(driver.NotificationsOf(L"menu").size(), 1u);
}
