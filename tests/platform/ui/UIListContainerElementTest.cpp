/*
 * Clicks through a list whose rows hold other controls, and checks the selection, the
 * notifications and the painted colour. The steps build on each other: the last check relies on
 * the row selected by the double click.
 */
#include "platform/ui/UIListContainerElement.h"

#include <gtest/gtest.h>

#include "platform/ui/UIList.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/ListLayout.h"
#include "tests/platform/ui/TestWindow.h"

TEST(UIListContainerElementTest, AClickOnACellSelectsTheRowAndADoubleClickActivatesIt) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kListLayout);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 300), nullptr);
    driver.Click(L"cell0");  // the label inside the row
    EXPECT_EQ(driver.CurSel(L"list"), 0);
    EXPECT_TRUE(driver.IsSelected(L"row0"));
    auto order = driver.Notifications();
    // Keeps just these two types, so the test fixes their order, click before select, and ignores
    // other notifications.
    std::vector<std::wstring> types;
    for (auto& n : order)
        if (n.type == L"itemclick" || n.type == L"itemselect")
            types.push_back(n.type.str());
    EXPECT_EQ(types, (std::vector<std::wstring>{L"itemclick", L"itemselect"}));
    // The row may paint several items; one fill in the selection colour is enough.
    bool selectedColour = false;
    for (const TPaintItem& item : driver.Painted(L"row0"))
        selectedColour |= item.kind == TPaintItem::Color && item.color == 0xFF00AA00u;
    EXPECT_TRUE(selectedColour);

    driver.DoubleClick(L"row1");
    auto activations = driver.NotificationsOf(L"itemactivate");
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].sender, L"row1");
    // Drops the earlier clicks, which would otherwise be found by the next check.
    driver.ClearNotifications();
    driver.Click(L"row2");  // disabled
    EXPECT_TRUE(driver.NotificationsOf(L"itemclick").empty());
    // The disabled row leaves the selection where the double click put it.
    EXPECT_EQ(driver.CurSel(L"list"), 1);
}
