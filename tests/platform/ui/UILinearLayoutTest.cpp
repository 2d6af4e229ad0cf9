/*
 * Runs the linear placement on bare controls, without a window, and checks where each child lands.
 * A table of attribute lists is run once horizontally and once vertically against the same
 * expected numbers, the attributes being rewritten for the second run. A separate test covers the
 * cross axis and the scroll offset.
 */
#include "platform/ui/UILinearLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Children made from attribute lists, placed along one axis of a 100 x 40 area.
struct Placed {
    // One rectangle for each child, in the order of the attribute lists, including hidden and
    // floating ones.
    std::vector<RECT> rects;
    SIZE needed;
};

// The controls live only during this call, so their rectangles are copied out before returning.
// The pointers handed to the placement are borrowed from the owning vector.
Placed Place(const std::vector<std::wstring>& children, int childPadding, bool vertical, SIZE scroll = SIZE{}) {
    std::vector<std::unique_ptr<CControlUI>> owned;
    std::vector<CControlUI*> items;
    for (const std::wstring& attributes : children) {
        owned.push_back(std::make_unique<CControlUI>());
        owned.back()->SetAttributeList(attributes.c_str());
        items.push_back(owned.back().get());
    }
    // The axis is 100 long and the cross side 40 in both directions, which lets one table serve
    // both.
    RECT area = vertical ? RECT{0, 0, 40, 100} : RECT{0, 0, 100, 40};
    Placed placed;
    placed.needed = UILayout::PlaceLinear(items, area, childPadding, scroll, vertical);
    for (CControlUI* control : items)
        placed.rects.push_back(control->GetPos());
    return placed;
}
}  // namespace

TEST(UILinearLayoutTest, FixedLengthsFirstTheRestSharedWithinMinimumAndMaximum) {
    // Fixed lengths and paddings come off the 100 first and the rest is shared. With a fixed 30,
    // two children get (100 - 30) / 2 = 35 each. A child padding of 10 leaves 45 each, the second
    // starting at 45 + 10 = 55. When two fixed 80s overrun the area they keep their length, and
    // the last child gets 0 at 160.
    struct Case {
        const char* what;
        std::vector<std::wstring> children;
        int childPadding;
        std::vector<LONG> starts, lengths;  // along the axis
    } cases[] = {
        {"shared equally", {L"", L""}, 0, {0, 50}, {50, 50}},
        {"fixed then shared", {LR"(width="30")", L"", L""}, 0, {0, 30, 65}, {30, 35, 35}},
        {"child padding", {L"", L""}, 10, {0, 55}, {45, 45}},
        {"padding", {LR"(padding="5,0,5,0")", L""}, 0, {5, 55}, {45, 45}},
        {"maximum", {LR"(maxwidth="20")"}, 0, {0}, {20}},
        {"minimum", {LR"(minwidth="30")", L""}, 0, {0, 50}, {50, 50}},
        {"minimum above the share", {LR"(minwidth="70")"}, 0, {0}, {100}},
        {"fixed above maximum", {LR"(width="60" maxwidth="20")"}, 0, {0}, {20}},
        {"hidden and floating take no room",
         {L"", LR"(visible="false")", LR"(float="true")", L""},
         0,
         {0, 0, 0, 50},
         {50, 0, 0, 50}},
        {"too little room", {LR"(width="80")", LR"(width="80")", L""}, 0, {0, 80, 160}, {80, 80, 0}},
    };
    for (auto& c : cases) {
        for (bool vertical : {false, true}) {
            // Works on a copy, since the table's own lists are needed again for the next direction
            // and for the check below.
            std::vector<std::wstring> children = c.children;
            if (vertical)
                for (auto& attributes : children) {
                    // Turns the width attributes into height ones. A match counts only at the
                    // start of an attribute name, so "width" is not taken from the middle of
                    // "maxwidth". Only the first match of each name is replaced, so a list may
                    // hold each name once.
                    for (auto [from, to] :
                         {std::pair{L"maxwidth", L"maxheight"}, {L"minwidth", L"minheight"}, {L"width", L"height"}})
                        if (auto at = attributes.find(from);
                            at != std::wstring::npos && (at == 0 || attributes[at - 1] == L' '))
                            attributes.replace(at, std::wcslen(from), to);
                    // Padding runs left, top, right, bottom, so the two fives move from the sides
                    // to top and bottom. The 17 is the length of the text being replaced.
                    if (auto at = attributes.find(L"padding=\"5,0,5,0\""); at != std::wstring::npos)
                        attributes.replace(at, 17, L"padding=\"0,5,0,5\"");
                }
            Placed placed = Place(children, c.childPadding, vertical);
            for (size_t i = 0; i < c.starts.size(); ++i) {
                // Hidden and floating children are not compared; their zeros in the table only
                // keep the indexes in step with the children.
                if (!c.children[i].empty() && (c.children[i].find(L"visible") != std::wstring::npos ||
                                               c.children[i].find(L"float") != std::wstring::npos))
                    continue;
                const RECT& rc = placed.rects[i];
                EXPECT_EQ(vertical ? rc.top : rc.left, c.starts[i])
                    << c.what << " " << i << (vertical ? " vertical" : "");
                EXPECT_EQ(vertical ? rc.bottom - rc.top : rc.right - rc.left, c.lengths[i])
                    << c.what << " " << i << (vertical ? " vertical" : "");
            }
        }
    }
}

TEST(UILinearLayoutTest, CrossSizesFillUnlessFixedAndTheScrollShiftsEverything) {
    // The scroll of 7, 4 is subtracted from each position. The first child runs from 0 - 4 = -4 to
    // 10 - 4 = 6. The second has 3 above and 2 below, so it runs from 3 - 4 = -1 to 40 - 2 - 4 =
    // 34.
    Placed placed = Place({LR"(height="10")", LR"(padding="0,3,0,2")", L"", L""}, 0, false, SIZE{7, 4});
    EXPECT_EQ(placed.rects[0].top, -4);
    EXPECT_EQ(placed.rects[0].bottom, 6);
    EXPECT_EQ(placed.rects[1].top, -1);
    EXPECT_EQ(placed.rects[1].bottom, 34);
    EXPECT_EQ(placed.rects[2].bottom - placed.rects[2].top, 40);
    EXPECT_EQ(placed.rects[0].left, -7);
    // The needed size is not reduced by the scroll.
    EXPECT_EQ(placed.needed.cx, 100);
    EXPECT_EQ(placed.needed.cy, 40);
}
