/*
 * Checks the crossing queries and the penetration measure against results found another way:
 * overlap areas taken directly from the shapes, and products worked out by hand for rectangles.
 * Part types are built first, then the generator is run over them, and the queries read that
 * generator together with two placed instances. A query answers for moving the first instance
 * while the second stays put, so the helpers treat its crossings as intervals of offsets and
 * compare them with the overlap at the same offset.
 */
#include "nesting-engine/layout/CollisionQueries.h"

#include "tests/nesting-engine/NfpTestShapes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace nfptest;

namespace {

// Fills variants by orientation code: slot 0 gets the outline as given, even if 0 is not listed,
// and every other listed code gets that shape turned about the origin. The caller owns the result
// and must keep it alive while a generator or instance points to it.
std::unique_ptr<PartType> MakeType(int32_t index, const Ring& outline, std::vector<int32_t> orientations) {
    auto type = std::make_unique<PartType>();
    type->index = index;
    type->clientId = index + 1;
    type->quantity = 2;
    type->orientations = std::move(orientations);
    const IntShape shape = Shape(outline);
    type->variants[0] = std::make_unique<IntShape>(shape);
    for (int32_t code : type->orientations) {
        if (code != 0)
            type->variants[code] = std::make_unique<IntShape>(OrientShape(shape, code, P(0, 0)));
    }
    return type;
}

// Both boxes centred on the origin, neither shape symmetric.
Ring LRing() {
    return {P(-30000, -40000), P(30000, -40000), P(30000, -20000),
            P(-10000, -20000), P(-10000, 40000), P(-30000, 40000)};
}
Ring URing() {
    return {P(-40000, -30000), P(40000, -30000),  P(40000, 30000),  P(20000, 30000),
            P(20000, -10000),  P(-20000, -10000), P(-20000, 30000), P(-40000, 30000)};
}

// Reads the buffer as consecutive pairs, each an interval whose ends may come in either order. The
// comparisons are strict, so with the pair 700, -500 the offset 0 is inside but 700 is not.
// Testing k + 1 keeps an empty buffer from being read past its end.
bool InsideAny(const CrossingBuffer& pairs, int64_t offset) {
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        if (std::min(pairs[k], pairs[k + 1]) < offset && offset < std::max(pairs[k], pairs[k + 1]))
            return true;
    }
    return false;
}

// True within 4 units of a crossing. Callers skip such offsets, so a crossing that is a few units
// off does not fail the comparison with the area.
bool NearAny(const CrossingBuffer& pairs, int64_t offset) {
    for (int64_t value : pairs) {
        if (std::abs(value - offset) < 5)
            return true;
    }
    return false;
}

// Works in g's frame: g's variant stays where it is and p's is shifted by the difference of their
// positions plus the trial offset. The subtraction is widened to 64 bits before it is done.
double Overlap(const PartInstance& p, const PartInstance& g, int64_t dx, int64_t dy) {
    return OverlapArea(*g.type->variants[g.Orientation()], *p.type->variants[p.Orientation()], int64_t(p.x) - g.x + dx,
                       int64_t(p.y) - g.y + dy);
}

class CollisionQueries : public testing::Test {
protected:
    void SetUp() override {
        types.push_back(MakeType(0, LRing(), {0, 1, 2, 3}));
        types.push_back(MakeType(1, URing(), {0, 1, 2, 3}));
        generator = std::make_unique<NfpGenerator>(std::vector<PartType*>{types[0].get(), types[1].get()}, 2);
        ASSERT_TRUE(generator->Generate());
    }

    // Declared before the generator, which holds raw pointers to these types, so that the
    // generator is destroyed first.
    std::vector<std::unique_ptr<PartType>> types;
    std::unique_ptr<NfpGenerator> generator;
};

}  // namespace

// The crossings along either line bound exactly the offsets at which the two shapes overlap,
// whichever type has the lower index and in every pair of orientations.
TEST_F(CollisionQueries, CrossingsBoundTheOverlappingOffsets) {
    // Both orders of the two types, then each type against itself. With 16 orientation pairs and
    // two positions that makes 128 arrangements, each sampled at 201 offsets along either axis.
    const std::pair<int, int> pairs[] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}};
    const PackedPoint positions[] = {P(7000, -3000), P(-23000, 41000)};
    int overlapping = 0;
    for (auto [pType, gType] : pairs) {
        for (int pCode = 0; pCode < 4; ++pCode) {
            for (int gCode = 0; gCode < 4; ++gCode) {
                for (PackedPoint at : positions) {
                    PartInstance p(types[pType].get(), 0), g(types[gType].get(), 1);
                    p.MoveTo(pCode, at.x, at.y);
                    g.MoveTo(gCode, 2000, 1000);
                    CrossingBuffer alongX, alongY;
                    CrossingsAlongX(*generator, p, g, alongX);
                    CrossingsAlongY(*generator, p, g, alongY);
                    // An odd count would leave a crossing without a partner, and InsideAny could
                    // not read the buffer as intervals.
                    ASSERT_EQ(alongX.size() % 2, 0u);
                    ASSERT_EQ(alongY.size() % 2, 0u);
                    for (int64_t d = -150000; d <= 150000; d += 1500) {
                        const std::string where = "types " + std::to_string(pType) + "," + std::to_string(gType) +
                                                  " codes " + std::to_string(pCode) + "," + std::to_string(gCode) +
                                                  " d " + std::to_string(d);
                        if (!NearAny(alongX, d)) {
                            const bool overlaps = Overlap(p, g, d, 0) > 0;
                            ASSERT_EQ(InsideAny(alongX, d), overlaps) << "x " << where;
                            overlapping += overlaps;
                        }
                        if (!NearAny(alongY, d)) {
                            ASSERT_EQ(InsideAny(alongY, d), Overlap(p, g, 0, d) > 0) << "y " << where;
                        }
                    }
                }
            }
        }
    }
    // Guards against an empty success: if the shapes hardly ever met, the comparisons above would
    // hold without showing anything.
    EXPECT_GT(overlapping, 1000);
}

TEST_F(CollisionQueries, CrossingsReplaceTheBuffersContents) {
    PartInstance p(types[0].get(), 0), g(types[1].get(), 0);
    // Leftover values must go even when there is no crossing to write in their place.
    CrossingBuffer buffer{1, 2, 3};
    p.MoveTo(0, 500000, 500000);
    CrossingsAlongX(*generator, p, g, buffer);
    EXPECT_TRUE(buffer.empty());
}

TEST(PenetrationMeasure, ZeroApartOrTouchingElseLimitedByTheBoxes) {
    auto rect = MakeType(0, Rect(-50000, -20000, 50000, 20000), {0, 1});
    NfpGenerator generator({rect.get()}, 0);
    ASSERT_TRUE(generator.Generate());
    struct Case {
        int code;
        int32_t dx, dy;
        // 100000 * 40000 is 4,000,000,000, which does not fit in 32 bits; hence the LL factors
        // below.
        int64_t expected;
    };
    const Case cases[] = {
        {0, 300000, 0, 0},               // apart
        {0, 100000, 0, 0},               // touching side by side
        {0, 0, 40000, 0},                // touching one above the other
        {0, 90000, 0, 10000LL * 40000},  // overlap 10 by 40
        {0, 0, 0, 100000LL * 40000},     // on top of each other
        {1, 0, 0, 100000LL * 40000},     // both turned: the depths swap with the frame
        {1, 0, 90000, 10000LL * 40000},
    };
    for (const Case& c : cases) {
        PartInstance p(rect.get(), 0), g(rect.get(), 1);
        // Both instances start from a point off the origin, so the result has to come from their
        // relative position. For the shift of 90000 the widths share 100000 - 90000 = 10000 over
        // the full height of 40000.
        g.MoveTo(c.code, 1000, 2000);
        p.MoveTo(c.code, 1000 + c.dx, 2000 + c.dy);
        EXPECT_EQ(PenetrationMeasure(generator, p, g), c.expected) << c.code << " " << c.dx << "," << c.dy;
        // Swapping the two must not change the measure.
        EXPECT_EQ(PenetrationMeasure(generator, g, p), c.expected) << c.code << " " << c.dx << "," << c.dy;
    }
}
