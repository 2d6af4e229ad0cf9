/*
 * Drives a window built from skin XML through a test driver: clicks its caption buttons, gives it
 * a skin whose elements are not closed, and records which messages reach the custom-message hook.
 * The driver opens the window, injects the clicks and pumps messages. The tests then read the
 * effect from the window handle, or from what the window subclass stored.
 */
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
    // The flag belongs to the test and is declared before the window, so it can still be read
    // after the window has gone.
    window->destroyed = &destroyed;
    HWND hwnd = driver.Open(window.get());
    ASSERT_NE(hwnd, nullptr);
    EXPECT_NE(window->GetPaintManagerUI()->GetRoot(), nullptr);
    struct Step {
        const wchar_t* button;
        bool iconic, zoomed;
    } steps[] = {{L"minbtn", true, false}, {L"restorebtn", false, false}, {L"maxbtn", false, true}};
    // The steps build on one another: restorebtn undoes minbtn, maxbtn then starts from a normal
    // window, and closebtn below has to work on a maximised one.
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

namespace {
// Notes the messages that reach the custom-message hook.
class HookWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    std::vector<std::pair<UINT, WPARAM>> hooked;

protected:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled) override {
        if (uMsg == WM_ACTIVATEAPP || uMsg == WM_NCLBUTTONDOWN || uMsg == WM_LBUTTONDOWN)
            hooked.emplace_back(uMsg, wParam);
        // Leaves the message unhandled, so the 0 is not its final answer and the button can still
        // turn the press into a click.
        bHandled = FALSE;
        return 0;
    }
};
}  // namespace

TEST(UIWindowImplBaseTest, ActivationClicksOnTheFrameAndPressesReachTheCustomHook) {
    CUITestDriver driver;
    auto window = std::make_unique<HookWindow>(LR"(<Window><Button name="button"/></Window>)");
    HWND hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(WM_ACTIVATEAPP, 28);
    EXPECT_EQ(WM_NCLBUTTONDOWN, 161);
    SendMessageW(hwnd, WM_ACTIVATEAPP, 0, 0);
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, 2, 0);
    driver.Click(L"button");
    // Order and count matter as well as values: the list has been filling since the window was
    // constructed, so an activation recorded during opening would fail here too.
    EXPECT_EQ(window->hooked, (std::vector<std::pair<UINT, WPARAM>>{
                                  {WM_ACTIVATEAPP, 0}, {WM_NCLBUTTONDOWN, 2}, {WM_LBUTTONDOWN, MK_LBUTTON}}));
    // The toolkit still handled the press the hook let through.
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 1u);
}
