#include "platform/ui/UIWindowImplBase.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIWindowImplBaseTest, BuildsItsSkinAndTheCaptionButtonsAct) {
    CUITestDriver driver;
    bool destroyed = false;
    auto window = std::make_unique<TestWindow>(LR"(<Window size="320,200"><HorizontalLayout>
      <Button name="minbtn" width="30"/><Button name="maxbtn" width="30"/><Button name="restorebtn" width="30"/>
      <Button name="closebtn" width="30"/></HorizontalLayout></Window>)");
    window->destroyed = &destroyed;
    HWND hwnd = driver.Open(window.get());
    ASSERT_NE(hwnd, nullptr);
    EXPECT_NE(window->GetPaintManagerUI()->GetRoot(), nullptr);
    struct Step {
        const wchar_t* button;
        bool iconic, zoomed;
    } steps[] = {{L"minbtn", true, false}, {L"restorebtn", false, false}, {L"maxbtn", false, true}};
    for (auto& step : steps) {
        driver.Click(step.button);
        EXPECT_EQ(IsIconic(hwnd) != FALSE, step.iconic) << step.button;
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, step.zoomed) << step.button;
    }
    driver.Click(L"closebtn");
    driver.PumpUntilIdle();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(UIWindowImplBaseTest, AnUnreadableSkinGivesNoWindow) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(L"<Window><VerticalLayout>");
    EXPECT_EQ(driver.Open(window.get()), nullptr);
}
