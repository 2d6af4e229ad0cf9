/*
 * Runs the same selection rules over two kinds of row in a list that has no window, then checks
 * through the list what hiding a selected row does.
 */
#include "platform/ui/UIListItemImpl.h"

#include <gtest/gtest.h>

#include "platform/ui/UIList.h"
#include "platform/ui/UIListContainerElement.h"
#include "platform/ui/UIListLabelElement.h"

TEST(UIListItemImplTest, DisabledRowsRefuseSelectionAndHidingClearsIt) {
    CListUI list;
    auto* first = new CListLabelElementUI;
    auto* second = new CListContainerElementUI;
    list.Add(first);
    list.Add(second);
    // Both pointers lead to the same row: one for selecting, one for enabling.
    struct Case {
        IListItemUI* row;
        CControlUI* control;
    } rows[] = {{first, first}, {second, second}};
    for (auto& r : rows) {
        EXPECT_TRUE(r.row->Select(true));
        EXPECT_TRUE(r.row->Select(true));  // already selected
        r.control->SetEnabled(false);
        // A disabled row refuses to be deselected too, and so keeps its state.
        EXPECT_FALSE(r.row->Select(false));
        EXPECT_TRUE(r.row->IsSelected());
        r.control->SetEnabled(true);
        EXPECT_TRUE(r.row->Select(false));
    }
    EXPECT_TRUE(list.SelectItem(1));
    second->SetVisible(false);  // a hidden row gives up the selection
    EXPECT_FALSE(second->IsSelected());
    EXPECT_EQ(list.GetCurSel(), -1);
    // While hidden, the row cannot be selected again.
    EXPECT_FALSE(list.SelectItem(1));
}
