/*
 * Checks where horizontal lines cross the edges of a polygon with holes. The index cuts the
 * shape's height into bands at its event heights, and a query returns the crossings from left to
 * right. The shapes are small enough to work out the answers by hand.
 */
#include "nesting-engine/geometry/SlabIndex.h"

#include <gtest/gtest.h>

namespace {

IntShape Frame() {
    // A 100 by 100 square with a 40 by 40 hole in its middle.
    IntShape shape;
    shape.outline = MakeIntPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0);
    shape.holes.push_back(MakeIntPolygon({{30, 30}, {70, 30}, {70, 70}, {30, 70}}, 1));
    return shape;
}

}  // namespace

TEST(SlabIndex, CrossingsOfHorizontalLinesLeftToRight) {
    const SlabIndex index = BuildSlabIndex(Frame());
    // Horizontal edges are counted too, four for each square.
    EXPECT_EQ(index.edges.size(), 8u);
    EXPECT_EQ(index.CrossingsAt(50), (std::vector<double>{0, 30, 70, 100}));
    EXPECT_EQ(index.CrossingsAt(10), (std::vector<double>{0, 100}));
    // The lowest height belongs to the shape and the highest does not, so y = 100 below finds
    // nothing.
    EXPECT_EQ(index.CrossingsAt(0), (std::vector<double>{0, 100}));
    EXPECT_TRUE(index.CrossingsAt(-1).empty());
    EXPECT_TRUE(index.CrossingsAt(100).empty());
    EXPECT_TRUE(index.CrossingsAt(500).empty());
}

TEST(SlabIndex, InnerHorizontalEdgesMakeOneUnitBands) {
    // An L: its horizontal edge at y = 20 lies strictly inside the box.
    IntShape shape;
    shape.outline = MakeIntPolygon({{0, 0}, {70, 0}, {70, 20}, {20, 20}, {20, 200}, {0, 200}}, 0);
    const SlabIndex index = BuildSlabIndex(shape);
    EXPECT_EQ(index.events, (std::vector<int64_t>{0, 20, 21, 200}));
    // Only the edge at 20 is marked; those at 0 and 200 lie on the box itself.
    EXPECT_EQ(index.horizontalEvent, (std::vector<char>{0, 1, 0, 0}));
    ASSERT_EQ(index.bands.size(), 3u);
    EXPECT_EQ(index.bands[1].referenceY, 20);
    // The middle of 21 and 200 is 110.5, cut to 110.
    EXPECT_EQ(index.bands[2].referenceY, 110);
    EXPECT_EQ(index.CrossingsAt(10), (std::vector<double>{0, 70}));
    // On the edge's own height the answer is that of the part above it, 20 and not 70.
    EXPECT_EQ(index.CrossingsAt(20), (std::vector<double>{0, 20}));
    EXPECT_EQ(index.CrossingsAt(100), (std::vector<double>{0, 20}));

    // A slanted edge is crossed where it really is.
    IntShape triangle;
    triangle.outline = MakeIntPolygon({{0, 0}, {100, 0}, {0, 100}}, 0);
    const std::vector<double> xs = BuildSlabIndex(triangle).CrossingsAt(25);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_DOUBLE_EQ(xs[1], 75);
}
