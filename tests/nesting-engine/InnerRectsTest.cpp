#include "nesting-engine/geometry/InnerRects.h"

#include <gtest/gtest.h>

namespace {

IntShape Outline(const PointList& points) {
    IntShape shape;
    shape.outline = MakeIntPolygon(points, 0);
    return shape;
}

int64_t Area(const BoxList& list) {
    int64_t area = 0;
    for (const auto& row : list.rows) {
        for (const Box& box : row)
            area += (box.x1 - box.x0) * (box.y1 - box.y0);
    }
    return area;
}

void ExpectWellFormed(const BoxList& list) {
    int64_t previousTop = INT64_MIN;
    for (const auto& row : list.rows) {
        ASSERT_FALSE(row.empty());
        EXPECT_GE(row.front().y0, previousTop);
        int64_t previousRight = INT64_MIN;
        for (const Box& box : row) {
            EXPECT_LT(box.x0, box.x1);
            EXPECT_LT(box.y0, box.y1);
            EXPECT_EQ(box.y0, row.front().y0);
            EXPECT_EQ(box.y1, row.front().y1);
            EXPECT_GE(box.x0, previousRight);
            previousRight = box.x1;
        }
        previousTop = row.front().y1;
    }
}

}  // namespace

TEST(BuildInnerRects, RectangleBecomesOneBox) {
    BoxList list;
    PartInnerRects(Outline({{0, 0}, {1000, 0}, {1000, 400}, {0, 400}}), 400, list);
    ExpectWellFormed(list);
    ASSERT_EQ(list.rows.size(), 1u);
    ASSERT_EQ(list.rows[0].size(), 1u);
    EXPECT_EQ(list.rows[0][0], (Box{0, 1000, 0, 400}));
}

TEST(BuildInnerRects, LShapeRectanglesStayInsideTheShape) {
    // An L of 1000 by 1000 with arms 300 wide; the missing square is x > 300 and y > 300.
    const IntShape shape = Outline({{0, 0}, {1000, 0}, {1000, 300}, {300, 300}, {300, 1000}, {0, 1000}});
    BoxList list;
    PartInnerRects(shape, 400, list);
    ExpectWellFormed(list);
    ASSERT_FALSE(list.rows.empty());
    for (const auto& row : list.rows) {
        for (const Box& box : row) {
            const int64_t overlapX = std::min<int64_t>(box.x1, 1000) - std::max<int64_t>(box.x0, 300);
            const int64_t overlapY = std::min<int64_t>(box.y1, 1000) - std::max<int64_t>(box.y0, 300);
            EXPECT_FALSE(overlapX > 0 && overlapY > 0) << box.x0 << " " << box.y0;
        }
    }
    const int64_t shapeArea = shape.outline.area;
    EXPECT_GT(Area(list), shapeArea / 2);
    EXPECT_LE(Area(list), shapeArea * 11 / 10);
}

TEST(BuildInnerRects, ThinRowGetsACentredBox) {
    // A thin diagonal sliver: no column is covered enough, each row gets one centred box.
    const IntShape sliver = Outline({{0, 0}, {20, 0}, {1000, 980}, {1000, 1000}, {980, 1000}, {0, 20}});
    BoxList list;
    PartInnerRects(sliver, 400, list);
    ExpectWellFormed(list);
    for (const auto& row : list.rows) {
        ASSERT_EQ(row.size(), 1u);
        EXPECT_NEAR(double(row[0].x0 + row[0].x1) / 2, 500, 1);
    }
}

// A shape many thousand steps across (a tiny part's step, a wide gap) is cut into a bounded
// number of cells, still covering it.
TEST(BuildInnerRects, CellsPerAxisAreBounded) {
    const int64_t side = 100000000;
    const IntShape square = Outline({{0, 0}, {side, 0}, {side, side}, {0, side}});
    BoxList list;
    PartInnerRects(square, 4, list);
    ExpectWellFormed(list);
    ASSERT_EQ(list.rows.size(), 1u);
    ASSERT_EQ(list.rows[0].size(), 1u);
    EXPECT_EQ(Area(list), side * side);

    // A ring keeps its hole: cells of the bounded width still tell inside from outside.
    IntShape ring = square;
    ring.holes.push_back(MakeIntPolygon(
        {{side / 4, side / 4}, {side / 4, 3 * side / 4}, {3 * side / 4, 3 * side / 4}, {3 * side / 4, side / 4}}, 1));
    PartInnerRects(ring, 4, list);
    ExpectWellFormed(list);
    EXPECT_LE(list.rows.size(), 512u);
    EXPECT_LT(Area(list), side * side - side * side / 8);
    EXPECT_GT(Area(list), side * side / 2);
}
