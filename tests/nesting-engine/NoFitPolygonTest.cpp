#include "nesting-engine/nfp/NoFitPolygon.h"
#include "nesting-engine/geometry/IntGeometry.h"
#include "nesting-engine/nfp/RingConvolution.h"

#include "tests/nesting-engine/NfpTestShapes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace nfptest;

namespace {

struct Box {
    int64_t minX, maxX, minY, maxY;
};

Box RingBox(const Ring& ring) {
    Box box{ring[0].x, ring[0].x, ring[0].y, ring[0].y};
    for (PackedPoint p : ring) {
        box.minX = std::min<int64_t>(box.minX, p.x);
        box.maxX = std::max<int64_t>(box.maxX, p.x);
        box.minY = std::min<int64_t>(box.minY, p.y);
        box.maxY = std::max<int64_t>(box.maxY, p.y);
    }
    return box;
}

// The ring as a set of points independent of its start.
Ring Sorted(Ring ring) {
    std::sort(ring.begin(), ring.end(),
              [](PackedPoint a, PackedPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return ring;
}

}  // namespace

TEST(NoFitPolygon, RectanglesGiveTheSummedExtentsAboutTheOrigin) {
    struct Case {
        int64_t aw, ah, bw, bh;
    };
    const Case cases[] = {
        {2000, 1000, 600, 400},  // A larger: A stays fixed
        {600, 400, 2000, 1000},  // A smaller in both extents: roles swap
        {1000, 1000, 1000, 1000},
        {4000, 200, 300, 5000},  // neither contains the other's extents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aw << "x" << c.ah << " / " << c.bw << "x" << c.bh);
        const IntShape a = Shape(Rect(-c.aw / 2, -c.ah / 2, c.aw / 2, c.ah / 2));
        const IntShape b = Shape(Rect(-c.bw / 2, -c.bh / 2, c.bw / 2, c.bh / 2));
        const NoFitPolygon nfp = ComputeNfp(a, b);
        const int64_t hw = (c.aw + c.bw) / 2, hh = (c.ah + c.bh) / 2;
        EXPECT_THAT(Sorted(nfp.outer.points), testing::ElementsAreArray(Sorted(Rect(-hw, -hh, hw, hh))));
        EXPECT_GT(SignedArea(nfp.outer.points), 0);
        EXPECT_TRUE(nfp.inner.empty());
    }
}

TEST(NoFitPolygon, ConvolutionStartsLeftmostAndMergesStraightRuns) {
    // A 3 by 1 bar made of unit steps: its collinear points vanish from the traced boundary,
    // also where the trace starts in the middle of the left run.
    const Ring bar{P(0, 0),       P(1000, 0),    P(2000, 0),    P(3000, 0), P(3000, 500),
                   P(3000, 1000), P(2000, 1000), P(1000, 1000), P(0, 1000), P(0, 500)};
    const IntShape square = Shape(Rect(-500, -500, 500, 500));
    std::vector<PackedPoint> out;
    ConvolveRings(bar, square.outline, out);
    EXPECT_THAT(Sorted(out), testing::ElementsAreArray(Sorted(Rect(-500, -500, 3500, 1500))));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front().x, -500);
    EXPECT_GT(SignedArea(out), 0);
}

TEST(NoFitPolygon, TracedBoundaryHasNoCollinearVertices) {
    // Outlines with points inside their straight sides, so that the trace meets straight runs
    // made of several segments and may start inside one.
    const Ring fixedRings[] = {
        {P(0, 0), P(1000, 0), P(2000, 0), P(2000, 1000), P(2000, 2000), P(1000, 2000), P(0, 2000), P(0, 1000)},
        {P(0, 0), P(3000, 0), P(3000, 1000), P(1000, 1000), P(1000, 2000), P(1000, 3000), P(0, 3000), P(0, 1500)},
        {P(0, -1000), P(2000, 0), P(0, 1000), P(0, 500), P(0, -500)},
    };
    const Ring movingRings[] = {
        Rect(-500, -500, 500, 500),
        {P(-300, -300), P(300, -300), P(0, 600)},
        {P(-700, -100), P(0, -100), P(700, -100), P(700, 100), P(-700, 100)},
    };
    for (const Ring& f : fixedRings) {
        for (const Ring& m : movingRings) {
            const IntShape moving = Shape(m);
            Ring out;
            ConvolveRings(MakeIntPolygon(f, 0).points, moving.outline, out);
            ASSERT_GE(out.size(), 3u);
            for (size_t k = 0; k < out.size(); ++k) {
                const PackedPoint a = out[k], b = out[(k + 1) % out.size()], c = out[(k + 2) % out.size()];
                const int64_t turn =
                    (int64_t(b.x) - a.x) * (int64_t(c.y) - b.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - b.x);
                EXPECT_NE(turn, 0) << "collinear at " << b.x << ", " << b.y;
            }
        }
    }
}

TEST(NoFitPolygon, LargerMovingShapeGivesTheReflectionOfTheSwappedPair) {
    std::mt19937_64 random(11);
    for (int k = 0; k < 20; ++k) {
        const IntShape small = Shape(StarRing(random, 9, 3000, 2000, 0.5));
        const IntShape large = Shape(StarRing(random, 13, 9000, 7000, 0.5));
        const NoFitPolygon forward = ComputeNfp(small, large);
        const NoFitPolygon backward = ComputeNfp(large, small);
        EXPECT_EQ(forward.outer.points, TransformRing(backward.outer.points, 0, 0, 2));
    }
}

TEST(NoFitPolygon, TransformRingCodes) {
    const Ring ring{P(3, 1)};
    const struct {
        int code;
        int64_t x, y;
    } cases[] = {
        // about (10, 20)
        {1, 10 + 20 - 1, 20 + 3 - 10}, {2, 20 - 3, 40 - 1}, {3, 1 + 10 - 20, 10 + 20 - 3}, {4, 3, 40 - 1},
        {5, 1 + 10 - 20, 20 + 3 - 10}, {6, 20 - 3, 1},      {7, 10 + 20 - 1, 10 + 20 - 3},
    };
    for (const auto& c : cases) {
        const Ring out = TransformRing(ring, 10, 20, c.code);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], P(c.x, c.y)) << "code " << c.code;
    }
    EXPECT_TRUE(TransformRing(ring, 10, 20, 0).empty());
}

TEST(NoFitPolygon, HoleYieldsAnInnerRingOnlyWhenTheMovingShapeFits) {
    // A 10000 square frame with a 6000 by 4000 hole.
    const IntShape frame = Shape(Rect(-5000, -5000, 5000, 5000), {Rect(-3000, -2000, 3000, 2000)});
    struct Case {
        int64_t w, h;
        bool fits;
    };
    const Case cases[] = {
        {2000, 1000, true},
        {6000, 4000, false},  // exactly the hole: no positive area of free positions
        {6200, 1000, false},  // wider than the hole
        {1000, 4200, false},  // higher than the hole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const IntShape b = Shape(Rect(-c.w / 2, -c.h / 2, c.w / 2, c.h / 2));
        const NoFitPolygon nfp = ComputeNfp(frame, b);
        if (!c.fits) {
            EXPECT_TRUE(nfp.inner.empty());
            continue;
        }
        ASSERT_EQ(nfp.inner.size(), 1u);
        const Ring& region = nfp.inner[0].points;
        EXPECT_LT(SignedArea(region), 0);  // clockwise
        const int64_t fx = 3000 - c.w / 2, fy = 2000 - c.h / 2;
        EXPECT_THAT(Sorted(region), testing::ElementsAreArray(Sorted(Rect(-fx, -fy, fx, fy))));
    }
}

TEST(NoFitPolygon, InnerFitRegionsFollowTheBoxRules) {
    const IntPolygon hole = MakeIntPolygon(Rect(0, 0, 6000, 4000), 1);
    struct Case {
        Ring moving;
        bool regions;
    };
    const Case cases[] = {
        {Rect(-1000, -1000, 1000, 1000), true},
        {Rect(-3100, -100, 3100, 100), false},  // wider
        {Rect(-100, -2100, 100, 2100), false},  // higher
        // a diagonal bar whose box (5000 by 5000) is larger in area than the hole's
        {Ring{P(-2500, -2500), P(-2400, -2500), P(2500, 2400), P(2500, 2500), P(2400, 2500), P(-2500, -2400)}, false},
    };
    for (const Case& c : cases) {
        const IntPolygon moving = MakeIntPolygon(c.moving, 0);
        const Box box = RingBox(moving.points);
        EXPECT_EQ(!InnerFitRegions(hole, moving, box.minX, box.maxX, box.minY, box.maxY).empty(), c.regions);
    }
}

TEST(NoFitPolygon, PocketIsFreeOnlyWhenTheOutlineHasPieces) {
    // A 20000 square with a closed 6000 square pocket reached by a 1000 wide channel from the
    // top; a 2000 square fits the pocket but not the channel.
    const Ring outline{P(-10000, -10000), P(10000, -10000), P(10000, 10000), P(500, 10000),
                       P(500, 3000),      P(3000, 3000),    P(3000, -3000),  P(-3000, -3000),
                       P(-3000, 3000),    P(-500, 3000),    P(-500, 10000),  P(-10000, 10000)};
    IntShape fixed = Shape(outline);
    const IntShape moving = Shape(Rect(-1000, -1000, 1000, 1000));
    const PackedPoint inPocket = P(0, 0);

    const NoFitPolygon plain = ComputeNfp(fixed, moving);
    EXPECT_TRUE(plain.inner.empty());
    EXPECT_TRUE(InsideNfp(plain, inPocket.x, inPocket.y));

    // Left and right halves, cut through the channel and the pocket.
    fixed.outline.pieces = {
        {P(-10000, -10000), P(0, -10000), P(0, -3000), P(-3000, -3000), P(-3000, 3000), P(-500, 3000), P(-500, 10000),
         P(-10000, 10000)},
        {P(0, -10000), P(10000, -10000), P(10000, 10000), P(500, 10000), P(500, 3000), P(3000, 3000), P(3000, -3000),
         P(0, -3000)},
    };
    const NoFitPolygon split = ComputeNfp(fixed, moving);
    ASSERT_EQ(split.inner.size(), 1u);
    EXPECT_LT(SignedArea(split.inner[0].points), 0);
    EXPECT_FALSE(InsideNfp(split, inPocket.x, inPocket.y));
    EXPECT_TRUE(InsideNfp(split, 0, 6000));  // in the channel
    EXPECT_EQ(OverlapArea(fixed, moving, 0, 0), 0.0);
}

// The NFP contains a reference point exactly when the shapes, moved there, overlap with
// positive area, away from the rounding of the traced boundary.
TEST(NoFitPolygon, AgreesWithADirectOverlapTestOnRandomPairs) {
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> vertices(5, 24);
    std::uniform_real_distribution<double> size(4000, 40000);
    std::uniform_real_distribution<double> aspect(0.5, 1.6);

    auto randomShape = [&](double radius) {
        const int k = kind(random);
        const double rx = radius, ry = radius * aspect(random);
        if (k == 0) {
            return Shape(StarRing(random, vertices(random), rx, ry, 1.0));  // convex
        }
        if (k == 1) {
            return Shape(StarRing(random, vertices(random), rx, ry, 0.35));  // concave
        }
        const double inner = std::min(rx, ry) * 0.3;
        return Shape(StarRing(random, vertices(random) + 8, rx, ry, 0.75),
                     {RegularRing(4 + vertices(random) % 8, inner, 0.3)});
    };

    int pairs = 0, inside = 0, outside = 0, holesUsed = 0;
    for (; pairs < 300; ++pairs) {
        const double ra = size(random);
        // Some moving shapes small enough to sit in a hole of the fixed one, and the reverse.
        const int mode = pairs % 3;
        const double rb = mode == 0 ? ra * 0.08 : mode == 1 ? size(random) : ra * 3.5;
        const IntShape a = randomShape(ra);
        const IntShape b = randomShape(rb);
        const NoFitPolygon nfp = ComputeNfp(a, b);
        ASSERT_GE(nfp.outer.points.size(), 3u);
        holesUsed += nfp.inner.empty() ? 0 : 1;

        const Box box = RingBox(nfp.outer.points);
        std::uniform_int_distribution<int64_t> px(box.minX - 500, box.maxX + 500);
        std::uniform_int_distribution<int64_t> py(box.minY - 500, box.maxY + 500);
        std::vector<std::pair<int64_t, int64_t>> points;
        for (int s = 0; s < 40; ++s) {
            points.emplace_back(px(random), py(random));
        }
        // Positions inside the hole regions, which random points rarely reach.
        for (const IntPolygon& ring : nfp.inner) {
            const Box r = RingBox(ring.points);
            points.emplace_back((r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2);
        }
        for (auto [x, y] : points) {
            if (BoundaryDistance(nfp, x, y) < 3.0) {
                continue;
            }
            const bool collides = InsideNfp(nfp, x, y);
            const double overlap = OverlapArea(a, b, x, y);
            ASSERT_EQ(collides, overlap > 0)
                << "pair " << pairs << " at (" << x << ", " << y << ") overlap " << overlap;
            (collides ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
    EXPECT_GT(holesUsed, 30);
}

// Large, strongly concave outlines are split into pieces, whose NFPs are united: the union
// must agree with the direct overlap test as well.
TEST(NoFitPolygon, SplitOutlinesAgreeWithADirectOverlapTest) {
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> large(70000, 120000);
    std::uniform_real_distribution<double> small(3000, 30000);
    int split = 0, checked = 0;
    for (int pair = 0; pair < 60; ++pair) {
        IntShape a = Shape(StarRing(random, 10 + pair % 12, large(random), large(random), 0.15));
        SplitConcaveRing(a.outline);
        split += a.outline.pieces.empty() ? 0 : 1;
        const IntShape b = Shape(StarRing(random, 5 + pair % 9, small(random), small(random), 0.5));
        const NoFitPolygon nfp = ComputeNfp(a, b);
        ASSERT_GE(nfp.outer.points.size(), 3u);
        const Box box = RingBox(nfp.outer.points);
        std::uniform_int_distribution<int64_t> px(box.minX, box.maxX);
        std::uniform_int_distribution<int64_t> py(box.minY, box.maxY);
        for (int s = 0; s < 60; ++s) {
            const int64_t x = px(random), y = py(random);
            if (BoundaryDistance(nfp, x, y) < 3.0) {
                continue;
            }
            ASSERT_EQ(InsideNfp(nfp, x, y), OverlapArea(a, b, x, y) > 0)
                << "pair " << pair << " at (" << x << ", " << y << ")";
            ++checked;
        }
    }
    EXPECT_GT(split, 25);
    EXPECT_GT(checked, 2000);
}
