/*
 * Checks the colours a text row paints before and after it is selected, and the height it asks
 * for. Text and background colours are read from the recorded paint items.
 */
#include "platform/ui/UIListLabelElement.h"

#include <gtest/gtest.h>

#include "platform/ui/UIList.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/ListLayout.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// Returns the colour of the first fill painted for the named control, or 0 if it painted none.
DWORD BackgroundOf(CUITestDriver& driver, LPCTSTR name) {
    for (const TPaintItem& item : driver.Painted(name))
        if (item.kind == TPaintItem::Color)
            return item.color;
    return 0;
}
}  // namespace

TEST(UIListLabelElementTest, PaintsInTheListsColoursOfItsState) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    // At this height the header and all rows fit, so the row can be clicked without scrolling.
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 300), nullptr);
    auto label = driver.Find(L"label5");
    EXPECT_EQ(driver.PaintedText(label), L"five");
    EXPECT_EQ(driver.PaintedTextColor(label), 0xFF000011u);
    EXPECT_EQ(BackgroundOf(driver, L"label5"), 0xFF000033u);
    driver.Click(L"label5");
    // Repaints first, so that the colours read next belong to the selected state.
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.PaintedTextColor(label), 0xFF000022u);
    EXPECT_EQ(BackgroundOf(driver, L"label5"), 0xFF00AA00u);
    EXPECT_EQ(driver.CurSel(L"list"), 5);
}

TEST(UIListLabelElementTest, IsOneLineHighWithoutAHeight) {
    CListLabelElementUI row;
    // The height offered is 100, but the row asks for 24 until a fixed height replaces it.
    EXPECT_EQ(row.EstimateSize(SIZE{100, 100}).cy, 24);
    row.SetFixedHeight(40);
    EXPECT_EQ(row.EstimateSize(SIZE{100, 100}).cy, 40);
}
