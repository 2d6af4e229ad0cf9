#include "app/splash/CSplashWnd.h"

#include "platform/ui/UITestDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(CSplashWndTest, ShowsItsTextAndTakesANewOne) {
    CUITestDriver driver;
    CSplashWnd splash(L"加载中，请稍后...");
    const HWND window = driver.Open(&splash);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(driver.Text(L"SplashLabel").str(), L"加载中，请稍后...");
    splash.SetSplashText(L"正在上传");
    EXPECT_EQ(driver.Text(L"SplashLabel").str(), L"正在上传");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(driver.PumpUntil([window] { return !IsWindow(window); }));
}

}  // namespace
