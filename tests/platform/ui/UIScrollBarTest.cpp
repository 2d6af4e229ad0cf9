#include "platform/ui/UIScrollBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIList.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UITileLayout.h"
#include "platform/ui/UIVerticalLayout.h"
#include "tests/platform/ui/RectCompare.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIScrollBarTest, PositionStaysInTheRangeAndDrivesItsOwner) {
    CScrollBarUI bar;
    bar.SetAttributeList(LR"(range="50" value="80" linesize="0")");
    EXPECT_EQ(bar.GetScrollRange(), 50);
    EXPECT_EQ(bar.GetScrollPos(), 50);
    EXPECT_EQ(bar.GetLineSize(), 1);  // at least one
    bar.SetScrollRange(-5);
    EXPECT_EQ(bar.GetScrollRange(), 0);
    EXPECT_EQ(bar.GetScrollPos(), 0);

    CVerticalLayoutUI owner;
    owner.EnableScrollBar(true, true);
    auto* big = new CControlUI;
    big->SetFixedHeight(300);
    big->SetFixedWidth(300);
    owner.Add(big);
    owner.SetPos(RECT{0, 0, 100, 100}, false);
    CScrollBarUI* vertical = owner.GetVerticalScrollBar();
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->GetOwner(), &owner);
    EXPECT_FALSE(vertical->IsHorizontal());
    EXPECT_TRUE(owner.GetHorizontalScrollBar()->IsHorizontal());
    vertical->SetScrollPos(120);
    EXPECT_EQ(owner.GetScrollPos().cy, 120);
    EXPECT_EQ(big->GetPos().top, -120);
    owner.SetScrollPos(SIZE{0, 30});
    EXPECT_EQ(vertical->GetScrollPos(), 30);
}

namespace {

// Twelve rows of 30 under a header of six 100-pixel columns, in a list of 300 x 200.
std::wstring WideListLayout() {
    std::wstring layout = LR"(<Window><VerticalLayout><List name="list" vscrollbar="true" hscrollbar="true">
      <ListHeader name="header" height="20">)";
    for (int i = 0; i < 6; ++i)
        layout += L"<ListHeaderItem name=\"h" + std::to_wstring(i) + L"\" width=\"100\"/>";
    layout += L"</ListHeader>";
    for (int i = 0; i < 12; ++i)
        layout += L"<ListContainerElement name=\"row" + std::to_wstring(i) +
                  L"\" height=\"30\"><Label width=\"100\"/><Label width=\"100\"/><Label width=\"100\"/>"
                  L"<Label width=\"100\"/><Label width=\"100\"/><Label name=\"cell" +
                  std::to_wstring(i) + L"\" width=\"100\"/></ListContainerElement>";
    layout += L"</List><Edit name=\"field\" height=\"30\"/></VerticalLayout></Window>";
    return layout;
}

POINT Middle(const RECT& rc) {
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace

// The bars take their width from the body, rows are as wide as the columns, and the arrows,
// the track and the thumb move the content as Windows' bars do.
TEST(UIScrollBarTest, AListOutgrowingItsBodyShowsBarsThatTheMouseDrives) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(WideListLayout());
    HWND hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 300, 230);
    ASSERT_NE(hwnd, nullptr);
    driver.PumpUntilIdle();
    auto list = driver.FindAs<CListUI>(L"list");
    CScrollBarUI* vertical = list->GetVerticalScrollBar();
    CScrollBarUI* horizontal = list->GetList()->GetHorizontalScrollBar();
    ASSERT_TRUE(vertical->IsVisible());
    ASSERT_TRUE(horizontal->IsVisible());
    EXPECT_EQ(vertical->GetPos(), (RECT{286, 20, 300, 186}));
    EXPECT_EQ(horizontal->GetPos(), (RECT{0, 186, 286, 200}));
    EXPECT_EQ(driver.Rect(L"row0").right - driver.Rect(L"row0").left, 600);
    // 360 of rows in a view of 166, 600 of columns in one of 286.
    EXPECT_EQ(list->GetScrollRange().cy, 194);
    EXPECT_EQ(list->GetList()->GetScrollRange().cx, 314);

    // The field keeps the focus while the bars are used.
    driver.Click(L"field");
    ASSERT_TRUE(driver.IsFocused(L"field"));
    struct Step {
        const char* what;
        std::function<void()> act;
        LONG x, y;  // the scroll position after it
    } steps[] = {
        {"down arrow: a row", [&] { driver.ClickAt(Middle(vertical->GetButton2Rect())); }, 0, 30},
        {"up arrow", [&] { driver.ClickAt(Middle(vertical->GetButton1Rect())); }, 0, 0},
        {"track below the thumb: a page",
         [&] {
             driver.ClickAt(POINT{293, vertical->GetButton2Rect().top - 2});
         },
         0, 166},
        {"track above the thumb",
         [&] {
             driver.ClickAt(POINT{293, vertical->GetButton1Rect().bottom + 2});
         },
         0, 0},
        {"thumb dragged to the bottom",
         [&] {
             const POINT from = Middle(vertical->GetThumbRect());
             driver.MouseDown(from);
             driver.MouseMove(POINT{from.x, from.y + 300});
             driver.MouseUp(POINT{from.x, from.y + 300});
         },
         0, 194},
        {"right arrow", [&] { driver.ClickAt(Middle(horizontal->GetButton2Rect())); }, 8, 194},
        {"thumb dragged to the right",
         [&] {
             const POINT from = Middle(horizontal->GetThumbRect());
             driver.MouseDown(from);
             driver.MouseMove(POINT{from.x + 400, from.y});
             driver.MouseUp(POINT{from.x + 400, from.y});
         },
         314, 194},
    };
    for (const Step& step : steps) {
        step.act();
        driver.PumpUntilIdle();
        EXPECT_EQ(list->GetList()->GetScrollPos().cx, step.x) << step.what;
        EXPECT_EQ(list->GetScrollPos().cy, step.y) << step.what;
    }
    EXPECT_TRUE(driver.IsFocused(L"field"));
    // The header went sideways with the rows: the last column over the last cells.
    EXPECT_EQ(driver.Rect(L"h5").left, driver.Rect(L"cell11").left);
    EXPECT_EQ(driver.Rect(L"h5").right, 286);
    EXPECT_EQ(driver.Rect(L"row11").bottom, 186);
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/list-scrolled-by-its-bars.png"));

    // Selected from the top, a row comes into view just above the sideways bar, not under it.
    list->SelectItem(0);
    list->SelectItem(6);
    EXPECT_EQ(driver.Rect(L"row6").bottom, 186);
    list->SelectItem(11);

    // The last row, scrolled into view, takes a click.
    driver.ClearNotifications();
    driver.Click(L"cell11");
    EXPECT_EQ(list->GetCurSel(), 11);
}

TEST(UIScrollBarTest, AWheelNotchMovesAListThreeRowsAndATileAreaOneRow) {
    struct Case {
        const wchar_t* layout;
        const wchar_t* scrolled;
        LONG afterOneNotch;
    } cases[] = {
        {LR"(<Window><List name="area" vscrollbar="true">
             <ListLabelElement height="24"/><ListLabelElement height="24"/><ListLabelElement height="24"/>
             <ListLabelElement height="24"/><ListLabelElement height="24"/><ListLabelElement height="24"/>
             <ListLabelElement height="24"/><ListLabelElement height="24"/><ListLabelElement height="24"/>
           </List></Window>)",
         L"area", 72},
        {LR"(<Window><TileLayout name="area" itemsize="90,200" childpadding="10" vscrollbar="true">
             <Control/><Control/><Control/><Control/><Control/><Control/><Control/><Control/>
           </TileLayout></Window>)",
         L"area", 210},
    };
    for (const Case& c : cases) {
        CUITestDriver driver;
        auto window = std::make_unique<TestWindow>(c.layout);
        ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 214, 100), nullptr);
        driver.PumpUntilIdle();
        auto area = driver.FindAs<CContainerUI>(c.scrolled);
        driver.Wheel(c.scrolled, -1);
        EXPECT_EQ(area->GetScrollPos().cy, c.afterOneNotch) << c.scrolled;
        driver.Wheel(c.scrolled, 1);
        EXPECT_EQ(area->GetScrollPos().cy, 0);
        // The bar's line is the same row.
        CScrollBarUI* bar = area->GetVerticalScrollBar();
        ASSERT_TRUE(bar->IsVisible());
        driver.ClickAt(Middle(bar->GetButton2Rect()));
        EXPECT_EQ(area->GetScrollPos().cy, c.afterOneNotch / (c.afterOneNotch == 72 ? 3 : 1));
    }
}

TEST(UIScrollBarTest, TheSkinsColoursPaintTheBar) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(
        LR"(<Window><VerticalLayout name="column" vscrollbarstyle="width=&quot;20&quot; bkcolor=&quot;#FF102030&quot; thumbcolor=&quot;#FFC0C000&quot;">
          <Control height="400"/></VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 200), nullptr);
    driver.PumpUntilIdle();
    CScrollBarUI* bar = driver.FindAs<CContainerUI>(L"column")->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPos(), (RECT{180, 0, 200, 200}));
    const TWindowImage image = driver.Capture();
    const RECT thumb = bar->GetThumbRect();
    EXPECT_EQ(image.Pixel(190, (thumb.top + thumb.bottom) / 2), 0xFFC0C000u);
    EXPECT_EQ(image.Pixel(181, thumb.bottom + 5), 0xFF102030u);
    // Half of the content in view: a thumb half the track.
    const int track = bar->GetButton2Rect().top - bar->GetButton1Rect().bottom;
    EXPECT_EQ(thumb.bottom - thumb.top, track / 2);
}

// A page filled anew (its tiles removed and added again) starts at the top, its thumb too.
TEST(UIScrollBarTest, TheBarGoesBackToTheTopWithItsContainerFilledAnew) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(
        LR"(<Window><TileLayout name="tiles" itemsize="100,100" vscrollbar="true"/></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 114, 150), nullptr);
    auto tiles = driver.FindAs<CTileLayoutUI>(L"tiles");
    auto fill = [&] {
        for (int i = 0; i < 5; ++i)
            tiles->Add(new CControlUI);
        driver.PumpUntilIdle();
    };
    fill();
    tiles->EndDown();
    ASSERT_EQ(tiles->GetVerticalScrollBar()->GetScrollPos(), 350);
    tiles->RemoveAll();
    fill();
    EXPECT_EQ(tiles->GetScrollPos().cy, 0);
    EXPECT_EQ(tiles->GetVerticalScrollBar()->GetScrollPos(), 0);
    EXPECT_EQ(tiles->GetVerticalScrollBar()->GetThumbRect().top,
              tiles->GetVerticalScrollBar()->GetButton1Rect().bottom);
}
