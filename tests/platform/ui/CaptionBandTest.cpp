// The caption band of a layout: a press there drags the window, a double click there is the
// system's caption double click, which maximises and restores it.
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const wchar_t* kCaptioned = LR"(<Window size="400,300" caption="0,0,60,40"><VerticalLayout>
    <HorizontalLayout height="40"><Button name="b" width="50"/><Label name="title" width="100"/><Control/></HorizontalLayout>
    <Edit name="e" height="30"/><Control/></VerticalLayout></Window>)";

class CaptionBandTest : public testing::Test {
protected:
    void Open(const wchar_t* layout) {
        window = std::make_unique<TestWindow>(layout);
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 400, 300);
        ASSERT_NE(hwnd, nullptr);
    }
    LRESULT HitTest(POINT pt) {
        ClientToScreen(hwnd, &pt);
        return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    }
    RECT WindowRect() {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    CUITestDriver driver;
    std::unique_ptr<TestWindow> window;
    HWND hwnd = nullptr;
};

TEST_F(CaptionBandTest, TheBandAnswersCaptionExceptOverControlsTheUserWorksWith) {
    Open(kCaptioned);
    struct Case {
        POINT pt;
        LRESULT expected;
        const char* what;
    };
    for (const Case& c :
         {Case{{200, 10}, HTCAPTION, "the gap"}, Case{{80, 10}, HTCAPTION, "a label"},
          Case{{20, 10}, HTCLIENT, "a button"}, Case{{200, 50}, HTCLIENT, "below the band"},
          Case{{200, 39}, HTCAPTION, "the band's last row"}, Case{{350, 10}, HTCLIENT, "the band's right margin"}}) {
        EXPECT_EQ(HitTest(c.pt), c.expected) << c.what;
    }
    window.reset();
    Open(LR"(<Window size="400,300"><VerticalLayout/></Window>)");
    EXPECT_EQ(HitTest(POINT{10, 10}), HTCLIENT);
}

TEST_F(CaptionBandTest, APressOnTheBandDragsTheWindowAndOnAButtonClicksIt) {
    Open(kCaptioned);
    const RECT start = WindowRect();
    driver.DragCaption(POINT{200, 10}, POINT{260, 90});
    RECT moved = WindowRect();
    EXPECT_EQ(moved.left - start.left, 60);
    EXPECT_EQ(moved.top - start.top, 80);
    EXPECT_EQ(moved.right - moved.left, start.right - start.left);

    // On the button the press and release are the button's: a click, no move.
    const POINT button = driver.CenterOf(L"b");
    driver.DragCaption(button, button);
    EXPECT_EQ(WindowRect().left, moved.left);
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 1u);
}

TEST_F(CaptionBandTest, ADoubleClickOnTheBandMaximisesAndRestores) {
    Open(kCaptioned);
    driver.DoubleClickCaption(POINT{200, 10});
    EXPECT_TRUE(IsZoomed(hwnd));
    // A maximised window does not move.
    const RECT zoomed = WindowRect();
    driver.DragCaption(POINT{200, 10}, POINT{260, 90});
    EXPECT_EQ(WindowRect().left, zoomed.left);
    driver.DoubleClickCaption(POINT{200, 10});
    EXPECT_FALSE(IsZoomed(hwnd));
    // Below the band a double click stays the control's.
    driver.DoubleClickCaption(POINT{200, 200});
    EXPECT_FALSE(IsZoomed(hwnd));
}

}  // namespace
