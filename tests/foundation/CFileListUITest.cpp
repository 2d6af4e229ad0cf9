/*
 * Drives a file list in a window opened by the UI test driver with simulated mouse input, then
 * checks the selected rows, their check boxes, the notifications and the scroll state. Tests that
 * click rows fill the list through the fixture first, which also lays it out, because the click
 * points are computed from the laid-out positions. The driver keeps recording notifications during
 * a test, so a test that counts them after earlier clicks clears the record just before the action
 * it measures.
 */
#include "foundation/controls/CFileListUI.h"

#include <gtest/gtest.h>

#include "foundation/controls/CFileListItemUI.h"
#include "platform/ui/UICheckBox.h"
#include "platform/ui/UIHorizontalLayout.h"
#include "platform/ui/UIListHeaderItem.h"
#include "platform/ui/UITestDriver.h"
#include "tests/foundation/ControlsWindow.h"

namespace {
const wchar_t* kFileListLayout = LR"(<Window><VerticalLayout>
  <FileList name="list" vscrollbar="true" itemselectedbkcolor="#FF3399FF"/>
</VerticalLayout></Window>)";

// A list page's rows as the pages build them: a cell holding a check box, then a text cell.
class FileListFixture : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests use the list
    // pointer without checking it again.
    void SetUp() override {
        ASSERT_NE(driver.Open(&window, nullptr, 0x10CF0000, 0, 300, 200), nullptr);
        list = driver.FindAs<CFileListUI>(L"list");
        ASSERT_NE(list, nullptr);
    }

    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            auto row = new CFileListItemUI;
            row->SetName((L"row" + std::to_wstring(i)).c_str());
            row->SetFixedHeight(24);
            // The owner has to be set before SetCheckBox below, because a row without an owning
            // list keeps its box but does not hook it to the selection.
            row->SetOwnerList(list);
            auto cell = new CHorizontalLayoutUI;
            cell->SetFixedWidth(30);
            auto box = new CCheckBoxUI;
            box->SetFixedWidth(20);
            cell->Add(box);
            row->Add(cell);
            auto text = new CLabelUI;
            text->SetText((L"file " + std::to_wstring(i)).c_str());
            row->Add(text);
            list->Add(row);
            row->SetCheckBox(box);
            boxes.push_back(box);
        }
        // Positions are valid after this layout pass; RowPoint and BoxPoint read them without
        // pumping again.
        driver.PumpUntilIdle();
    }

    // The default x of 150 lies to the right of the 30 pixel check box cell, so a click there hits
    // the row and not its box.
    POINT RowPoint(int index, LONG x = 150) {
        RECT rc = list->GetItemAt(index)->GetPos();
        return POINT{x, (rc.top + rc.bottom) / 2};
    }
    POINT BoxPoint(int index) {
        RECT rc = boxes[static_cast<size_t>(index)]->GetPos();
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // Row indexes come back in the order the list holds its selection; nothing is sorted here, so
    // the expected vectors check that order too.
    std::vector<int> Selected() {
        std::vector<int> rows;
        for (int i = 0; i < list->GetSelectedCount(); ++i)
            rows.push_back(list->GetSelectedItemAt(i)->GetIndex());
        return rows;
    }

    // Members are destroyed in reverse order, so the driver outlives the window it has opened.
    CUITestDriver driver;
    ControlsWindow window{kFileListLayout};
    CFileListUI* list = nullptr;
    std::vector<CCheckBoxUI*> boxes;
};
}  // namespace

// Box clicks add rows to the selection, while a click on the row itself replaces it: rows 0 and 2
// are selected first, then row 3 alone remains and the boxes follow.
TEST_F(FileListFixture, ClickSelectsOnlyThatRowAndReportsClickThenSelect) {
    AddRows(4);
    driver.ClickAt(BoxPoint(0));
    driver.ClickAt(BoxPoint(2));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
    driver.ClearNotifications();
    driver.ClickAt(RowPoint(3));
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    EXPECT_FALSE(boxes[0]->IsSelected());
    EXPECT_FALSE(boxes[2]->IsSelected());
    EXPECT_TRUE(boxes[3]->IsSelected());
    EXPECT_EQ(list->GetCurSel(), 3);
    std::vector<CUITestDriver::Notification> rowEvents;
    // Other notification types may arrive in between; filtering keeps the relative order of the
    // two that matter.
    for (auto& n : driver.Notifications())
        if (n.type == L"itemclick" || n.type == L"itemselect")
            rowEvents.push_back(n);
    ASSERT_EQ(rowEvents.size(), 2u);
    EXPECT_EQ(rowEvents[0].type, L"itemclick");
    EXPECT_EQ(rowEvents[0].sender, L"row3");
    EXPECT_EQ(rowEvents[1].type, L"itemselect");
    EXPECT_EQ(rowEvents[1].wParam, 3u);
    EXPECT_EQ(rowEvents[1].lParam, static_cast<LPARAM>(-1));  // the boxes' selection left no current row
}

// A right click on a row that is already selected leaves the selection as it is, and on an
// unselected row it replaces the selection with that row.
TEST_F(FileListFixture, CheckBoxesBuildAMultipleSelectionThatARightClickKeeps) {
    AddRows(4);
    driver.ClickAt(BoxPoint(1));
    driver.ClickAt(BoxPoint(3));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    driver.RightClickAt(RowPoint(3));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(driver.NotificationsOf(L"itemrclick").size(), 1u);
    driver.ClickAt(BoxPoint(1));  // unchecking removes only that row
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    // Checks row 1 again, so that two rows are selected before the right click on row 2 has to
    // replace them both.
    driver.ClickAt(BoxPoint(1));
    driver.RightClickAt(RowPoint(2));
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
}

TEST_F(FileListFixture, ClickOnTheEmptyAreaDeselectsAndSendsClick) {
    AddRows(3);
    driver.ClickAt(RowPoint(1));
    driver.ClearNotifications();
    // Three rows of 24 pixels end at y 72, so y 180 is inside the 200 pixel window but below the
    // last row.
    driver.ClickAt(POINT{150, 180});
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(list->GetCurSel(), -1);
    auto clicks = driver.NotificationsOf(L"click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].sender, L"list");
}

// The selection is worked out afresh on each move, not accumulated. From y 150 to 60 the rectangle
// crosses row 2 (48 to 72) and row 3 (72 to 96); pulled back to 120 it crosses none; at 30 it also
// takes in row 1 (24 to 48) but not row 0.
TEST_F(FileListFixture, DraggingARectangleSelectsTheRowsItCrosses) {
    AddRows(4);  // rows cover 0..96
    driver.MouseMove(POINT{150, 150});
    driver.MouseDown(POINT{150, 150});
    driver.MouseMove(POINT{150, 60});
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(driver.NotificationsOf(L"itemselect").empty());
    driver.MouseMove(POINT{150, 120});
    EXPECT_TRUE(Selected().empty());
    driver.MouseMove(POINT{150, 30});
    driver.MouseUp(POINT{150, 30});
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(driver.NotificationsOf(L"click").empty());  // a drag is not a click
}

// One double click gives two notifications of the same type, first from the row and then from the
// list, whose wParam carries the row index.
TEST_F(FileListFixture, DoubleClickReportsRowAndListThenActivates) {
    AddRows(3);
    driver.ClearNotifications();
    driver.DoubleClickAt(RowPoint(2));
    auto dbl = driver.NotificationsOf(L"itemdbclick");
    ASSERT_EQ(dbl.size(), 2u);
    EXPECT_EQ(dbl[0].sender, L"row2");
    EXPECT_EQ(dbl[1].sender, L"list");
    EXPECT_EQ(dbl[1].wParam, 2u);
    // Both bits of 0x50 must be set; the mask ignores any other state bits.
    EXPECT_EQ(static_cast<CFileListItemUI*>(list->GetItemAt(2))->GetButtonState() & 0x50u, 0x50u);
}

TEST_F(FileListFixture, InsertColumnSizesAndAlignsTheColumn) {
    // A width of zero or below falls back to 100, as with 0 and -5, while 80 is kept.
    struct Case {
        UINT flags;
        int width;
        UINT align;
        int fixedWidth;
    } cases[] = {{0, 0, DT_LEFT, 100}, {2, 80, DT_CENTER, 80}, {0, -5, DT_LEFT, 100}};
    for (auto& c : cases) {
        ASSERT_EQ(list->InsertColumn(0, L"Name", c.flags, c.width), 0);
        // Each pass inserts at index 0, so the newest column is the one found there and the
        // earlier ones move to the right.
        auto column = static_cast<CListHeaderItemUI*>(list->GetHeader()->GetItemAt(0));
        EXPECT_EQ(column->GetFixedWidth(), c.fixedWidth);
        // DT_LEFT is zero, so a left aligned column is recognised by having neither the centre nor
        // the right bit.
        EXPECT_EQ(column->GetTextStyle() & (DT_LEFT | DT_CENTER | DT_RIGHT), c.align);
        EXPECT_EQ(column->GetTextStyle() & (DT_SINGLELINE | DT_VCENTER), static_cast<UINT>(DT_SINGLELINE | DT_VCENTER));
        EXPECT_EQ(column->GetSepWidth(), 1);
        EXPECT_EQ(column->GetTextColor(), 0xCCCCCCu);
    }
    // An index past the end is refused with -1, and the header keeps the three columns from the
    // loop.
    EXPECT_EQ(list->InsertColumn(9, L"Far", 0, 50), -1);
    EXPECT_EQ(list->GetHeader()->GetCount(), 3);
}

TEST_F(FileListFixture, WheelScrollEasesOutAndStopsWhenTheDeltaIsZero) {
    AddRows(20);  // 480 high in 200
    // With 480 pixels of rows in 200, the scroll range is 280; starting at 100 leaves room for the
    // whole upward scroll, so the top edge does not cut it short.
    list->SetScrollPos(SIZE{0, 100});
    driver.Wheel(POINT{150, 100}, 1);
    EXPECT_EQ(list->GetScrollSpeed(), 8);
    EXPECT_EQ(list->GetScrollTotalSteps(), 10u);
    std::vector<LONG> positions;
    for (int i = 0; i < 8; ++i) {
        // Each 50 ms advance gives one scroll step. The first delta of 6 moves 24 pixels, from 100
        // to 76, and the sixth ends at 24, where the last two advances find nothing to do.
        driver.AdvanceClock(50);
        positions.push_back(list->GetScrollPos().cy);
    }
    // Deltas 6, 5, 3, 2, 2, 1 of four pixels each (about three rows), then 0 ends the scroll.
    EXPECT_EQ(positions, (std::vector<LONG>{76, 56, 44, 36, 28, 24, 24, 24}));
    // The scroll ends before its 10 planned steps are used up, so the remaining steps have to be
    // cleared along with the speed.
    EXPECT_EQ(list->GetScrollSpeed(), 0);
    EXPECT_EQ(list->GetScrollStepsLeft(), 0u);
}

TEST_F(FileListFixture, WheelSpeedStaysWithinItsBounds) {
    AddRows(20);
    // 280 is the bottom of the range (480 - 200).
    list->SetScrollPos(SIZE{0, 280});
    driver.Wheel(POINT{150, 100}, 30);
    EXPECT_EQ(list->GetScrollSpeed(), 100);
    EXPECT_EQ(list->GetScrollTotalSteps(), 50u);
    // This turn arrives while the speed is still at its upper bound; the result must stop at -100
    // on the other side.
    driver.Wheel(POINT{150, 100}, -60);
    EXPECT_EQ(list->GetScrollSpeed(), -100);
}

TEST_F(FileListFixture, SetCheckBoxTakesOnlyCheckBoxesAndHooksOnlyWithAnOwner) {
    auto row = new CFileListItemUI;
    auto label = new CLabelUI;
    row->Add(label);
    row->SetCheckBox(label);
    EXPECT_EQ(row->GetCheckBox(), nullptr);
    EXPECT_FALSE(row->Add(nullptr));

    auto cell = new CHorizontalLayoutUI;
    auto box = new CCheckBoxUI;
    cell->Add(box);
    row->Add(cell);
    row->SetFixedHeight(24);
    // Adding the row to the list does not by itself make the list its owner for SetCheckBox;
    // AddRows calls SetOwnerList for that.
    list->Add(row);
    row->SetCheckBox(box);  // no owning list: kept and named, not hooked
    EXPECT_EQ(row->GetCheckBox(), box);
    EXPECT_EQ(box->GetName(), L"FileListItemCheckBox");
    driver.PumpUntilIdle();
    RECT rc = box->GetPos();
    driver.ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    // The box still toggles on a click, but the list's selection does not follow it.
    EXPECT_TRUE(box->IsSelected());
    EXPECT_EQ(list->GetSelectedCount(), 0);
}
