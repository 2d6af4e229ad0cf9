#include "nesting-engine/nfp/NfpIndex.h"

#include "tests/nesting-engine/NfpTestShapes.h"

#include <algorithm>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace nfptest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

IntPolygon RingOf(const Ring& points) {
    IntPolygon ring;
    ring.points = points;
    return ring;
}

CrossingBuffer Query(const NfpIndex& index, int kind, PackedPoint p) {
    CrossingBuffer out;
    index.Crossings(kind, p, out);
    return out;
}

}  // namespace

TEST(NfpIndex, CrossingsOfAConvexNfpInEveryDirection) {
    const NfpIndex index(RingOf(Rect(-1000, -1000, 1000, 1000)), {});
    const PackedPoint p = P(300, 200);
    EXPECT_THAT(Query(index, 0, p), ElementsAre(-1300, 700));
    EXPECT_THAT(Query(index, 1, p), ElementsAre(-700, 1300));
    EXPECT_THAT(Query(index, 2, p), ElementsAre(-1200, 800));
    EXPECT_THAT(Query(index, 3, p), ElementsAre(-800, 1200));
    EXPECT_EQ(index.DepthAlongX(p), 700);
    EXPECT_EQ(index.DepthAlongY(p), 800);
}

TEST(NfpIndex, PointsOutsideTheBoxMeetNoEdges) {
    const NfpIndex index(RingOf(Rect(-1000, -1000, 1000, 1000)), {});
    // Below the lowest event: the first slab, which has no edges.
    EXPECT_THAT(Query(index, 0, P(0, -5000)), IsEmpty());
    EXPECT_THAT(Query(index, 2, P(-5000, 0)), IsEmpty());
    // At or above the highest event the line misses the NFP as well.
    EXPECT_THAT(Query(index, 0, P(0, 1000)), IsEmpty());
    EXPECT_THAT(Query(index, 1, P(0, 2000000000)), IsEmpty());
    EXPECT_THAT(Query(index, 3, P(1000, 0)), IsEmpty());
    EXPECT_THAT(Query(index, 2, P(2000000000, 0)), IsEmpty());
    // Beside the box along the line: all crossings lie on one side.
    EXPECT_THAT(Query(index, 0, P(-3000, 0)), ElementsAre(2000, 4000));
    EXPECT_EQ(index.DepthAlongX(P(-3000, 0)), 0);
    EXPECT_EQ(index.DepthAlongX(P(0, 1000)), 0);
    EXPECT_EQ(index.DepthAlongY(P(-1000, 0)), 0);

    // An NFP without points answers every query with nothing.
    const NfpIndex empty(IntPolygon{}, {});
    EXPECT_THAT(Query(empty, 0, P(0, 0)), IsEmpty());
    EXPECT_THAT(Query(empty, 3, P(0, 0)), IsEmpty());
    EXPECT_EQ(empty.DepthAlongX(P(0, 0)), 0);
}

TEST(NfpIndex, OffsetsToSlantedEdgesRoundAwayFromTheInside) {
    // A diamond whose edges have slopes 3/7: on the line y = 1 the edges cross at -4.67 and
    // 4.67, on the line x = 1 at -2.57 and 2.57.
    const NfpIndex index(RingOf({P(-7, 0), P(0, -3), P(7, 0), P(0, 3)}), {});
    EXPECT_THAT(Query(index, 0, P(0, 1)), ElementsAre(-5, 5));
    EXPECT_THAT(Query(index, 0, P(0, -1)), ElementsAre(-5, 5));
    EXPECT_THAT(Query(index, 2, P(1, 0)), ElementsAre(-3, 3));
    EXPECT_THAT(Query(index, 2, P(-1, 0)), ElementsAre(-3, 3));
    EXPECT_EQ(index.DepthAlongX(P(0, 1)), -5);
    EXPECT_EQ(index.DepthAlongY(P(1, 0)), -3);
}

TEST(NfpIndex, DepthIsZeroOnTheBoundary) {
    // A diamond of slope 1: the point (5, 5) lies on its upper right edge.
    const NfpIndex index(RingOf({P(-10, 0), P(0, -10), P(10, 0), P(0, 10)}), {});
    EXPECT_EQ(index.DepthAlongX(P(5, 5)), 0);
    EXPECT_EQ(index.DepthAlongY(P(5, 5)), 0);
    EXPECT_EQ(index.DepthAlongX(P(4, 5)), 1);
    EXPECT_EQ(index.DepthAlongY(P(5, 4)), 1);
    EXPECT_EQ(index.DepthAlongX(P(-4, -5)), -1);
}

TEST(NfpIndex, PointsInAnInnerRingAreFree) {
    // The inner ring is given counter-clockwise; the index turns it clockwise.
    const NfpIndex index(RingOf(Rect(-10000, -10000, 10000, 10000)), {RingOf(Rect(-2000, -2000, 2000, 2000))});
    const CrossingBuffer right = Query(index, 0, P(0, 0));
    EXPECT_THAT(right, ElementsAre(-10000, -2000, 2000, 10000));
    EXPECT_EQ(std::count_if(right.begin(), right.end(), [](int64_t f) { return f > 0; }) % 2, 0);
    EXPECT_EQ(index.DepthAlongX(P(0, 0)), 0);
    EXPECT_EQ(index.DepthAlongY(P(0, 0)), 0);
    EXPECT_EQ(index.DepthAlongX(P(5000, 0)), -3000);
    EXPECT_EQ(index.DepthAlongY(P(0, -3000)), 1000);
    ASSERT_EQ(index.ringStarts.size(), 3u);
    EXPECT_THAT(index.ringStarts, ElementsAre(0, 4, 8));
}

TEST(NfpIndex, HorizontalEdgeInsideTheBoxMakesAOneUnitSlab) {
    // An L: its inner corner edge at y = 500 lies strictly between the lowest and highest
    // ordinates, so [500, 501) is a slab of its own, sampled at 501.
    const NfpIndex index(RingOf({P(0, 0), P(1000, 0), P(1000, 500), P(500, 500), P(500, 1000), P(0, 1000)}), {});
    std::vector<int32_t> keys;
    for (const Slab& slab : index.horizontalSlabs.slabs) {
        keys.push_back(slab.key);
    }
    EXPECT_THAT(keys, ElementsAre(0, 500, 501, 1000));
    EXPECT_EQ(index.horizontalSlabs.slabs.front().count, 0u);
    // On the edge's line the region is the one just above it.
    EXPECT_THAT(Query(index, 0, P(100, 500)), ElementsAre(-100, 400));
    EXPECT_THAT(Query(index, 0, P(100, 499)), ElementsAre(-100, 900));
    EXPECT_EQ(index.DepthAlongX(P(700, 500)), 0);
    // The same on the vertical edge at x = 500.
    EXPECT_THAT(Query(index, 2, P(500, 100)), ElementsAre(-100, 400));
    EXPECT_THAT(Query(index, 2, P(499, 100)), ElementsAre(-100, 900));
}

TEST(NfpIndex, EdgeNumbersAreNotLimitedTo16Bits) {
    // A comb of 70000 teeth edges between y = 0 and y = 10 over a base down to y = -10.
    const int teeth = 70000;
    Ring ring{P(0, -10), P(teeth, -10)};
    for (int k = teeth; k >= 0; --k) {
        ring.push_back(P(k, (teeth - k) % 2 == 0 ? 0 : 10));
    }
    const NfpIndex index(RingOf(ring), {});
    ASSERT_GT(index.edges.size(), 65536u);
    const CrossingBuffer right = Query(index, 0, P(0, 5));
    ASSERT_EQ(right.size(), static_cast<size_t>(teeth));
    // The tooth edge from x = i to i + 1 crosses at i + 0.5, rounded outwards.
    for (size_t i = 0; i < right.size(); ++i) {
        ASSERT_TRUE(right[i] == static_cast<int64_t>(i) || right[i] == static_cast<int64_t>(i) + 1) << i;
    }
    EXPECT_TRUE(std::is_sorted(right.begin(), right.end()));
    EXPECT_THAT(Query(index, 2, P(teeth - 1, 0)), ElementsAre(-10, 10));  // under a tip
    EXPECT_THAT(Query(index, 2, P(teeth - 2, 0)), ElementsAre(-10, 0));   // under a notch
    EXPECT_THAT(Query(index, 0, P(0, -5)), ElementsAre(0, teeth));
}

TEST(NfpIndex, TransformPointCodes) {
    const struct {
        int code;
        int32_t x, y;
    } cases[] = {{0, 3, 1}, {1, -1, 3}, {2, -3, -1}, {3, 1, -3}, {4, 3, -1},
                 {5, 1, 3}, {6, -3, 1}, {7, -1, -3}, {9, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(TransformPoint(P(3, 1), c.code), P(c.x, c.y)) << "code " << c.code;
    }
}

TEST(NfpIndex, BucketedSlabLookupAgreesWithASearchOverAllKeys) {
    // Slab keys crowded at the tips of a star and sparse between them, and a ring of one band.
    std::mt19937_64 random(7);
    const NfpIndex star(RingOf(StarRing(random, 400, 90000, 40000, 0.2)), {});
    const NfpIndex flat(RingOf(Rect(-5, 3, 7, 4)), {});
    for (const NfpIndex* index : {&star, &flat}) {
        for (const SlabAxis* axis : {&index->horizontalSlabs, &index->verticalSlabs}) {
            ASSERT_FALSE(axis->slabs.empty());
            const int64_t low = axis->slabs.front().key - 3, high = axis->slabs.back().key + 3;
            const int64_t step = std::max<int64_t>(1, (high - low) / 20000);
            for (int64_t c = low; c <= high; c += step) {
                const auto it = std::upper_bound(axis->slabs.begin(), axis->slabs.end(), c,
                                                 [](int64_t value, const Slab& slab) { return value < slab.key; });
                const Slab* expected = it == axis->slabs.end() ? nullptr : &*it;
                ASSERT_EQ(axis->Find(c), expected) << c;
            }
            for (const Slab& slab : axis->slabs) {
                for (int64_t c : {int64_t(slab.key) - 1, int64_t(slab.key)}) {
                    const auto it = std::upper_bound(axis->slabs.begin(), axis->slabs.end(), c,
                                                     [](int64_t value, const Slab& s) { return value < s.key; });
                    ASSERT_EQ(axis->Find(c), it == axis->slabs.end() ? nullptr : &*it) << c;
                }
            }
        }
    }
}
