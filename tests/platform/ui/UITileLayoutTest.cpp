/*
 * Checks where a tile layout puts its children: how many columns it makes, which cell each visible
 * tile gets and how scrolling moves them. Each test opens a window of known size from markup, lets
 * the driver pump until layout has settled, and only then reads rectangles. The last test compares
 * captured pixels instead, to see that drawing stays inside the list.
 */
#include "platform/ui/UITileLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UITileLayoutTest, ColumnsFollowTheWidthTheItemSizeAndTheChildPadding) {
    // All cases are laid out 300 wide. Tiles of 100 with padding 10 need 210 for two and 320 for
    // three, so two fit and the second starts at 110. Padding -50 makes a step of 50, and five
    // tiles end at 4 * 50 + 100 = 300. With item width 0 the two columns share what the padding
    // leaves, (300 - 20) / 2 = 140, which puts the second at 160. In a single column the second
    // top is item height plus padding, such as 10 - 30 = -20.
    struct Case {
        const wchar_t* attributes;
        int columns;
        LONG secondLeft, secondTop;  // where the second tile goes
    } cases[] = {
        {L"itemsize=\"100,50\"", 3, 100, 0},
        {L"itemsize=\"100,50\" childpadding=\"10\"", 2, 110, 0},
        {L"itemsize=\"100,50\" columns=\"1\"", 1, 0, 50},
        {L"itemsize=\"100,50\" childpadding=\"-50\"", 5, 50, 0},
        // No step between columns: one column (divided by zero at the first paint before).
        {L"itemsize=\"10,10\" childpadding=\"-10\"", 1, 0, 0},
        {L"itemsize=\"10,10\" childpadding=\"-30\"", 1, 0, -20},
        {L"itemsize=\"0,20\" columns=\"2\" childpadding=\"20\"", 2, 160, 0},
    };
    for (auto& c : cases) {
        CUITestDriver driver;
        std::wstring layout = std::wstring(L"<Window><TileLayout name=\"tiles\" ") + c.attributes +
                              L"><Control name=\"a\"/><Control name=\"b\"/></TileLayout></Window>";
        auto window = std::make_unique<TestWindow>(layout);
        ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 300, 200), nullptr) << c.attributes;
        driver.PumpUntilIdle();
        EXPECT_EQ(driver.FindAs<CTileLayoutUI>(L"tiles")->GetColumns(), c.columns) << c.attributes;
        RECT second = driver.Rect(L"b");
        EXPECT_EQ(second.left, c.secondLeft) << c.attributes;
        EXPECT_EQ(second.top, c.secondTop) << c.attributes;
    }
}

TEST(UITileLayoutTest, HiddenTilesTakeNoCellAndTheContentScrolls) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window>
    <TileLayout name="tiles" itemsize="100,60" vscrollbar="true">
      <Control name="t0"/><Control name="gone" visible="false"/><Control name="t1"/>
      <Control name="t2"/><Control name="t3"/><Control name="t4"/>
    </TileLayout></Window>)");
    // Two columns and the bar's 14 pixels.
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 214, 100), nullptr);
    driver.PumpUntilIdle();
    // t1 follows the hidden tile in the markup yet sits in the second cell, and t2 opens the
    // second row.
    EXPECT_EQ(driver.Rect(L"t1").left, 100);
    EXPECT_EQ(driver.Rect(L"t2").top, 60);
    auto tiles = driver.FindAs<CTileLayoutUI>(L"tiles");
    EXPECT_EQ(tiles->GetScrollRange().cy, 80);  // three rows of 60 in a view of 100
    tiles->SetScrollPos(SIZE{0, 50});
    // The second row starts at 60 and moves up by the scroll position: 60 - 50 = 10.
    EXPECT_EQ(driver.Rect(L"t2").top, 10);
}

// The car-film page's shape: tiles of labels in a scrolled list over a row without a
// background of its own.
TEST(UITileLayoutTest, AWheelScrollLeavesNoTextOutsideTheList) {
    CUITestDriver driver;
    std::wstring tiles;
    // Only one 280-wide tile fits in a row, so tiles start every 90 pixels. The second covers 90
    // to 170 while the list ends at 110, which leaves three of its four lines beyond the edge.
    for (int i = 0; i < 6; ++i) {
        tiles += L"<VerticalLayout bkcolor=\"#FF3C3C3C\">";
        for (int line = 0; line < 4; ++line)
            tiles += L"<Label height=\"20\" textcolor=\"#FFFFFFFF\" text=\"tile " + std::to_wstring(i) + L" line " +
                     std::to_wstring(line) + L"\"/>";
        tiles += L"</VerticalLayout>";
    }
    auto window = std::make_unique<TestWindow>(
        L"<Window><VerticalLayout bkcolor=\"#FF2E2E2E\"><TileLayout name=\"tiles\" height=\"110\" "
        L"itemsize=\"280,80\" childpadding=\"10\" vscrollbar=\"true\">" +
        tiles + L"</TileLayout><HorizontalLayout name=\"below\"/></VerticalLayout></Window>");
    HWND hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 300, 220);
    ASSERT_NE(hwnd, nullptr);
    driver.PumpUntilIdle();
    const RECT below = driver.Rect(L"below");
    // Counts pixels whose lowest colour byte is above 0x80. The backgrounds have 0x2E and 0x3C
    // there and the text has 0xFF, so only text is counted.
    auto textBelow = [&](const TWindowImage& image) {
        int lit = 0;
        for (int y = below.top; y < below.bottom; ++y)
            for (int x = below.left; x < below.right; ++x)
                lit += (image.Pixel(x, y) & 0xFF) > 0x80;
        return lit;
    };
    // The second row's lower lines lie below the list: clipped away, not drawn over the row.
    EXPECT_EQ(textBelow(driver.Capture()), 0);

    driver.Wheel(L"tiles", -3);
    driver.PumpUntilIdle();
    // Makes sure the wheel really moved the list; otherwise the comparisons below would pass
    // without testing a scroll.
    EXPECT_GT(driver.FindAs<CTileLayoutUI>(L"tiles")->GetScrollPos().cy, 0);
    const TWindowImage scrolled = driver.Capture();
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/tile-list-scrolled.png"));
    EXPECT_EQ(textBelow(scrolled), 0);
    // What the scroll repainted is what a full repaint shows.
    driver.Manager()->Invalidate();
    const TWindowImage repainted = driver.Capture();
    ASSERT_EQ(scrolled.argb.size(), repainted.argb.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole pixel arrays.
    EXPECT_TRUE(scrolled.argb == repainted.argb);
}
