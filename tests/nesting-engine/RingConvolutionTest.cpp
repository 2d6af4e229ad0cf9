/*
 * Tests the tracing of the difference of two rings at two levels. ClassifyCrossing is checked on
 * single pairs of segments, with the kind of meeting and its position along both. ConvolveRings is
 * then run on whole rings and compared with a hull built independently from all vertex
 * differences, which for convex rings is the same polygon. The last test covers what happens to an
 * output that already holds points and to a ring without area.
 */
#include "nesting-engine/nfp/RingConvolution.h"

#include "tests/nesting-engine/NfpTestShapes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace nfptest;

namespace {

ConvSegment Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    ConvSegment s;
    s.start = P(x0, y0);
    s.end = P(x1, y1);
    return s;
}

bool Lexicographic(PackedPoint a, PackedPoint b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

// Convex hull without collinear points (monotone chain), for the sum of two convex rings.
Ring Hull(Ring points) {
    std::sort(points.begin(), points.end(), Lexicographic);
    // Different vertex pairs can give the same difference; unique drops only adjacent equals, so
    // the sort has to come first.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    auto turn = [](PackedPoint o, PackedPoint a, PackedPoint b) {
        return (int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - (int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
    };
    Ring hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Zero counts as a failed turn, so middle points go too: for (0,0), (5,0), (10,0) the
        // product is 0 and (5,0) is popped.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The way back starts at the second last point. The bound of k + 1 keeps it from popping the
    // rightmost point, which ends the lower chain and begins the upper one.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The upper chain finishes by pushing the start point again, so the last entry is cut off.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

TEST(RingConvolution, ClassifiesHowOneSegmentMeetsAnother) {
    // Since t runs along +x, its right side is negative y.
    const ConvSegment t = Segment(0, 0, 10, 0);
    // Positions are fractions of each segment's length. For the overlap from 5 to 15, r ends at
    // 15/10 = 1.5 along t, and t ends at (10 - 5)/10 = 0.5 along r.
    const struct {
        const char* what;
        ConvSegment r;
        CrossingType type;
        double alongT, alongR;
    } cases[] = {
        {"apart", Segment(2, 5, 8, 5), CrossingType::None, 0, 0},
        {"crosses to the right", Segment(5, 5, 5, -5), CrossingType::Right, 0.5, 0.5},
        {"crosses to the left, t not ending on it", Segment(5, -5, 5, 5), CrossingType::None, 0, 0},
        {"turns left at t's end", Segment(10, 0, 10, 5), CrossingType::LeftAtEnd, 1.0, 0.0},
        {"turns right at t's end", Segment(10, 0, 10, -5), CrossingType::Right, 1.0, 0.0},
        {"leaves t's start", Segment(0, 0, 5, -5), CrossingType::None, 0, 0},
        {"ends on t", Segment(5, 5, 5, 0), CrossingType::None, 0, 0},
        {"leaves t's interior to the right", Segment(5, 0, 5, -5), CrossingType::Right, 0.5, 0.0},
        {"continues t from its end", Segment(10, 0, 15, 0), CrossingType::BeyondFromEnd, 1.5, 0.0},
        {"overlaps t and runs beyond", Segment(5, 0, 15, 0), CrossingType::Beyond, 1.5, 0.5},
        {"lies within t", Segment(2, 0, 8, 0), CrossingType::None, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CrossingResult result = ClassifyCrossing(t, c.r);
        EXPECT_EQ(result.type, c.type);
        if (c.type != CrossingType::None) {
            EXPECT_DOUBLE_EQ(FractionValue(result.alongT), c.alongT);
            EXPECT_DOUBLE_EQ(FractionValue(result.alongR), c.alongR);
        }
    }
    // Downward collinear segments measure along y with negative extents.
    const CrossingResult down = ClassifyCrossing(Segment(0, 10, 0, 0), Segment(0, 5, 0, -5));
    EXPECT_EQ(down.type, CrossingType::Beyond);
    // Both extents are negative here: -15/-10 = 1.5 along t and -5/-10 = 0.5 along r. Code
    // comparing such fractions cannot assume a positive denominator.
    EXPECT_LT(down.alongT.den, 0);
    EXPECT_DOUBLE_EQ(FractionValue(down.alongT), 1.5);
    EXPECT_DOUBLE_EQ(FractionValue(down.alongR), 0.5);
}

TEST(RingConvolution, ConvexRingsGiveTheHullOfAllDifferences) {
    std::mt19937_64 random(7);
    for (int k = 0; k < 50; ++k) {
        const IntShape f = Shape(StarRing(random, 3 + k % 9, 5000 + 200 * k, 3000, 1.0));
        const IntShape m = Shape(StarRing(random, 3 + k % 7, 2000, 4000 - 50 * k, 1.0));
        Ring differences;
        for (PackedPoint a : f.outline.points) {
            for (PackedPoint b : m.outline.points) {
                differences.push_back(P(int64_t(a.x) - b.x, int64_t(a.y) - b.y));
            }
        }
        Ring traced;
        ConvolveRings(f.outline.points, m.outline, traced);
        Ring expected = Hull(differences);
        ASSERT_FALSE(traced.empty());
        // Counter-clockwise from the leftmost point (the lowest of several).
        EXPECT_EQ(traced.front().x, expected.front().x);
        EXPECT_GT(SignedArea(traced), 0);
        // Sorting discards the ring order, so the start and the winding are checked before it.
        // What remains compares the exact vertex sets, and a leftover collinear or repeated point
        // would fail.
        std::sort(traced.begin(), traced.end(), Lexicographic);
        std::sort(expected.begin(), expected.end(), Lexicographic);
        EXPECT_EQ(traced, expected) << "pair " << k;
    }
}

TEST(RingConvolution, AppendsToTheOutput) {
    const IntShape square = Shape(Rect(-1, -1, 1, 1));
    Ring out{P(99, 99)};
    ConvolveRings(square.outline.points, square.outline, out);
    // The square minus itself spans -2 to 2 with four corners, which join the point already there.
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(out.front(), P(99, 99));
    Ring degenerate;
    ConvolveRings(Ring{P(0, 0), P(1, 0)}, square.outline, degenerate);
    EXPECT_TRUE(degenerate.empty());
}
