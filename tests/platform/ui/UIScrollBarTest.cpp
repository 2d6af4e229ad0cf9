#include "platform/ui/UIScrollBar.h"

#include <gtest/gtest.h>

#include "platform/ui/UIVerticalLayout.h"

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
