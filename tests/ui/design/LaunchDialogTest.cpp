// The launchers' helper with a small dialog of its own: modal and modeless rows, the order of
// centring and DPI, and dialogs that cannot be made.
#include <gtest/gtest.h>

#include "foundation/controls/WndDPIBase.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/ScreenDpi.h"
#include "ui/design/DesignDialogLaunchers.h"
#include "ui/design/LaunchDialog.h"

#include <string>

namespace {

// At 96 DPI this makes a window of 200 by 100; the sizes and positions expected at other DPI
// values follow from these two numbers.
constexpr const wchar_t* kLayout =
    L"<Window size=\"200,100\"><VerticalLayout><Button name=\"ok\" text=\"OK\"/></VerticalLayout></Window>";

// A dialog that, like the workspace's dialogs, deletes itself when its window ends.
class SmallDialog : public WndDPIBase {
public:
    // The counter is only pointed at, so it must outlive the dialog; the fixture holds it. The
    // layout can be replaced to make the window's creation fail.
    explicit SmallDialog(int* deleted, std::wstring layout = kLayout) : deleted(deleted), layout(std::move(layout)) {}
    ~SmallDialog() override { ++*deleted; }

protected:
    CDuiString GetSkinFile() override { return layout.c_str(); }
    LPCTSTR GetWindowClassName() const override { return L"SmallDialogWnd"; }
    // The base handles the message first, because after the delete no member may be touched.
    // Instances must therefore come from new.
    void OnFinalMessage(HWND hWnd) override {
        WndDPIBase::OnFinalMessage(hWnd);
        delete this;
    }

private:
    int* deleted;
    std::wstring layout;
};

// The owner stands for the main window.
class OwnerWindow : public WndDPIBase {
protected:
    CDuiString GetSkinFile() override { return L"<Window size=\"1000,800\"><VerticalLayout/></Window>"; }
    LPCTSTR GetWindowClassName() const override { return L"LaunchOwnerWnd"; }
};

// The last two flags say whether the DPI is set before centring and whether the dialog runs
// modally.
constexpr DialogLaunchRow kModal{L"SmallDialogWnd", kPlainPopupStyle, kToolWindowExStyle, true, true};
constexpr DialogLaunchRow kModeless{L"SmallDialogWnd", kVisiblePopupStyle, kTopmostToolWindowExStyle, false, false};

class LaunchDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(driver.Open(&owner, nullptr, WS_POPUP, 0, 1000, 800), nullptr); }
    void TearDown() override {
        // A test may have raised the screen DPI, and the next one counts on 96.
        ardenix::SetScreenDpi(96, 96);
        // TearDown also runs after a failed SetUp, when there may be no owner window to destroy.
        if (IsWindow(owner.GetHWND()))
            DestroyWindow(owner.GetHWND());
        driver.PumpUntilIdle();
    }

    static RECT RectOf(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }

    // Declared before the owner, so it is destroyed after it.
    CUITestDriver driver;
    OwnerWindow owner;
    int deleted = 0;
};

}  // namespace

TEST_F(LaunchDialogTest, AModalRowReturnsTheValueTheDialogClosedWithAndDisablesTheOwnerMeanwhile) {
    // 16 shows that the value itself comes back and not just a yes or no; 0 is also the answer for
    // a dialog that cannot be made, so the deletion count below matters too.
    for (UINT closedWith : {1u, 0u, 16u}) {
        // Both flags start at the opposite of what is expected, so a callback that never runs
        // fails the test.
        bool ownerEnabledInside = true;
        bool visibleInside = false;
        // Registered before the launch, since a modal launch returns only after this callback has
        // closed the window.
        driver.OnModal(L"SmallDialogWnd", [&](CUITestDriver& d, CWindowWnd* window) {
            ownerEnabledInside = IsWindowEnabled(owner.GetHWND());
            visibleInside = IsWindowVisible(d.Current());
            window->Close(closedWith);
        });
        // The launch ends with the dialog deleted, so no pointer to it is kept here.
        EXPECT_EQ(LaunchDialog(new SmallDialog(&deleted), owner.GetHWND(), kModal), closedWith);
        EXPECT_FALSE(ownerEnabledInside);
        EXPECT_TRUE(visibleInside);  // the plain popup is shown by the modal run
        EXPECT_TRUE(IsWindowEnabled(owner.GetHWND()));
    }
    EXPECT_EQ(deleted, 3);
}

TEST_F(LaunchDialogTest, AModelessRowShowsTheDialogAndReturnsOneAtOnce) {
    auto* dialog = new SmallDialog(&deleted);
    EXPECT_EQ(LaunchDialog(dialog, owner.GetHWND(), kModeless), 1u);
    // Read while the dialog lives: destroying the window deletes the object that would be asked
    // for the handle.
    const HWND hwnd = dialog->GetHWND();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsWindowEnabled(owner.GetHWND()));  // the owner goes on
    EXPECT_TRUE(driver.UnansweredModals().empty());
    DestroyWindow(hwnd);
    EXPECT_EQ(deleted, 1);
}

TEST_F(LaunchDialogTest, At144DpiDpiThenCentreCentresTheScaledSizeAndCentreThenDpiDoesNot) {
    ardenix::SetScreenDpi(144, 144);
    // Measured rather than assumed, so the expected positions hold wherever the owner stands. With
    // an owner from 0,0 to 1000,800 the middle is 500,400: DPI first gives 350,325, centring first
    // gives 400,350.
    const RECT area = RectOf(owner.GetHWND());
    const int midX = (area.left + area.right) / 2, midY = (area.top + area.bottom) / 2;
    struct Case {
        bool dpiFirst;
        int left, top;  // expected
    };
    // Scaled from 200 by 100 to 300 by 150; centring before the DPI used the unscaled size.
    for (const Case& c : {Case{true, midX - 150, midY - 75}, Case{false, midX - 100, midY - 50}}) {
        SCOPED_TRACE(c.dpiFirst ? "DPI, then centre" : "centre, then DPI");
        auto* dialog = new SmallDialog(&deleted);
        // Modeless, so the window is still there to be measured after the launch.
        const DialogLaunchRow row{L"SmallDialogWnd", kVisiblePopupStyle, kToolWindowExStyle, c.dpiFirst, false};
        ASSERT_EQ(LaunchDialog(dialog, owner.GetHWND(), row), 1u);
        const RECT r = RectOf(dialog->GetHWND());
        EXPECT_EQ(r.right - r.left, 300);
        EXPECT_EQ(r.bottom - r.top, 150);
        // Size and DPI agree in both orders; only the corner tells them apart, as growing after
        // centring keeps the top left corner and extends right and down.
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(dialog->GetDPI(), 144u);
        DestroyWindow(dialog->GetHWND());
    }
}

TEST_F(LaunchDialogTest, ADpiChangeKeepsTheSizeOfAMaximisedWindow) {
    auto* dialog = new SmallDialog(&deleted);
    ASSERT_EQ(LaunchDialog(dialog, owner.GetHWND(), kModeless), 1u);
    ShowWindow(dialog->GetHWND(), SW_MAXIMIZE);
    driver.PumpUntilIdle();
    const RECT before = RectOf(dialog->GetHWND());
    // Twice 96, so a window that was not maximised would change its size here.
    dialog->SetDPI(192);
    const RECT after = RectOf(dialog->GetHWND());
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    ShowWindow(dialog->GetHWND(), SW_RESTORE);
    // Taken as the new base, so the test does not depend on which size the window is restored to.
    const RECT restored = RectOf(dialog->GetHWND());
    dialog->SetDPI(96);  // from 192 back to 96 halves the size
    const RECT halved = RectOf(dialog->GetHWND());
    EXPECT_EQ(halved.right - halved.left, (restored.right - restored.left) / 2);
    DestroyWindow(dialog->GetHWND());
}

TEST_F(LaunchDialogTest, ADialogThatCannotBeMadeAnswersZeroAndIsFreedOnce) {
    // Modal and modeless launches must clean up alike, so each failure is tried with both rows.
    for (const DialogLaunchRow* row : {&kModal, &kModeless}) {
        deleted = 0;
        // A layout that does not parse: the window's creation fails and takes the dialog with it.
        EXPECT_EQ(LaunchDialog(new SmallDialog(&deleted, L"<Window"), owner.GetHWND(), *row), 0u);
        // Exactly one: 0 would mean a leaked dialog, 2 a double delete.
        EXPECT_EQ(deleted, 1);
        // A parent that is gone: no window is made at all.
        deleted = 0;
        EXPECT_EQ(LaunchDialog(new SmallDialog(&deleted), reinterpret_cast<HWND>(0x7fff0001), *row), 0u);
        EXPECT_EQ(deleted, 1);
    }
    // With no dialog there is nothing to free, and the answer is the same 0.
    EXPECT_EQ(LaunchDialog(nullptr, owner.GetHWND(), kModal), 0u);
    // None of the failed launches entered a modal run.
    EXPECT_TRUE(driver.UnansweredModals().empty());
}
