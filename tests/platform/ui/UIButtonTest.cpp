/*
 * Drives buttons with simulated mouse and keyboard input, then checks what they painted and which
 * notifications they sent. A paint check needs a fixed order: change the state, invalidate the
 * button, pump until idle, then read the painted items. Pointer position and notification counts
 * carry over from step to step within a test, so the steps can't be reordered freely.
 */
#include "platform/ui/UIButton.h"

#include <gtest/gtest.h>

#include "platform/ui/UIRender.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// Rows of height 40 stack from the top, so "ok" ends at 40 and "off" at 80. The plain control
// below gives the tests a spot, (100, 100), that lies over neither button.
const wchar_t* kButtons = LR"(<Window><VerticalLayout>
    <Button name="ok" height="40" text="OK" normalimage="normal" hotimage="hot" pushedimage="pushed"
            disabledimage="disabled" hottextcolor="#FF00FF00" pushedtextcolor="#FFFF0000"/>
    <Button name="off" height="40" enabled="false"/>
    <Control height="40"/></VerticalLayout></Window>)";

// Registers a 1 by 1 bitmap under each image name used in the layout, so the names resolve without
// any image files.
void AddImages(CPaintManagerUI* manager) {
    for (const wchar_t* name : {L"normal", L"hot", L"pushed", L"disabled"}) {
        BYTE* bits = nullptr;
        manager->AddImage(name, CRenderEngine::CreateARGB32Bitmap(nullptr, 1, 1, &bits), 1, 1, false);
    }
}
}  // namespace

TEST(UIButtonTest, StatesPickTheImageAndTheTextColour) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kButtons);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 120), nullptr);
    AddImages(driver.Manager());
    auto ok = driver.Find(L"ok");
    POINT inside = driver.CenterOf(L"ok");
    POINT outside{100, 100};
    // Each step starts from the state the previous one left: the drag out, for instance, needs the
    // button still held from the press.
    struct Step {
        const char* what;
        std::function<void()> act;
        const wchar_t* image;
        // Zero means the text colour isn't checked in this step.
        DWORD textColour;
    } steps[] = {
        {"resting", [] {}, L"normal", 0},
        {"hovered", [&] { driver.MouseMove(inside); }, L"hot", 0xFF00FF00},
        {"pressed", [&] { driver.MouseDown(inside); }, L"pushed", 0xFFFF0000},
        {"dragged out", [&] { driver.MouseMove(outside); }, L"normal", 0},
        {"released outside", [&] { driver.MouseUp(outside); }, L"normal", 0},
        {"disabled", [&] { ok->SetEnabled(false); }, L"disabled", 0},
    };
    for (auto& step : steps) {
        step.act();
        // Forces a fresh paint even for a step that changes nothing, such as the resting one.
        ok->Invalidate();
        driver.PumpUntilIdle();
        auto images = driver.PaintedImages(ok);
        // Must stop the test on an empty list, since back() below needs an element.
        ASSERT_FALSE(images.empty()) << step.what;
        // The last image painted lies on top, so it is the one that decides the look.
        EXPECT_EQ(images.back(), step.image) << step.what;
        if (step.textColour != 0) {
            EXPECT_EQ(driver.PaintedTextColor(ok), step.textColour) << step.what;
        }
    }
    EXPECT_TRUE(driver.NotificationsOf(L"click").empty());  // released outside: no click
}

TEST(UIButtonTest, ClickOnReleaseInsideAndFromTheKeyboard) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kButtons);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 120), nullptr);
    driver.Click(L"ok");
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 1u);
    EXPECT_TRUE(driver.IsFocused(L"ok"));
    driver.SendKey(VK_SPACE);
    driver.SendKey(VK_RETURN);
    // The count adds up over the test: one from the mouse click, one each from Space and Return.
    // The click on the disabled button must leave it at 3.
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 3u);
    driver.Click(L"off");
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 3u);
    // After the release and the key presses no pushed bit may remain, or the button would keep its
    // pressed look.
    EXPECT_EQ(driver.FindAs<CButtonUI>(L"ok")->GetButtonState() & UISTATE_PUSHED, 0u);
}

TEST(UIButtonTest, ABoundButtonShowsItsTabPage) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <Button name="go" height="30" bindtablayoutname="pages" bindtabindex="1"/>
      <Button name="nowhere" height="30" bindtablayoutname="missing" bindtabindex="1"/>
      <TabLayout name="pages"><Control name="p0"/><Control name="p1"/></TabLayout>
    </VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    auto go = driver.FindAs<CButtonUI>(L"go");
    EXPECT_EQ(go->GetBindTabLayoutName(), L"pages");
    EXPECT_EQ(go->GetBindTabLayoutIndex(), 1);
    // Without an argument the index comes from bindtabindex, here 1, so p1 shows. The call with 0
    // further down overrides that attribute and brings back p0.
    go->BindTriggerTabSel();
    EXPECT_TRUE(driver.IsVisible(L"p1"));
    go->BindTriggerTabSel(0);
    EXPECT_TRUE(driver.IsVisible(L"p0"));
    driver.FindAs<CButtonUI>(L"nowhere")->BindTriggerTabSel();  // no such layout: nothing happens
    EXPECT_TRUE(driver.IsVisible(L"p0"));
}

TEST(UIButtonTest, HotAndPushedStatesPaintTheirBackgroundColours) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
      <Button name="b" height="40" bkcolor="#FF101010" hotbkcolor="#FF00AA00" pushedbkcolor="#FFAA0000"/>
      <Control height="40"/></VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 120), nullptr);
    auto* button = driver.FindAs<CButtonUI>(L"b");
    EXPECT_EQ(button->GetHotBkColor(), 0xFF00AA00u);
    EXPECT_EQ(button->GetPushedBkColor(), 0xFFAA0000u);
    const POINT inside = driver.CenterOf(L"b");
    // Repaints the button and returns the last colour it filled, or 0 if it filled none. Later
    // fills cover earlier ones, so a state colour counts even when bkcolor is painted beneath it.
    auto lastColour = [&] {
        button->Invalidate();
        driver.PumpUntilIdle();
        DWORD colour = 0;
        for (const TPaintItem& item : driver.Painted(button)) {
            if (item.kind == TPaintItem::Color)
                colour = item.color;
        }
        return colour;
    };
    EXPECT_EQ(lastColour(), 0xFF101010u);
    driver.MouseMove(inside);
    EXPECT_EQ(lastColour(), 0xFF00AA00u);
    driver.MouseDown(inside);
    EXPECT_EQ(lastColour(), 0xFFAA0000u);
    // The button is released before the pointer leaves, so the next check sees the resting state
    // and not a drag.
    driver.MouseUp(inside);
    driver.MouseMove(POINT{100, 100});
    EXPECT_EQ(lastColour(), 0xFF101010u);
    // Disabled while the pointer is outside, so the move back in is what could wrongly turn it
    // hot.
    button->SetEnabled(false);
    driver.MouseMove(inside);
    EXPECT_EQ(lastColour(), 0xFF101010u);  // a disabled button has no hot state
}
