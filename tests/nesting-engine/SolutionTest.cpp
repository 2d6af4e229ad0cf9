/*
 * Checks that a layout can be stored and put back, and which of two layouts counts as better. A
 * solution keeps one entry per part instance under the instance's key, so it can be applied to
 * other instance objects with the same key. Comparison goes by value first and by length when the
 * values are nearly equal.
 */
#include "nesting-engine/layout/Solution.h"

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

// No quarter or half turn maps this shape onto itself, so its orientations really differ.
std::vector<nx_point> LShape() {
    return {{0, 0}, {70, 0}, {70, 20}, {20, 20}, {20, 120}, {0, 120}};
}

}  // namespace

TEST(Solution, CaptureAndApplyRoundTrip) {
    auto type = Type(LShape(), 2);
    PartInstance a(type.get(), 0), b(type.get(), 1);
    std::vector<PartInstance*> instances{&a, &b};
    Solution solution;
    InitSolution(solution, instances);
    EXPECT_EQ(solution.entries.size(), 2u);
    EXPECT_EQ(solution.length, kUnsetLength);
    // A sheet index of -1 marks an instance not yet placed.
    EXPECT_EQ(solution.entries.at(a.instanceKey).sheetIndex, -1);

    a.MoveTo(3, 10000, 20000);
    a.sheetIndex = 0;
    solution.CaptureFrom(instances);
    const int64_t boxX0 = a.x0;

    // Same type and copy number as a, so it finds a's entry; b's entry stays unused.
    PartInstance fresh(type.get(), 0);
    std::vector<PartInstance*> other{&fresh};
    solution.ApplyTo(other);
    EXPECT_EQ(fresh.Orientation(), 3);
    EXPECT_EQ(fresh.x, 10000);
    EXPECT_EQ(fresh.y, 20000);
    EXPECT_EQ(fresh.sheetIndex, 0);
    // The box must follow the restored position, not just x and y.
    EXPECT_EQ(fresh.x0, boxX0);
}

TEST(Solution, BetterRule) {
    struct Case {
        double valueA, lengthA, valueB, lengthB;
        bool better;
    };
    const Case cases[] = {
        {0.5, 100, 0.4, 10, true},          {0.5, 100, 0.5, 100, false},  // equal is not better
        {0.5 + 1e-7, 101, 0.5, 100, false},                               // values within 1e-6 compare by length
        {0.5 + 1e-7, 99, 0.5, 100, true},   {0.5 + 2e-6, 1000, 0.5, 100, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBetter(c.valueA, c.lengthA, c.valueB, c.lengthB), c.better)
            << c.valueA << " " << c.lengthA << " vs " << c.valueB << " " << c.lengthB;
}
