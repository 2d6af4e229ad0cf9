/*
 * Checks how a copy of a part derives its keys, box and contact lists from a shared PartType. Type
 * runs a contour through ConvertPart and BuildPartType; each test then builds a PartInstance on
 * the result, and the later ones turn or move it. The copy takes a raw pointer, so the type is
 * declared first and outlives it.
 */
#include "nesting-engine/layout/PartInstance.h"

#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

namespace {

// A part type from one outline, two copies.
std::unique_ptr<PartType> Type(std::vector<nx_point> points, int rotation, int id = 4, int index = 1) {
    nx_part part;
    part.id = id;
    part.quantity = 2;
    part.rotation = rotation;
    part.outline = new nx_contour{std::move(points)};
    return BuildPartType(ConvertPart(part), index, 1000, 1.0, 50000, 1000000000000000, 1500000);
}

std::vector<nx_point> Rect() {
    return {{-50, -20}, {50, -20}, {50, 20}, {-50, 20}};
}
std::vector<nx_point> LShape() {
    return {{0, 0}, {70, 0}, {70, 20}, {20, 20}, {20, 120}, {0, 120}};
}

}  // namespace

TEST(PartInstance, KeysFlagsAndStartingBox) {
    auto type = Type(Rect(), 0, 5, 3);
    const PartInstance copy(type.get(), 2);
    // The part id sits above the low 16 bits, which hold the copy number: 5 * 65536 + 2 = 327682.
    // The type key uses index 3 the same way.
    EXPECT_EQ(copy.instanceKey, (5u << 16) | 2u);
    EXPECT_EQ(copy.typeKey, (3u << 16) | 2u);
    EXPECT_EQ(copy.itemIndex, -1);
    EXPECT_EQ(copy.sheetIndex, -1);
    EXPECT_EQ(copy.Orientation(), 0);
    EXPECT_NE(copy.word & PartInstance::kSingleOrientation, 0u);
    EXPECT_FALSE(copy.IsObstacle());
    // 100 mm is 100000 units, and half the gap adds 1000 on both sides: 102000.
    EXPECT_EQ(copy.x1 - copy.x0, 102000);
    EXPECT_EQ(copy.y1 - copy.y0, 42000);
}

TEST(PartInstance, OrientationSwitchesKeepOrSwapTheBox) {
    auto type = Type(LShape(), 2);
    PartInstance copy(type.get(), 0);
    const int64_t width = copy.x1 - copy.x0, height = copy.y1 - copy.y0;
    copy.SetOrientation(2);
    EXPECT_EQ(copy.x1 - copy.x0, width);
    EXPECT_EQ(copy.y1 - copy.y0, height);
    copy.SetOrientation(0);
    EXPECT_EQ(copy.x1 - copy.x0, width);
    // Code 1 is a quarter turn, so width and height trade places; the half turn of code 2 keeps
    // them.
    copy.SetOrientation(1);
    EXPECT_EQ(copy.x1 - copy.x0, height);
    EXPECT_EQ(copy.y1 - copy.y0, width);
}

TEST(PartInstance, MoveToBringsTheNewOrientationsBoxesToThePosition) {
    auto type = Type(LShape(), 2);
    PartInstance copy(type.get(), 0);
    const Box firstOfCode1 = type->contactRegions[1].rows.front().front();

    copy.MoveTo(0, 5000, 7000);
    EXPECT_EQ(copy.contactLists[0].rows.front().front().x0, type->contactRegions[0].rows.front().front().x0 + 5000);
    copy.MoveTo(1, 100000, 200000);
    copy.MoveTo(0, -3000, 1000);
    // Code 1 was last placed at x = 100000. Its boxes must now sit at the type's region plus
    // 40000, not plus an accumulated 140000.
    copy.MoveTo(1, 40000, 60000);
    const Box moved = copy.contactLists[1].rows.front().front();
    EXPECT_EQ(moved.x0, firstOfCode1.x0 + 40000);
    EXPECT_EQ(moved.y0, firstOfCode1.y0 + 60000);
    EXPECT_EQ(copy.x, 40000);
    EXPECT_EQ(copy.y, 60000);
    const IntPolygon& variant = type->variants[1]->outline;
    EXPECT_EQ(copy.x0, variant.minX + 40000);
    EXPECT_EQ(copy.y1, variant.maxY + 60000);

    copy.ShiftY(-500);
    EXPECT_EQ(copy.y, 59500);
    EXPECT_EQ(copy.contactLists[1].rows.front().front().y0, firstOfCode1.y0 + 59500);
}
