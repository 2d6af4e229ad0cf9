/*
 * Drives browser tabs with a simulated mouse and checks where their close button lies, when it
 * reports a click and which image it shows. The fixture opens a window with two tabs behind a
 * spacer 100 wide and registers the images that the first tab names. The second tab has the same
 * button size and padding but no images.
 */
#include "foundation/controls/CBrowserTab.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/foundation/ControlsWindow.h"

namespace {
// Images named here exist in the table the fixture fills, so drawing them succeeds.
const wchar_t* kLayout = LR"(<Window>
  <Style name="tabbtn_style_withclose" value="closesize=&quot;18,18&quot; closepadding=&quot;0,6,3,0&quot; closeimage=&quot;tabbar/btn_closenor.png&quot; closehotimage=&quot;tabbar/btn_closehot.png&quot; closepushedimage=&quot;tabbar/btn_closehot.png&quot;"/>
  <HorizontalLayout>
    <Control width="100"/>
    <BrowserTab name="tab" width="120" height="32" group="tabs" style="tabbtn_style_withclose"/>
    <BrowserTab name="bare" width="120" height="32" group="tabs" closesize="18,18" closepadding="0,6,3,0"/>
  </HorizontalLayout>
</Window>)";

class BrowserTabFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(driver.Open(&window), nullptr);
        for (const wchar_t* name : {L"tabbar/btn_closenor.png", L"tabbar/btn_closehot.png"}) {
            // The call needs somewhere to put the pixel pointer, but nothing is drawn into the
            // bitmap: the tests compare image names, not pixels.
            BYTE* bits = nullptr;
            window.GetPaintManager()->AddImage(name, CRenderEngine::CreateARGB32Bitmap(nullptr, 18, 18, &bits), 18, 18,
                                               true);
        }
        tab = driver.FindAs<CBrowserTab>(L"tab");
    }
    // The first pump handles pending input, and the invalidation then forces a fresh paint, so the
    // list reflects the tab's present state.
    std::vector<CDuiString> CloseImages() {
        driver.PumpUntilIdle();
        window.GetPaintManager()->Invalidate();
        driver.PumpUntilIdle();
        return driver.PaintedImages(tab);
    }

    // Members are destroyed in reverse order, so the driver outlives the window it was given.
    CUITestDriver driver;
    ControlsWindow window{kLayout};
    CBrowserTab* tab = nullptr;
};
}  // namespace

TEST_F(BrowserTabFixture, CloseButtonRectangleSitsInTheTopRightCorner) {
    RECT tabRect = driver.Rect(L"tab");
    EXPECT_EQ(tabRect.left, 100);
    EXPECT_EQ(tabRect.right, 220);
    // The padding of 3 on the right puts the edge at 220 - 3 = 217, and the width of 18 puts the
    // left side at 199. Vertically the padding of 6 gives 6 to 24.
    RECT close = tab->GetCloseRect();
    EXPECT_EQ(close.left, 199);
    EXPECT_EQ(close.top, 6);
    EXPECT_EQ(close.right, 217);
    EXPECT_EQ(close.bottom, 24);
}

TEST_F(BrowserTabFixture, OnlyAPressAndReleaseOnTheCloseButtonSendsTabClosed) {
    POINT onClose{208, 15};
    POINT elsewhere{130, 15};
    struct Case {
        POINT down, up;
        size_t closed;
    } cases[] = {{onClose, elsewhere, 0}, {elsewhere, onClose, 0}, {onClose, onClose, 1}};
    for (auto& c : cases) {
        // A press elsewhere on the tab may have selected it in the case before, which would spoil
        // the check that closing leaves it unselected.
        tab->Selected(false, false);
        driver.ClearNotifications();
        driver.MouseMove(c.down);
        driver.MouseDown(c.down);
        driver.MouseMove(c.up);
        driver.MouseUp(c.up);
        EXPECT_EQ(driver.NotificationsOf(L"tabclosed").size(), c.closed);
        if (c.closed == 1) {
            EXPECT_FALSE(tab->IsSelected());  // closing does not select the tab
        }
    }
}

TEST_F(BrowserTabFixture, CloseButtonShowsWhileHoveredOrSelected) {
    // x = 50 lies over the spacer, outside both tabs.
    driver.MouseMove(POINT{50, 15});
    EXPECT_TRUE(CloseImages().empty());
    driver.MouseMove(POINT{130, 15});
    EXPECT_EQ(CloseImages(), (std::vector<CDuiString>{L"tabbar/btn_closenor.png"}));
    driver.MouseMove(POINT{208, 15});
    EXPECT_EQ(CloseImages(), (std::vector<CDuiString>{L"tabbar/btn_closehot.png"}));
    driver.MouseMove(POINT{50, 15});
    EXPECT_TRUE(CloseImages().empty());

    tab->Selected(true, false);
    EXPECT_EQ(CloseImages(), (std::vector<CDuiString>{L"tabbar/btn_closenor.png"}));
    driver.MouseMove(POINT{130, 15});
    driver.MouseMove(POINT{50, 15});
    // For a selected tab the image depends on what happened before: it is the normal one until the
    // pointer has entered and left the tab, and the hot one afterwards.
    EXPECT_EQ(CloseImages(), (std::vector<CDuiString>{L"tabbar/btn_closehot.png"}));
}

TEST_F(BrowserTabFixture, TabWithoutImagesStillReportsCloseClicks) {
    auto bare = driver.FindAs<CBrowserTab>(L"bare");
    RECT close = bare->GetCloseRect();
    // Taking the centre from the control itself keeps the click on the button if the layout
    // changes.
    POINT pt{(close.left + close.right) / 2, (close.top + close.bottom) / 2};
    driver.ClickAt(pt);
    EXPECT_TRUE(driver.PaintedImages(bare).empty());
    auto closed = driver.NotificationsOf(L"tabclosed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].sender, L"bare");
}
