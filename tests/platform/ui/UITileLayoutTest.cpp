#include "platform/ui/UITileLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UITileLayoutTest, ColumnsFollowTheWidthTheItemSizeAndTheChildPadding) {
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
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Rect(L"t1").left, 100);
    EXPECT_EQ(driver.Rect(L"t2").top, 60);
    auto tiles = driver.FindAs<CTileLayoutUI>(L"tiles");
    EXPECT_EQ(tiles->GetScrollRange().cy, 80);  // three rows of 60 in a view of 100
    tiles->SetScrollPos(SIZE{0, 50});
    EXPECT_EQ(driver.Rect(L"t2").top, 10);
}
