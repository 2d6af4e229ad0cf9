/*
 * Runs the equal-curve search over small sets of squares and paths and compares the positions it
 * returns with expected lists. Each case copies its curves into a local vector, hands pointers to
 * them to the search, and reads back two lists: curves too small to compare and later curves equal
 * to an earlier one. Both hold positions in the pointer list, so the order of the curves in a case
 * is part of its expected result.
 */
#include "model/EqualCurveSearch.h"

#include "CurveShapes.h"

#include <gtest/gtest.h>

namespace {

// Equals 0.05 x 0.05, the size of the two tiny squares in the table; they are expected among the
// specks and not as equals of each other.
constexpr double kSpeck = 0.0025;

CGLCurve Square(float x, float y, float side) {
    return Rect(x, y, x + side, y + side);
}

}  // namespace

// A position appears once for each earlier curve it equals, so it can repeat: three copies give
// pairs 0-1, 0-2 and 1-2, hence 1, 2, 2.
TEST(EqualCurveSearch, ListsEachLaterEqualCurvePerEarlierCurve) {
    const struct {
        const char* name;
        std::vector<CGLCurve> curves;
        std::vector<size_t> specks;
        std::vector<size_t> equal;
    } cases[] = {
        {"three copies: the second and third for the first, the third for the second",
         {Square(0, 0, 10), Square(0, 0, 10), Square(0, 0, 10)},
         {},
         {1, 2, 2}},
        {"a copy with an extra point on a side, either way round",
         {Polyline({{0, 0}, {10, 0}, {10, 4}, {10, 10}, {0, 10}, {0, 0}}), Square(0, 0, 10), Square(20, 0, 10),
          Polyline({{20, 0}, {30, 0}, {30, 10}, {25, 10}, {20, 10}, {20, 0}})},
         {},
         {1, 3}},
        {"an open path repeated with another between, and reversed",
         {Polyline({{0, 0}, {10, 0}, {10, 10}}), Polyline({{20, 0}, {30, 0}}), Polyline({{0, 0}, {10, 0}, {10, 10}}),
          Polyline({{10, 10}, {10, 0}, {0, 0}})},
         {},
         {2, 3, 3}},
        {"an open path on a closed one's sides is no copy of it",
         {Square(0, 0, 10), Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.5f}})},
         {},
         {}},
        {"equal areas elsewhere, a square inside a square of its size, specks",
         {Square(0, 0, 10), Square(10, 0, 10), Square(0.5f, 0, 10), Square(50, 50, 0.05f), Square(50, 50, 0.05f),
          Square(0, 10, 10)},
         {3, 4},
         {}},
        {"copies far past any film (a hostile file's) share the outermost cells",
         {Square(1e30f, 1e30f, 1e28f), Square(1e30f, 1e30f, 1e28f), Square(-1e30f, -1e30f, 1e28f)},
         {},
         {1}},
    };
    for (const auto& c : cases) {
        std::vector<CGLCurve> curves = c.curves;
        // The list points into the vector, so the vector must be complete before the addresses are
        // taken; growing it later could move the curves.
        std::vector<CGLCurve*> list;
        for (CGLCurve& curve : curves)
            list.push_back(&curve);
        const EqualCurveList found = FindEqualCurves(list, kSpeck);
        EXPECT_EQ(found.specks, c.specks) << c.name;
        EXPECT_EQ(found.equal, c.equal) << c.name;
    }
}

// A plate of many holes of one size and one copy among them: only the copy is found.
TEST(EqualCurveSearch, ManyCurvesOfOneAreaWithOneCopy) {
    // The grid has 200 columns and 100 rows at a pitch of 20, so squares of side 10 never touch.
    // The extra one at (380, 980) repeats column 19, row 49, which is entry 49 * 200 + 19 = 9819,
    // and is itself entry 20000.
    std::vector<CGLCurve> curves;
    for (int i = 0; i < 20000; ++i)
        curves.push_back(Square(static_cast<float>(i % 200) * 20.0f, static_cast<float>(i / 200) * 20.0f, 10));
    curves.push_back(Square(380, 980, 10));
    std::vector<CGLCurve*> list;
    for (CGLCurve& curve : curves)
        list.push_back(&curve);
    const EqualCurveList found = FindEqualCurves(list, kSpeck);
    EXPECT_EQ(found.equal, std::vector<size_t>{20000});
}
