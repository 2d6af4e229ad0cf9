#include "nesting-engine/geometry/BoxList.h"

#include <gtest/gtest.h>

TEST(BoxListOverlapArea, SweepsRowsOfBothLists) {
    // a: two rows; b: one tall row straddling both and one above.
    const BoxList a{{{{0, 10, 0, 10}, {20, 30, 0, 10}}, {{0, 30, 10, 20}}}};
    const BoxList b{{{{5, 25, 5, 15}}, {{0, 100, 15, 40}}}};
    // Row 0 of a with b's row 0: height 5, widths 5 + 5; row 1 of a with b's row 0: height 5,
    // width 20; with b's row 1: height 5, width 30.
    EXPECT_EQ(BoxListOverlapArea(a, b), 5 * 10 + 5 * 20 + 5 * 30);
    EXPECT_EQ(BoxListOverlapArea(b, a), 5 * 10 + 5 * 20 + 5 * 30);

    // Rows that only touch, boxes that only touch, and empty lists overlap with area 0.
    EXPECT_EQ(BoxListOverlapArea({{{{0, 10, 0, 10}}}}, {{{{0, 10, 10, 20}}}}), 0);
    EXPECT_EQ(BoxListOverlapArea({{{{0, 10, 0, 10}}}}, {{{{10, 20, 0, 10}}}}), 0);
    EXPECT_EQ(BoxListOverlapArea({}, b), 0);
    EXPECT_EQ(BoxListOverlapArea(a, {}), 0);
}

TEST(BoxListTranslate, MovesEveryBox) {
    BoxList list{{{{0, 10, 0, 10}, {20, 30, 0, 10}}, {{0, 30, 10, 20}}}};
    BoxListTranslate(list, 5, -5);
    BoxListTranslateX(list, 1);
    BoxListTranslateY(list, 2);
    EXPECT_EQ(list.rows[0][1], (Box{26, 36, -3, 7}));
    EXPECT_EQ(list.rows[1][0], (Box{6, 36, 7, 17}));
}
