/*
 * Checks CheckLayout and PlacedRing against layouts small enough to work out by hand. Most tests
 * are tables: At builds the placements, CheckLayout judges them against a small instance, and the
 * report is compared with the fault text, counts, length or density expected. A faulty row is
 * matched on the first problem reported, so the order in which the checker finds faults matters as
 * well as the faults themselves. PlacedRing is tested directly at the end, since the rotated rows
 * rely on its convention.
 */
#include "bench/nesting/LayoutCheck.h"

#include <cmath>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nestbench {
namespace {

using ::testing::HasSubstr;

// A strip of height 10 with two 4 x 4 squares (part index 0) and one L (part index 1)
// whose notch takes exactly one square.
BenchInstance SquaresAndL() {
    BenchInstance instance;
    instance.name = "squares-and-l";
    instance.height = 10;
    // The part ids are 1 and 2, but placements refer to parts by index, 0 and 1. The second number
    // is the quantity, so the valid copies here are squares 0 and 1 and L 0.
    instance.parts.push_back({1, 2, 2, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    instance.parts.push_back({2, 1, 2, {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}});
    return instance;
}

// Values follow the field order of BenchPlacement, so reordering that struct changes what they
// mean. The copy is marked as placed and not mirrored; a test needing otherwise changes the result
// afterwards.
BenchPlacement At(int part, int copy, double x, double y, double angle = 0) {
    return {part, copy, true, x, y, angle, false};
}

// The problem text is a substring looked for in the first reported problem. It must be "" and not
// null for a valid layout, because the loops read its first character.
struct LayoutCase {
    const char* name;
    std::vector<BenchPlacement> placements;
    const char* problem;  // empty when the layout is valid
};

TEST(LayoutCheckTest, FindsOverlapsProtrusionsAndMissingCopies) {
    const double quarter = std::numbers::pi / 2;
    // Shallow overlaps test the shrinking of both copies: at x = 3.997 the squares overlap by
    // 0.003, more than the 2 x 0.001 taken off, while 3.9995 overlaps by only 0.0005. The quarter
    // turn puts the square at x 4 to 8, and the L at (8, 4) just reaches the top at 10. In the row
    // with a copy placed twice, square 1 has no placement either, yet the duplicate must be
    // reported first.
    const std::vector<LayoutCase> cases = {
        {"side by side", {At(0, 0, 0, 0), At(0, 1, 4, 0), At(1, 0, 8, 0)}, ""},
        {"square in the notch, boxes overlap", {At(1, 0, 0, 0), At(0, 0, 2, 2), At(0, 1, 6, 0)}, ""},
        {"quarter turn about the origin", {At(0, 0, 0, 0), At(0, 1, 8, 0, quarter), At(1, 0, 8, 4)}, ""},
        {"overlap of a rounding error", {At(0, 0, 0, 0), At(0, 1, 3.9995, 0), At(1, 0, 8, 0)}, ""},
        {"overlap of 3 micrometres", {At(0, 0, 0, 0), At(0, 1, 3.997, 0), At(1, 0, 8, 0)}, "overlaps"},
        {"3 micrometres over the top edge", {At(0, 0, 0, 6.003), At(0, 1, 4, 0), At(1, 0, 8, 0)}, "leaves the strip"},
        {"overlap of one unit", {At(0, 0, 0, 0), At(0, 1, 3, 0), At(1, 0, 8, 0)}, "overlaps"},
        {"same place, no crossing edges", {At(0, 0, 0, 0), At(0, 1, 0, 0), At(1, 0, 8, 0)}, "overlaps"},
        {"square deep in the L", {At(1, 0, 0, 0), At(0, 0, 1, 1), At(0, 1, 6, 0)}, "overlaps"},
        {"over the top edge", {At(0, 0, 0, 6.5), At(0, 1, 4, 0), At(1, 0, 8, 0)}, "leaves the strip"},
        {"below the bottom edge", {At(0, 0, 0, -0.5), At(0, 1, 4, 0), At(1, 0, 8, 0)}, "leaves the strip"},
        {"left of the start", {At(0, 0, -1, 0), At(0, 1, 4, 0), At(1, 0, 8, 0)}, "leaves the strip"},
        {"turned out of the strip", {At(0, 0, 0, 0), At(0, 1, 4, 0, -quarter), At(1, 0, 8, 0)}, "leaves the strip"},
        {"copy missing", {At(0, 0, 0, 0), At(1, 0, 8, 0)}, "1 of 3 copies not placed"},
        {"copy placed twice", {At(0, 0, 0, 0), At(0, 0, 4, 0), At(1, 0, 8, 0)}, "placed twice"},
        {"copy that does not exist",
         {At(0, 0, 0, 0), At(0, 1, 4, 0), At(0, 2, 4, 4), At(1, 0, 8, 0)},
         "does not exist"},
    };
    const BenchInstance instance = SquaresAndL();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutReport report = CheckLayout(instance, c.placements);
        if (*c.problem == '\0') {
            EXPECT_TRUE(report.valid) << (report.problems.empty() ? "" : report.problems.front());
            EXPECT_TRUE(report.problems.empty());
        } else {
            EXPECT_FALSE(report.valid);
            // Stops here on an empty list, as front() on it would be undefined.
            ASSERT_FALSE(report.problems.empty());
            EXPECT_THAT(report.problems.front(), HasSubstr(c.problem));
        }
    }
}

// A frame (part index 0) whose hole takes the small square (index 1), on a strip with a defect.
TEST(LayoutCheckTest, CopiesMayLieInHolesButNotOnDefects) {
    BenchInstance instance;
    instance.name = "frames";
    instance.height = 10;
    // The outer braces of the last value are the list of holes, here one ring from 1 to 5 that
    // leaves a frame 1 wide.
    instance.parts.push_back({1, 1, 0, {{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{{1, 1}, {5, 1}, {5, 5}, {1, 5}}}});
    instance.parts.push_back({2, 1, 0, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    instance.defects.push_back({{8, 0}, {9, 0}, {9, 1}, {8, 1}});
    // The turned frame swings to x -6 to 0, so moving it by 6 brings the hole back to 1 to 5. The
    // square at x = 6.5 clears the frame but spans the defect at 8 to 9.
    const std::vector<LayoutCase> cases = {
        {"square in the hole", {At(0, 0, 0, 0), At(1, 0, 1, 1)}, ""},
        {"square beside the defect", {At(0, 0, 0, 0), At(1, 0, 9, 0)}, ""},
        {"square on the frame", {At(0, 0, 0, 0), At(1, 0, 0.5, 1)}, "overlaps"},
        {"frame turned, square in its hole", {At(0, 0, 6, 0, std::numbers::pi / 2), At(1, 0, 1, 1)}, ""},
        {"square over the defect", {At(0, 0, 0, 0), At(1, 0, 6.5, 0)}, "covers defect 0"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutReport report = CheckLayout(instance, c.placements);
        if (*c.problem == '\0') {
            EXPECT_TRUE(report.valid) << (report.problems.empty() ? "" : report.problems.front());
        } else {
            ASSERT_FALSE(report.problems.empty());
            EXPECT_THAT(report.problems.front(), HasSubstr(c.problem));
        }
    }
    // The square lies within the frame, so the length stays 6. The hole is taken off the frame's
    // area and the square added: 36 / 60 = 0.6.
    const LayoutReport report = CheckLayout(instance, {At(0, 0, 0, 0), At(1, 0, 1, 1)});
    EXPECT_NEAR(report.density, (36 - 16 + 16) / (10.0 * 6.0), 1e-12);
}

TEST(LayoutCheckTest, LengthAndDensityOfValidLayout) {
    const BenchInstance instance = SquaresAndL();
    // The L and the square in its notch end at x = 6 and the second square at 10. The areas 16 +
    // 16 + 20 over 10 x 10 give 0.52.
    const LayoutReport report = CheckLayout(instance, {At(1, 0, 0, 0), At(0, 0, 2, 2), At(0, 1, 6, 0)});
    ASSERT_TRUE(report.valid);
    EXPECT_EQ(report.placed, 3);
    EXPECT_EQ(report.expected, 3);
    EXPECT_DOUBLE_EQ(report.length, 10);
    EXPECT_NEAR(report.density, (16 + 16 + 20) / (10.0 * 10.0), 1e-12);
}

TEST(LayoutCheckTest, UnplacedCopiesDoNotCountTowardsLength) {
    BenchInstance instance = SquaresAndL();
    // If counted, this square would stretch the length to 104; the L, from 4 to 10, sets it
    // instead.
    BenchPlacement away = At(0, 1, 100, 0);
    away.placed = false;
    const LayoutReport report = CheckLayout(instance, {At(0, 0, 0, 0), away, At(1, 0, 4, 0)});
    EXPECT_FALSE(report.valid);
    EXPECT_EQ(report.placed, 2);
    EXPECT_DOUBLE_EQ(report.length, 10);
}

// Off-strip copies and overlapping pairs are counted apart, all of them, however few problem
// texts are kept; 1 µm deep is within the tolerance, 2 µm is not.
TEST(LayoutCheckTest, CountsOffStripCopiesAndOverlapsApart) {
    BenchInstance instance;
    instance.name = "squares";
    instance.height = 10;
    instance.parts.push_back({1, 4, 2, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    // Keeps a single problem text, so the counts cannot be taken from the size of the list.
    const CheckOptions options{0.001, 1};
    struct Case {
        const char* name;
        std::vector<BenchPlacement> placements;
        int offStrip, overlaps;
    };
    // In the last row, copy 1 overlaps 0, 2 and 3, and copy 3 also overlaps 0. Copies 1 and 3
    // share only a corner of 0.1 x 0.01, which is still deeper than the tolerance.
    const std::vector<Case> cases = {
        {"touching, within the tolerance at the edge",
         {At(0, 0, -0.001, 0), At(0, 1, 3.999, 0), At(0, 2, 0, 6.001), At(0, 3, 4, 6)},
         0,
         0},
        {"two off the strip, one pair overlapping",
         {At(0, 0, -0.002, 0), At(0, 1, 4, 6.002), At(0, 2, 8, 0), At(0, 3, 11.997, 0)},
         2,
         1},
        {"four pairs overlapping", {At(0, 0, 0, 0), At(0, 1, 3.9, 0), At(0, 2, 7.8, 0), At(0, 3, 0, 3.99)}, 0, 4},
    };
    for (const Case& c : cases) {
        const LayoutReport report = CheckLayout(instance, c.placements, options);
        EXPECT_EQ(report.offStrip, c.offStrip) << c.name;
        EXPECT_EQ(report.overlaps, c.overlaps) << c.name;
        // Every row places all four copies, so these two counts alone decide validity.
        EXPECT_EQ(report.valid, c.offStrip + c.overlaps == 0) << c.name;
        EXPECT_LE(report.problems.size(), 1u) << c.name;
        if (!report.valid) {
            EXPECT_THAT(report.Summary(), HasSubstr("off-strip " + std::to_string(c.offStrip) + ", overlaps " +
                                                    std::to_string(c.overlaps)))
                << c.name;
        }
    }
}

TEST(LayoutCheckTest, PlacedRingRotatesThenMirrorsThenMoves) {
    // Unequal legs make a wrong turn or flip visible.
    const BenchRing triangle = {{0, 0}, {2, 0}, {0, 1}};
    struct Case {
        double angle;
        bool mirrored;
        BenchRing expected;
    };
    const double pi = std::numbers::pi;
    // The last row fixes the order: (2, 0) turns to (0, 2), flips to (0, -2) and moves to (5, 3).
    // Mirroring first would give (5, 7).
    const std::vector<Case> cases = {
        {0, false, {{5, 5}, {7, 5}, {5, 6}}},     {pi / 2, false, {{5, 5}, {5, 7}, {4, 5}}},
        {pi, false, {{5, 5}, {3, 5}, {5, 4}}},    {0, true, {{5, 5}, {7, 5}, {5, 4}}},
        {pi / 2, true, {{5, 5}, {5, 3}, {4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " mirrored " << c.mirrored);
        const BenchRing ring = PlacedRing(triangle, {0, 0, true, 5, 5, c.angle, c.mirrored});
        ASSERT_EQ(ring.size(), c.expected.size());
        // Compared index by index, so a mirrored ring must keep its point order even though its
        // winding reverses. The tolerance is needed because the cosine of a rounded pi / 2 is not
        // exactly 0.
        for (size_t i = 0; i < ring.size(); ++i) {
            EXPECT_NEAR(ring[i].x, c.expected[i].x, 1e-12);
            EXPECT_NEAR(ring[i].y, c.expected[i].y, 1e-12);
        }
    }
}

}  // namespace
}  // namespace nestbench
