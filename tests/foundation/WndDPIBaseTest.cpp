#include "foundation/controls/WndDPIBase.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "platform/win32/ScreenDpi.h"
#include "tests/foundation/ControlsWindow.h"

namespace {
struct ScreenDpiGuard {
    ~ScreenDpiGuard() { ardenix::SetScreenDpi(96, 96); }
};

const wchar_t* kDpiLayout =
    LR"(<Window><VerticalLayout><Control name="box" width="100" height="40"/></VerticalLayout></Window>)";
}  // namespace

TEST(WndDPIBaseTest, ScaleFollowsTheMeanLogicalDpi) {
    ScreenDpiGuard guard;
    struct Case {
        UINT horizontal, vertical;
        double scale;
    } cases[] = {{72, 72, 1.0},   {96, 96, 1.0},    {120, 120, 1.25}, {144, 144, 1.5}, {168, 168, 1.75},
                 {192, 192, 2.0}, {130, 130, 1.25}, {119, 119, 1.0},  {96, 144, 1.25}};
    for (auto& c : cases) {
        ardenix::SetScreenDpi(c.horizontal, c.vertical);
        EXPECT_DOUBLE_EQ(GetDPIScale(), c.scale) << c.horizontal << "x" << c.vertical;
    }
}

TEST(WndDPIBaseTest, SetDpiScalesTheLayoutOnlyOnAChange) {
    CUITestDriver driver;
    ControlsWindow window(kDpiLayout);
    ASSERT_NE(driver.Open(&window), nullptr);
    window.SetDPI(96);
    RECT box = driver.Rect(L"box");
    EXPECT_EQ(box.right - box.left, 100);
    EXPECT_EQ(box.bottom - box.top, 40);
    EXPECT_EQ(window.GetDPI(), 96u);

    window.SetDPI(144);
    box = driver.Rect(L"box");
    EXPECT_EQ(box.right - box.left, 150);
    EXPECT_EQ(box.bottom - box.top, 60);
    EXPECT_EQ(window.GetPaintManager()->GetDPI(), 144u);
}

TEST(WndDPIBaseTest, DpiChangedMovesTheWindowAndRescales) {
    CUITestDriver driver;
    ControlsWindow window(kDpiLayout);
    HWND hwnd = driver.Open(&window);
    window.SetDPI(96);
    struct Case {
        WORD dpi;
        RECT suggested;
        LONG boxWidth;
    } cases[] = {{120, {10, 20, 610, 420}, 125}, {120, {30, 40, 530, 340}, 125}, {96, {0, 0, 800, 600}, 100}};
    for (auto& c : cases) {
        RECT suggested = c.suggested;
        EXPECT_EQ(SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested)), 0);
        RECT rc{};
        GetWindowRect(hwnd, &rc);
        EXPECT_EQ(rc.left, c.suggested.left);
        EXPECT_EQ(rc.top, c.suggested.top);
        EXPECT_EQ(rc.right, c.suggested.right);
        EXPECT_EQ(rc.bottom, c.suggested.bottom);
        EXPECT_EQ(window.GetDPI(), c.dpi);
        RECT box = driver.Rect(L"box");
        EXPECT_EQ(box.right - box.left, c.boxWidth);
    }
}
