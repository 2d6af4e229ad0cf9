#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIWindowTest, CreatesShowsCentresAndClosesWithACode) {
    CUITestDriver driver;
    auto owner = std::make_unique<TestWindow>(LR"(<Window><Control/></Window>)", L"OwnerWnd");
    HWND ownerWnd = driver.Open(owner.get(), nullptr, 0x10CF0000, 0, 800, 600);
    ASSERT_NE(ownerWnd, nullptr);
    UINT answered = 99;
    driver.OnModal(L"ChildWnd", [&](CUITestDriver&, CWindowWnd* modal) {
        modal->CenterWindow();
        RECT rc{};
        GetWindowRect(modal->GetHWND(), &rc);
        RECT outer{};
        GetWindowRect(ownerWnd, &outer);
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
