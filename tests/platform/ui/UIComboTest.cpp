/*
 * Checks a combo's selection, drop list and notifications, partly through a driven window and
 * partly on a bare object without one. Rows are picked by mouse, key, wheel or SelectItem, and the
 * tests compare the combo's index and text with the selected state or index of the row itself.
 * Notification counts run through a whole test, so an added selection step changes the later
 * numbers.
 */
#include "platform/ui/UICombo.h"

#include <gtest/gtest.h>

#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// The middle row is disabled on purpose: it lets a test see what a key does when the neighbouring
// row can't be selected.
const wchar_t* kCombo = LR"(<Window><VerticalLayout>
    <Combo name="combo" height="24" textcolor="#FF010101">
      <ListLabelElement name="red" text="red"/><ListLabelElement name="green" text="green" enabled="false"/>
      <ListLabelElement name="blue" text="blue"/>
    </Combo><Control/></VerticalLayout></Window>)";
}  // namespace

TEST(UIComboTest, ClickingDropsTheListAndPickingShowsTheItem) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kCombo);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    auto combo = driver.FindAs<CComboUI>(L"combo");
    // -1 stands for no selection, and the combo's text is then empty.
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(driver.Text(L"combo"), L"");
    driver.Click(L"combo");
    EXPECT_TRUE(combo->IsDropped());
    EXPECT_EQ(driver.NotificationsOf(L"dropdown").size(), 1u);
    // The rows live in the drop list, not over the combo.
    EXPECT_EQ(driver.Rect(L"red").right, 0);
    driver.SelectComboItem(L"combo", 0);
    // Picking a row closes the list, and the combo itself then paints the row's text in its own
    // textcolor.
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(driver.PaintedText(combo), L"red");
    EXPECT_EQ(driver.PaintedTextColor(combo), 0xFF010101u);
    EXPECT_TRUE(driver.IsSelected(L"red"));
}

TEST(UIComboTest, KeysAndTheWheelMoveTheSelectionButNotPastTheEnds) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kCombo);
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    auto combo = driver.FindAs<CComboUI>(L"combo");
    // Selecting from code also sends itemselect, which is the first of the three counted at the
    // end.
    combo->SelectItem(0);
    driver.Click(L"combo");
    struct Step {
        UINT key;   // or 0 for a wheel notch
        int notch;  // +1 up, -1 down
        int selected;
    } steps[] = {
        {VK_DOWN, 0, 0},  // the next row is disabled: the selection stays (it was lost before)
        {VK_UP, 0, 0},    // the first row stays at the top
        {0, 1, 0},
    };
    for (auto& step : steps) {
        if (step.key != 0)
            driver.SendKey(step.key);
        else
            driver.Wheel(L"combo", step.notch);
        EXPECT_EQ(combo->GetCurSel(), step.selected) << step.key << " " << step.notch;
        // The row keeps its own selected flag, so it is checked beside the combo's index to catch
        // the two drifting apart.
        EXPECT_TRUE(driver.IsSelected(L"red"));
    }
    // With green enabled, the three presses go from 0 to 1, then to 2, and the last one stays at 2
    // without a notification.
    driver.FindAs<CControlUI>(L"green")->SetEnabled(true);
    driver.SendKey(VK_DOWN);
    driver.SendKey(VK_DOWN);
    driver.SendKey(VK_DOWN);  // past the end
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(driver.Text(L"combo"), L"blue");
    auto selects = driver.NotificationsOf(L"itemselect");
    ASSERT_EQ(selects.size(), 3u);  // the first SelectItem and two moves
    // wParam carries the new index and lParam the one before it: the last move went from 1 to 2.
    EXPECT_EQ(selects.back().wParam, 2u);
    EXPECT_EQ(selects.back().lParam, 1);
}

TEST(UIComboTest, SelectingOutsideTheRowsClearsTheSelectionAndRemovingRenumbers) {
    CComboUI combo;
    for (const wchar_t* text : {L"a", L"b", L"c"}) {
        auto* row = new CListLabelElementUI;
        row->SetText(text);
        combo.Add(row);
    }
    EXPECT_TRUE(combo.SelectItem(2));
    EXPECT_EQ(combo.GetText(), L"c");
    // An index outside the rows isn't merely refused: it returns false and also drops the
    // selection of "c" made before.
    EXPECT_FALSE(combo.SelectItem(7));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetText(), L"");
    EXPECT_TRUE(combo.SelectItem(2));
    // Removing a row in front of the selected one shifts the index from 2 to 1, while the
    // selection stays on "c".
    EXPECT_TRUE(combo.RemoveAt(0));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetText(), L"c");
    // The row stores its index too, and it must be renumbered with the combo's. GetInterface's
    // result is cast to the interface asked for by name.
    auto item = static_cast<IListItemUI*>(combo.GetItemAt(1)->GetInterface(L"ListItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetIndex(), 1);
    combo.RemoveAll();
    EXPECT_EQ(combo.GetCurSel(), -1);
}

TEST(UIComboTest, EveryOpeningFirstSendsPreDropDownEvenWhenEmpty) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
        <Combo name="empty" height="24" dropboxsize="200,450"/><Control/></VerticalLayout></Window>)");
    // The owner fills the rows when told, before the list opens.
    window->onNotify = [](TNotifyUI& msg) {
        // Adds one row per opening, so the two clicks below leave two rows. The first opening
        // happens while the combo has none.
        if (msg.sType == L"predropdown") {
            auto combo = static_cast<CComboUI*>(msg.pSender);
            auto row = new CListLabelElementUI;
            row->SetText(L"filled");
            combo->Add(row);
        }
    };
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 100), nullptr);
    driver.Click(L"empty");
    driver.Click(L"empty");
    std::vector<std::wstring> opening;
    // Keeps only names that start with one of the two words. Searching at position 0 alone
    // matters, because "predropdown" also contains "dropdown" further in.
    for (const std::wstring& n : window->notifications)
        if (n.rfind(L"predropdown", 0) == 0 || n.rfind(L"dropdown", 0) == 0)
            opening.push_back(n);
    EXPECT_EQ(opening, (std::vector<std::wstring>{L"predropdown:empty", L"dropdown:empty", L"predropdown:empty",
                                                  L"dropdown:empty"}));
    auto combo = driver.FindAs<CComboUI>(L"empty");
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetDropBoxSize().cx, 200);
    EXPECT_EQ(combo->GetDropBoxSize().cy, 450);
    // Pixels as given: the caller has scaled them for the screen.
    driver.Manager()->SetDPI(144);
    combo->SetDropBoxSize(SIZE{1, 1});
    EXPECT_EQ(combo->GetDropBoxSize().cx, 1);
}
