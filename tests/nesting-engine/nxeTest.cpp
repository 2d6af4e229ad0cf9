/*
 * Checks the plain records passed to the engine: their defaults, their setters, who deletes the
 * contours, and the order of their fields. Parts and sheets own the contours handed to them
 * through raw pointers, so tests allocate with new and leave the deleting to the record. The field
 * order is checked at compile time, the rest when the tests run.
 */
#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

namespace {

nx_contour* Square(double side) {
    auto* contour = new nx_contour;
    contour->points = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    return contour;
}

}  // namespace

TEST(NxeRecords, DefaultsAreThoseTheEngineExpects) {
    // A fresh part has no outline and a quantity of 0, so both must be set before it describes
    // anything.
    const nx_part part;
    EXPECT_EQ(part.id, 65535);
    EXPECT_EQ(part.quantity, 0);
    EXPECT_EQ(part.rotation, 0);
    EXPECT_EQ(part.outline, nullptr);
    EXPECT_TRUE(part.holes.empty());

    const nx_strip_with_hole sheet;
    EXPECT_EQ(sheet.id, 0);
    EXPECT_EQ(sheet.sheet_quantity, 1);
    EXPECT_EQ(sheet.width, 0.0);
    EXPECT_EQ(sheet.length, 0.0);
    EXPECT_EQ(sheet.reserved, 0.0);
    EXPECT_EQ(sheet.bar_interval, 0.0);
    EXPECT_TRUE(sheet.defects.empty());
    EXPECT_EQ(sheet.margin_left, 0.0);
    EXPECT_EQ(sheet.margin_right, 0.0);
    EXPECT_EQ(sheet.margin_bottom, 0.0);
    EXPECT_EQ(sheet.margin_top, 0.0);

    const nx_point point(1.5, -2.0, true, 5.0);
    // The copy must carry all four fields; none of the values used here is a default of 0 or
    // false.
    const nx_point copy(point);
    EXPECT_EQ(copy.x, 1.5);
    EXPECT_EQ(copy.y, -2.0);
    EXPECT_TRUE(copy.arc);
    EXPECT_EQ(copy.arc_value, 5.0);
}

TEST(NxeRecords, SheetSettersKeepWidthAcrossAndLengthAlong) {
    nx_strip_with_hole sheet;
    sheet.set_size(1520, 15000);
    EXPECT_EQ(sheet.width, 1520);
    EXPECT_EQ(sheet.length, 15000);
    // Four different values, so that two swapped margins would show.
    sheet.set_margins(1, 2, 3, 4);
    EXPECT_EQ(sheet.margin_left, 1);
    EXPECT_EQ(sheet.margin_right, 2);
    EXPECT_EQ(sheet.margin_bottom, 3);
    EXPECT_EQ(sheet.margin_top, 4);
}

// Run under the address sanitizer, these report a leak or a second delete.
TEST(NxeRecords, OwnedContoursAreDeletedOnce) {
    nx_strip_with_hole* sheet = new nx_strip_with_hole;
    for (int k = 0; k < 3; ++k)
        sheet->add_defect(Square(10 + k));
    EXPECT_EQ(sheet->defects.size(), 3u);
    // Deleting the sheet must free the three squares as well; the test keeps no pointers to them.
    delete sheet;

    nx_part* part = new nx_part;
    part->outline = Square(100);
    // The outline and the holes are held apart, and the destructor has to cover both.
    part->holes = {Square(10), Square(20)};
    delete part;

    // The null outline and empty hole list must be harmless to delete.
    delete new nx_part;  // owns nothing
}

TEST(NxeRecords, FieldOrderIsTheSharedLayout) {
    // A wrong order stops the build rather than failing a test. Only the order is compared, not
    // the sizes or the padding between fields.
    static_assert(offsetof(nx_point, x) < offsetof(nx_point, y));
    static_assert(offsetof(nx_point, y) < offsetof(nx_point, arc));
    static_assert(offsetof(nx_point, arc) < offsetof(nx_point, arc_value));
    static_assert(offsetof(nx_part, id) < offsetof(nx_part, quantity));
    static_assert(offsetof(nx_part, quantity) < offsetof(nx_part, rotation));
    static_assert(offsetof(nx_part, rotation) < offsetof(nx_part, outline));
    static_assert(offsetof(nx_part, outline) < offsetof(nx_part, holes));
    static_assert(offsetof(nx_placement, id) < offsetof(nx_placement, slot));
    static_assert(offsetof(nx_placement, slot) < offsetof(nx_placement, x));
    static_assert(offsetof(nx_placement, angle) < offsetof(nx_placement, mirrored));
    SUCCEED();
}
