/*
 * Checks a row that belongs to no list: it can still be selected, but it cannot be expanded.
 */
#include "platform/ui/UIListElement.h"

#include <gtest/gtest.h>

TEST(UIListElementTest, ARowWithoutAListKeepsItsOwnState) {
    CListElementUI row;
    EXPECT_EQ(row.GetInterface(L"ListElement"), &row);
    auto item = static_cast<IListItemUI*>(row.GetInterface(L"ListItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetOwner(), nullptr);
    // Without a list the index is -1.
    EXPECT_EQ(item->GetIndex(), -1);
    EXPECT_TRUE(item->Select());
    EXPECT_TRUE(item->IsSelected());
    EXPECT_FALSE(item->Expand());
    EXPECT_FALSE(item->IsExpanded());
}
