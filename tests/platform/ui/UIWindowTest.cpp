/*
 * Checks how windows are sized, centred and closed, with a driver standing in for the user and set
 * screen metrics for the display. The first test runs a modal child over an owner and gets its
 * close code back through ShowModal. The second opens three layouts, centres them, lets the
 * messages settle and compares the rectangles with the work area and with what the controls need.
 */
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include "platform/ui/Monitor.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/ScreenDpi.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIWindowTest, CreatesShowsCentresAndClosesWithACode) {
    CUITestDriver driver;
    auto owner = std::make_unique<TestWindow>(LR"(<Window><Control/></Window>)", L"OwnerWnd");
    HWND ownerWnd = driver.Open(owner.get(), nullptr, 0x10CF0000, 0, 800, 600);
    ASSERT_NE(ownerWnd, nullptr);
    UINT answered = 99;
    // Registered before ShowModal, which returns once the dialog has closed; the step therefore
    // has to run from inside the modal loop.
    driver.OnModal(L"ChildWnd", [&](CUITestDriver&, CWindowWnd* modal) {
        modal->CenterWindow();
        RECT rc{};
        GetWindowRect(modal->GetHWND(), &rc);
        RECT outer{};
        GetWindowRect(ownerWnd, &outer);
        // Midpoints are compared instead of edges, because the 200-pixel child and the 800-pixel
        // owner share only their centre.
        EXPECT_EQ((rc.left + rc.right) / 2, (outer.left + outer.right) / 2);
        modal->Close(7);
    });
    TestWindow child(LR"(<Window size="200,100"><Control/></Window>)", L"ChildWnd");
    child.Create(ownerWnd, L"child", WS_POPUP, 0);
    EXPECT_STREQ(child.WindowClassName(), L"ChildWnd");
    answered = child.ShowModal();
    EXPECT_EQ(answered, 7u);
    EXPECT_TRUE(driver.UnansweredModals().empty());
    EXPECT_TRUE(IsWindow(ownerWnd));
}

// The import dialog's shape on a 1366 x 768 screen with a 40-pixel panel: a 1600 x 800 window
// whose list stretches shrinks to the work area, its buttons inside; one whose controls are
// fixed shrinks only to what they need, its top left corner kept on the work area.
TEST(UIWindowTest, AWindowLargerThanTheWorkAreaShrinksToItAsFarAsItsLayoutAllows) {
    // The metrics are set through free functions and outlive the driver, so they are in place
    // before a window opens and are put back after the loop.
    ardenix::SetScreenSize(1366, 768);
    ardenix::SetWorkArea(RECT{0, 0, 1366, 728});
    struct Case {
        const wchar_t* layout;
        RECT expected;
    } cases[] = {
        {LR"(<Window size="1600,800"><VerticalLayout>
               <HorizontalLayout height="40"/>
               <HorizontalLayout inset="20,0,20,10"><List vscrollbar="true" hscrollbar="true"/></HorizontalLayout>
               <HorizontalLayout height="56" inset="0,8,20,16" childpadding="16">
                 <Control/><Button name="ok" width="100"/><Button name="cancel" width="100"/>
               </HorizontalLayout></VerticalLayout></Window>)",
         RECT{0, 0, 1366, 728}},
        {LR"(<Window size="1600,800"><VerticalLayout>
               <Control height="500"/><HorizontalLayout height="250"><Control width="1400"/></HorizontalLayout>
               <HorizontalLayout height="40"><Button name="ok" width="100"/></HorizontalLayout>
             </VerticalLayout></Window>)",
         RECT{0, 0, 1400, 790}},
        {LR"(<Window size="600,400"><Button name="ok"/></Window>)", RECT{383, 164, 983, 564}},
    };
    for (const Case& c : cases) {
        CUITestDriver driver;
        TestWindow dialog(c.layout, L"WideWnd");
        // The expected width tells the cases apart: 600 marks the window that already fits and
        // opens at 600 by 400, while the others open at 1600 by 800.
        const bool small = c.expected.right - c.expected.left == 600;
        HWND hwnd = driver.Open(&dialog, nullptr, WS_POPUP | WS_VISIBLE, 0, small ? 600 : 1600, small ? 400 : 800);
        ASSERT_NE(hwnd, nullptr);
        dialog.CenterWindow();
        driver.PumpUntilIdle();
        RECT rc{};
        GetWindowRect(hwnd, &rc);
        // The small window is centred in the work area, not the screen: (1366 - 600) / 2 = 383 and
        // (728 - 400) / 2 = 164. The fixed layout needs 1400 across and 500 + 250 + 40 = 790 down,
        // more than 1366 by 728, so it overhangs to the right and below while its corner stays at
        // 0, 0.
        EXPECT_EQ(rc.left, c.expected.left);
        EXPECT_EQ(rc.top, c.expected.top);
        EXPECT_EQ(rc.right, c.expected.right);
        EXPECT_EQ(rc.bottom, c.expected.bottom);
        // The layout follows the new size: the OK button lies inside the window.
        const RECT ok = driver.Rect(L"ok");
        // The button's rectangle counts from the window's own corner, so it is held against the
        // width and height; in the small case the width is 600 while rc.right is 983.
        EXPECT_LE(ok.right, rc.right - rc.left);
        EXPECT_LE(ok.bottom, rc.bottom - rc.top);
        EXPECT_GT(ok.right, ok.left);
    }
    ardenix::ResetWorkArea();
    ardenix::SetScreenSize(1920, 1080);
}
