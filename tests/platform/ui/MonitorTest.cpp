/*
 * Opens one window and checks what the monitor functions report for it: a single primary monitor
 * of 1920 x 1080 whose work area can be replaced and is clipped to the screen. The monitor's
 * handle is taken while the window is still on the screen, as the checks after the move compare
 * with it.
 */
#include "platform/ui/Monitor.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "platform/win32/ScreenDpi.h"
#include "tests/platform/ui/RectCompare.h"
#include "tests/platform/ui/TestWindow.h"

TEST(MonitorTest, OneMonitorWithTheWorkAreaTestsSet) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><Control/></Window>)");
    HWND hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100);
    ASSERT_NE(hwnd, nullptr);
    HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_EQ(info.rcMonitor, (RECT{0, 0, 1920, 1080}));
    EXPECT_EQ(info.rcWork, (RECT{0, 0, 1920, 1080}));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));

    ardenix::SetWorkArea(RECT{0, 0, 1920, 1040});
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_EQ(info.rcWork, (RECT{0, 0, 1920, 1040}));
    ardenix::SetWorkArea(RECT{-50, 0, 3000, 1040});  // clipped to the screen
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_EQ(info.rcWork, (RECT{0, 0, 1920, 1040}));
    // The work area is set for the program, not for this window, so it must not stay changed for
    // later tests.
    ardenix::ResetWorkArea();

    // A window off the screen lies on no monitor; the defaults give the primary one.
    SetWindowPos(hwnd, nullptr, 5000, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), monitor);
    EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST), monitor);
    EXPECT_FALSE(GetMonitorInfoW(nullptr, &info));
    // Four bytes cannot hold a MONITORINFO, so the call is refused although the monitor is valid.
    info.cbSize = 4;
    EXPECT_FALSE(GetMonitorInfoW(monitor, &info));
}
