/*
 * Exercises containers directly, without a window, so layout happens only when a test calls
 * SetPos. The tests cover who deletes the children, how their rectangles are computed, how names
 * and points are looked up, and how scroll positions are limited. Children are created with new
 * and normally belong to the container once added.
 */
#include "platform/ui/UIContainer.h"

#include <gtest/gtest.h>

#include "platform/ui/UIVerticalLayout.h"

namespace {
// Counts live instances through a pointer to the test's counter, which shows when a container
// deletes a child. The counter must outlive the controls, so the tests declare it before the
// container.
class Counted : public CControlUI {
public:
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() override { --*alive_; }

private:
    int* alive_;
};
}  // namespace

TEST(UIContainerTest, ItemsAreAddedMovedAndRemovedByIndex) {
    int alive = 0;
    CContainerUI container;
    auto* a = new Counted(&alive);
    auto* b = new Counted(&alive);
    auto* c = new Counted(&alive);
    EXPECT_TRUE(container.Add(a));
    EXPECT_TRUE(container.Add(c));
    // Inserting at 1 puts b between the two, giving the order a, b, c.
    EXPECT_TRUE(container.AddAt(b, 1));
    EXPECT_FALSE(container.AddAt(nullptr, 0));
    auto* stray = new Counted(&alive);
    // With three items, index 4 is out of range. A refused control still belongs to the caller,
    // which is why it is deleted here.
    EXPECT_FALSE(container.AddAt(stray, 4));
    delete stray;
    EXPECT_EQ(container.GetCount(), 3);
    EXPECT_EQ(container.GetItemIndex(b), 1);
    EXPECT_EQ(b->GetParent(), &container);
    EXPECT_EQ(container.GetItemAt(3), nullptr);
    EXPECT_EQ(container.GetItemAt(-1), nullptr);
    // Moving c to the front gives c, a, b. Index 3 is then refused, as the last valid one is 2.
    EXPECT_TRUE(container.SetItemIndex(c, 0));
    EXPECT_EQ(container.GetItemAt(0), c);
    EXPECT_FALSE(container.SetItemIndex(c, 3));

    // With true the child is only detached, so all three are still alive and the test deletes a
    // itself.
    EXPECT_TRUE(container.Remove(a, true));  // kept alive for the caller
    EXPECT_EQ(alive, 3);
    delete a;
    // This removes c and deletes it, leaving b as the only live one.
    EXPECT_TRUE(container.RemoveAt(0));
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(container.RemoveAt(5));
    // With auto-destroy off, RemoveAll lets go of b without deleting it, so the caller must.
    container.SetAutoDestroy(false);
    container.RemoveAll();
    EXPECT_EQ(alive, 1);
    delete b;
    EXPECT_EQ(alive, 0);
}

TEST(UIContainerTest, DestroyingTheContainerDestroysItsTree) {
    int alive = 0;
    {
        CContainerUI outer;
        auto* inner = new CVerticalLayoutUI;
        inner->Add(new Counted(&alive));
        inner->Add(new Counted(&alive));
        outer.Add(inner);
        outer.Add(new Counted(&alive));
        // The inner layout isn't a Counted, so the three are its two children and the outer one's
        // own.
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
}

TEST(UIContainerTest, ChildrenFillTheInsetAreaAndFloatingOnesSitAtTheirPos) {
    CContainerUI container;
    auto* filling = new CControlUI;
    filling->SetAttribute(L"padding", L"1,2,3,4");
    auto* floating = new CControlUI;
    floating->SetAttributeList(LR"(float="true" pos="10,10,30,20")");
    container.Add(filling);
    container.Add(floating);
    container.SetAttribute(L"inset", L"5,5,5,5");
    container.SetPos(RECT{100, 100, 200, 160}, false);
    RECT rc = filling->GetPos();
    // Each edge moves in by the inset and then by the child's padding: 100+5+1 on the left,
    // 100+5+2 at the top, 200-5-3 on the right and 160-5-4 at the bottom.
    EXPECT_EQ(rc.left, 106);
    EXPECT_EQ(rc.top, 107);
    EXPECT_EQ(rc.right, 192);
    EXPECT_EQ(rc.bottom, 151);
    rc = floating->GetPos();
    EXPECT_EQ(rc.left, 110);  // from the container's corner, not its inset
    EXPECT_EQ(rc.top, 110);
    EXPECT_EQ(rc.right, 130);
    EXPECT_EQ(rc.bottom, 120);
}

TEST(UIContainerTest, VisibilityReachesTheChildrenAndNamesAreFoundBelow) {
    CContainerUI outer;
    auto* inner = new CContainerUI;
    auto* leaf = new CControlUI;
    leaf->SetName(L"leaf");
    inner->Add(leaf);
    outer.Add(inner);
    outer.SetVisible(false);
    // The leaf sits two levels down, so hiding the outer container must pass through the inner
    // one.
    EXPECT_FALSE(leaf->IsVisible());
    outer.SetVisible(true);
    EXPECT_TRUE(leaf->IsVisible());
    EXPECT_EQ(outer.FindSubControl(L"leaf"), leaf);
    EXPECT_EQ(outer.FindSubControl(L"none"), nullptr);
}

TEST(UIContainerTest, HitTestsReachTheTopmostChildUnlessMouseChildIsOff) {
    CContainerUI container;
    auto* bottom = new CControlUI;
    auto* top = new CControlUI;
    container.Add(bottom);
    container.Add(top);
    container.SetPos(RECT{0, 0, 50, 50}, false);
    // Accepts whichever control it is offered first, so the result of FindControl reveals the
    // search order. Both children fill the same area and both contain the point.
    auto self = [](CControlUI* c, LPVOID) -> CControlUI* { return c; };
    POINT pt{10, 10};
    EXPECT_EQ(container.FindControl(self, &pt, UIFIND_HITTEST | UIFIND_TOP_FIRST), top);
    // Without UIFIND_TOP_FIRST the children are tried in the order they were added, so the lower
    // one wins.
    EXPECT_EQ(container.FindControl(self, &pt, UIFIND_HITTEST), bottom);
    EXPECT_EQ(container.FindControl(self, &pt, UIFIND_HITTEST | UIFIND_ME_FIRST), &container);
    // With its children shut out from the mouse, the container itself answers for the point.
    container.SetMouseChildEnabled(false);
    EXPECT_EQ(container.FindControl(self, &pt, UIFIND_HITTEST | UIFIND_TOP_FIRST), &container);
    pt = POINT{60, 10};
    EXPECT_EQ(container.FindControl(self, &pt, UIFIND_HITTEST), nullptr);
}

TEST(UIContainerTest, ScrollPositionsStayWithinTheRange) {
    CVerticalLayoutUI container;
    container.EnableScrollBar(true, false);
    auto* tall = new CControlUI;
    tall->SetFixedHeight(250);
    container.Add(tall);
    container.SetPos(RECT{0, 0, 100, 100}, false);
    // The range is the part that doesn't fit: 250 of content less 100 of view.
    EXPECT_EQ(container.GetScrollRange().cy, 150);
    EXPECT_EQ(container.GetScrollRange().cx, 0);  // no horizontal bar
    struct Case {
        SIZE set;
        LONG x, y;
    } cases[] = {{{0, 40}, 0, 40}, {{0, -10}, 0, 0}, {{0, 900}, 0, 150}, {{30, 20}, 0, 20}};
    // Positions are clamped, so -10 becomes 0 and 900 becomes 150. In the last case the 30 across
    // is dropped, as there is no horizontal bar.
    for (auto& c : cases) {
        container.SetScrollPos(c.set);
        EXPECT_EQ(container.GetScrollPos().cx, c.x);
        EXPECT_EQ(container.GetScrollPos().cy, c.y);
    }
    container.EnableScrollBar(false, false);
    EXPECT_EQ(container.GetVerticalScrollBar(), nullptr);
    // Lays out again after the bar is gone, before the range is read; without a bar it is 0
    // although the content is still taller than the view.
    container.SetPos(RECT{0, 0, 100, 100}, false);
    EXPECT_EQ(container.GetScrollRange().cy, 0);
}
