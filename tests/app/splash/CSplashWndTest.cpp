/*
 * Runs the splash window under a test driver: its text, size and ring, the ways it closes, and
 * text set from another thread. A splash is created with new and frees itself once its window is
 * gone, which WatchedSplash reports through a flag in the fixture. SplashParent counts the close
 * notices, so the tests can tell a close by the creator, which returns 0 and sends none, from the
 * close button, which returns 16 and sends one.
 */
#include "app/splash/CSplashWnd.h"

#include "platform/ui/UIGifAnim.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/ProgramSkin.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A splash that tells when it is freed.
class WatchedSplash : public CSplashWnd {
public:
    // The flag is written from the destructor, so it has to outlive the splash.
    WatchedSplash(const CDuiString& text, bool* freed) : CSplashWnd(text), freed(freed) {}

protected:
    // Protected, so a test can neither delete a splash nor put it on the stack; the object has to
    // end its own life.
    ~WatchedSplash() override { *freed = true; }

private:
    bool* freed;
};

// The parent of a splash: notes whether the splash was still there when 1290 arrived.
class SplashParent : public TestWindow {
public:
    SplashParent() : TestWindow(LR"(<Window size="600,400"><VerticalLayout/></Window>)", L"SplashParent") {}

    HWND splash = nullptr;
    int closeNotices = 0;
    bool splashAliveAtNotice = false;

protected:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        if (uMsg == kSplashClosedMessage) {
            ++closeNotices;
            // Looked up while the message is being handled, since afterwards the splash window is
            // gone in either case.
            splashAliveAtNotice = IsWindow(splash) != FALSE;
        }
        return TestWindow::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    }
};

class CSplashWndTest : public testing::Test {
protected:
    void SetUp() override { UseProgramSkin(); }

    CUITestDriver driver;
    bool freed = false;
};

TEST_F(CSplashWndTest, ShowsTheLatestTextAndItsRingAtTheLayoutsSize) {
    auto* splash = new WatchedSplash(L"加载中，请稍后...", &freed);
    splash->SetSplashText(L"正在上传");  // before the window exists
    // Asks for 900 by 600, yet the checks below expect 200 by 200, the size from the layout.
    const HWND window = driver.Open(splash, nullptr, 0x10CF0000, 0, 900, 600);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(driver.Text(L"SplashLabel").str(), L"正在上传");
    splash->SetSplashText(L"正在保存");
    EXPECT_EQ(driver.Text(L"SplashLabel").str(), L"正在保存");

    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    EXPECT_FALSE(driver.IsVisible(L"SplashCloseBtn"));
    auto* ring = driver.FindAs<CGifAnimUI>(L"ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetFrameCount(), 12);
    EXPECT_TRUE(ring->IsPlaying());
    driver.AdvanceClock(80);
    EXPECT_EQ(ring->GetCurrentFrame(), 1);
    EXPECT_TRUE(driver.Screenshot(window, CUITestDriver::ScreenshotFolder() + "/splash.png"));

    // After this the splash pointer must not be used: the object is freed along with its window.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(driver.PumpUntil([window] { return !IsWindow(window); }));
    EXPECT_TRUE(freed);
}

TEST_F(CSplashWndTest, ClosedByItsCreatorDuringTheModalLoopItReturnsAndFreesItself) {
    SplashParent parent;
    const HWND parentWindow = driver.Open(&parent);
    auto* splash = new WatchedSplash(L"wait", &freed);
    const HWND window = splash->Create(parentWindow, L"msgwnd", 0x10CF0000, 0, 0, 0, 900, 600);
    ASSERT_NE(window, nullptr);
    // Registered before ShowModal, which does not return until the splash closes. The close is
    // posted, so the modal loop handles it after this callback has returned.
    driver.OnModal(L"SplashWnd", [window](CUITestDriver&, CWindowWnd*) { PostMessageW(window, WM_CLOSE, 0, 0); });
    EXPECT_EQ(splash->ShowModal(), 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(freed);
    EXPECT_EQ(parent.closeNotices, 0);
}

TEST_F(CSplashWndTest, TheCloseButtonTellsTheParentFirstThenClosesWith16) {
    SplashParent parent;
    const HWND parentWindow = driver.Open(&parent);
    auto* splash = new WatchedSplash(L"wait", &freed);
    parent.splash = splash->Create(parentWindow, L"msgwnd", 0x10CF0000, 0, 0, 0, 900, 600);
    ASSERT_NE(parent.splash, nullptr);
    driver.OnModal(L"SplashWnd", [](CUITestDriver& d, CWindowWnd*) {
        // The button is hidden at first, as the first test checks, so it has to be shown before it
        // can be clicked.
        d.Find(L"SplashCloseBtn")->SetVisible(true);
        d.Click(L"SplashCloseBtn");
    });
    EXPECT_EQ(splash->ShowModal(), 16u);
    EXPECT_TRUE(freed);
    // The driver worked on the splash until now. Pointing it at the parent and emptying the queue
    // lets any late notice arrive, so the count below also rules out a second one.
    driver.Use(parentWindow);
    driver.PumpUntilIdle();
    EXPECT_EQ(parent.closeNotices, 1);
    EXPECT_TRUE(parent.splashAliveAtNotice);
}

TEST_F(CSplashWndTest, ATextFromAPoolThreadReachesTheLabel) {
    auto* splash = new WatchedSplash(L"wait", &freed);
    const HWND window = driver.Open(splash);
    ASSERT_NE(window, nullptr);
    std::thread worker([splash] {
        splash->SetSplashText(L"第 1 个");
        splash->SetSplashText(L"第 2 个");
    });
    // The window's thread is blocked here while the worker sets both texts, so SetSplashText must
    // not wait for that thread or the test would hang.
    worker.join();
    EXPECT_EQ(driver.Text(L"SplashLabel").str(), L"wait");  // not before the window's thread runs
    // The first text may show for a moment, so the wait is for the second, which must be the one
    // that stays last.
    EXPECT_TRUE(driver.PumpUntil([this] { return driver.Text(L"SplashLabel").str() == L"第 2 个"; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(driver.PumpUntil([window] { return !IsWindow(window); }));
}

}  // namespace
