#include "nesting-engine/geometry/PolygonOps.h"

#include "nesting-engine/geometry/ClipperPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

PointList Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A counter-clockwise square of 4 x 37 vertices 40 units apart; every odd vertex of a side is
// pushed dent units inwards, so those vertices turn right.
PointList NotchedSquare(int dent) {
    const int ux[4] = {1, 0, -1, 0}, uy[4] = {0, 1, 0, -1};
    PointList ring;
    int x = 0, y = 0;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < 37; ++k) {
            const int offset = (k % 2 == 1) ? dent : 0;
            ring.emplace_back(x + k * 40 * ux[side] - offset * uy[side], y + k * 40 * uy[side] + offset * ux[side]);
        }
        x += 37 * 40 * ux[side];
        y += 37 * 40 * uy[side];
    }
    return ring;
}

bool TurnsLeft(const PointList& ring, size_t k) {
    const size_t n = ring.size();
    return TurnCross(ring[(k + n - 1) % n], ring[k], ring[(k + 1) % n]) > 0;
}

// Material of the original ring that the simplified one leaves out: inside an outline, outside a hole.
double LostArea(const PointList& original, const PointList& simplified, int holeFlag) {
    const ClipperLib::Path before = nxe::ToPath(original), after = nxe::ToPath(simplified);
    const ClipperLib::Paths lost = holeFlag == 0 ? nxe::BooleanOp(ClipperLib::ctDifference, {before}, {after})
                                                 : nxe::BooleanOp(ClipperLib::ctDifference, {after}, {before});
    double area = 0;
    for (const ClipperLib::Path& path : lost)
        area += std::fabs(ClipperLib::Area(path));
    return area;
}

}  // namespace

TEST(SimplifyPolygon, SizeClassesDecideWhatMayGo) {
    // Up to 100 vertices: untouched, however fine.
    PointList small = NotchedSquare(2);
    small.resize(80);
    const PointList smallBefore = small;
    SimplifyPolygon(small, 0);
    EXPECT_EQ(small, smallBefore);

    // 101..299 vertices: only right-turning vertices may go; the left-turning ones all stay.
    PointList middle = NotchedSquare(2);
    const PointList middleBefore = middle;
    ASSERT_EQ(middleBefore.size(), 148u);
    SimplifyPolygon(middle, 0);
    EXPECT_LT(middle.size(), middleBefore.size());
    for (size_t k = 0; k < middleBefore.size(); ++k) {
        if (TurnsLeft(middleBefore, k)) {
            EXPECT_NE(std::find(middle.begin(), middle.end(), middleBefore[k]), middle.end()) << k;
        }
    }

    // 300 or more: plain Douglas-Peucker; a square with sides of 100 collinear points
    // keeps its corners and its two end vertices.
    PointList square;
    for (int k = 0; k < 100; ++k)
        square.emplace_back(k * 10, 0);
    for (int k = 0; k < 100; ++k)
        square.emplace_back(1000, k * 10);
    for (int k = 0; k < 100; ++k)
        square.emplace_back(1000 - k * 10, 1000);
    for (int k = 0; k < 100; ++k)
        square.emplace_back(0, 1000 - k * 10);
    SimplifyPolygon(square, 0);
    EXPECT_EQ(square, (PointList{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 10}}));
}

// The simplified ring covers the original: a flattened circle of 2000 vertices keeps every
// vertex inside or on it, as outline and as hole (where the hole may only shrink).
TEST(SimplifyPolygon, SimplifiedRingCoversTheMaterial) {
    PointList circle;
    for (int k = 0; k < 2000; ++k) {
        const double t = 2.0 * std::numbers::pi * k / 2000;
        circle.emplace_back(static_cast<int32_t>(std::lround(200000 * std::cos(t))),
                            static_cast<int32_t>(std::lround(120000 * std::sin(t))));
    }
    for (int holeFlag : {0, 1}) {
        for (bool reversed : {false, true}) {
            PointList ring = circle;
            if (reversed)
                std::reverse(ring.begin(), ring.end());
            PointList simplified = ring;
            SimplifyPolygon(simplified, holeFlag);
            EXPECT_LT(simplified.size(), ring.size() / 2) << holeFlag << reversed;
            EXPECT_EQ(LostArea(ring, simplified, holeFlag), 0.0) << holeFlag << reversed;
        }
    }
}

TEST(SimplifyPolygon, DeviationAboveToleranceIsKept) {
    // 301 vertices on a line with one vertex off it, the material below the line: 15 units off
    // (225 squared) survives, 14 (196) does not. Where a chord then cuts into the material (a bump
    // cut off, or the chords to a dent that stays) the ring is pushed out to cover it again.
    struct Case {
        int offset;
        size_t vertices;
        bool pushed;
    };
    for (const Case c : {Case{-15, 4, true}, Case{-14, 3, false}, Case{14, 3, true}, Case{15, 4, false}}) {
        PointList line;
        for (int k = 0; k <= 300; ++k)
            line.emplace_back(k * 100, k == 150 ? c.offset : 0);
        line.emplace_back(15000, -50000);  // close the ring well below the line
        const PointList before = line;
        SimplifyPolygon(line, 0);
        EXPECT_EQ(line.size(), c.vertices) << c.offset;
        EXPECT_EQ(LostArea(before, line, 0), 0.0) << c.offset;
        const bool moved = std::find(line.begin(), line.end(), PackedPoint(0, 0)) == line.end();
        EXPECT_EQ(moved, c.pushed) << c.offset;
    }
}

TEST(CleanPolygon, DropsRepeatsAndCollinearPoints) {
    const PointList ring{{0, 0}, {0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 5}};
    EXPECT_EQ(CleanPolygon(ring), (PointList{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(CleanPolygon({}).empty());
}

TEST(OrientPolygon, AndPolygonArea) {
    PointList ring = Rect(0, 0, 10, 20);
    EXPECT_EQ(PolygonArea(ring), 200);
    OrientPolygon(ring, 1);
    EXPECT_EQ(PolygonArea(ring), -200);
    OrientPolygon(ring, 1);
    EXPECT_EQ(PolygonArea(ring), -200);
    OrientPolygon(ring, 0);
    EXPECT_EQ(PolygonArea(ring), 200);
}

TEST(XorArea, MeasuresTheDifferenceOfTwoRings) {
    EXPECT_EQ(XorArea(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)), 0);
    EXPECT_EQ(XorArea(Rect(0, 0, 10, 10), Rect(5, 0, 15, 10)), 100);
    EXPECT_EQ(XorArea(Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)), 200);
}

TEST(IntegerOffset, LargestRingOrientedFromItsLowestPoint) {
    const PointList grown = IntegerOffset(Rect(0, 0, 100, 100), 10, 0);
    ASSERT_GE(grown.size(), 4u);
    EXPECT_GT(PolygonArea(grown), 0);
    for (const PackedPoint& p : grown) {
        EXPECT_GE(p.y, grown.front().y);
        if (p.y == grown.front().y) {
            EXPECT_GE(p.x, grown.front().x);
        }
    }
    EXPECT_EQ(grown.front().y, -10);

    const PointList hole = IntegerOffset(Rect(0, 0, 100, 100), -10, 1);
    EXPECT_EQ(PolygonArea(hole), -6400);
    EXPECT_EQ(hole.front(), PackedPoint(10, 10));

    EXPECT_TRUE(IntegerOffset(Rect(0, 0, 100, 100), -60, 0).empty());
}
