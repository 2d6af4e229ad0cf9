/*
 * Generates no-fit polygons for hand-made, random and prepared part types, then checks which ones
 * are stored and whether they match the shapes. A cell belongs to a fixed and a moving type, where
 * the fixed index is not below the moving one, and has a slot for each relative orientation code.
 * Generate has to run before a polygon is looked up. The types must outlive the generator, which
 * receives plain pointers and adds missing variants to them. Geometry is judged by a separate
 * measure: the overlap area of the two shapes must be positive exactly where the polygon reports a
 * depth.
 */
#include "nesting-engine/nfp/NfpGenerator.h"

#include "nesting-engine/geometry/EngineShape.h"
#include "nesting-engine/nxe.h"

#include "nesting-engine/nfp/NoFitPolygon.h"
#include "nesting-engine/nfp/OrientationPairTable.h"
#include "tests/nesting-engine/NfpTestShapes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using namespace nfptest;
using testing::ElementsAreArray;

namespace {

// Variant 0 is filled even if the orientations do not list it, because the others are turned from
// it about (0, 0). Codes that are not listed stay null until a generator needs them for a pair.
// The index is the type's number and need not match its position in a list.
std::unique_ptr<PartType> MakeType(int32_t index, const IntShape& shape, std::vector<int32_t> orientations,
                                   bool obstacle = false) {
    auto type = std::make_unique<PartType>();
    type->index = index;
    type->orientations = std::move(orientations);
    type->isObstacle = obstacle ? 1 : 0;
    type->quantity = 1;
    type->variants[0] = std::make_unique<IntShape>(shape);
    for (int32_t code : type->orientations) {
        if (code != 0) {
            type->variants[code] = std::make_unique<IntShape>(OrientShape(shape, code, P(0, 0)));
        }
    }
    return type;
}

// The pointers do not own the types, so the vector passed in must stay alive while the list is in
// use. The order is kept.
std::vector<PartType*> Pointers(const std::vector<std::unique_ptr<PartType>>& types) {
    std::vector<PartType*> list;
    for (const auto& type : types) {
        list.push_back(type.get());
    }
    return list;
}

// Codes come back in ascending order, which lets the tests compare them with a plain list.
std::vector<int> FilledSlots(const NfpGenerator& generator, int fixed, int moving) {
    std::vector<int> slots;
    for (int code = 0; code < 8; ++code) {
        if (generator.Nfp(fixed, moving, code) != nullptr) {
            slots.push_back(code);
        }
    }
    return slots;
}

// A job of random part types (convex, concave, with holes) with mixed rotation modes, and two
// obstacles numbered after them, listed first as the run lists them.
std::vector<std::unique_ptr<PartType>> RandomJob(int typeCount, uint64_t seed) {
    // All random choices come from this one source, so equal seeds give equal jobs. The thread
    // comparison below relies on that.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> size(5000, 60000);
    std::uniform_int_distribution<int> vertices(5, 20);
    const std::vector<int32_t> modes[] = {{0}, {0, 2}, {0, 1, 2, 3}, {0, 1}};
    std::vector<std::unique_ptr<PartType>> types;
    types.push_back(MakeType(typeCount, Shape(Rect(-10000, -500000, 10000, 500000)), {0}, true));
    types.push_back(MakeType(typeCount + 1, Shape(Rect(-3000, -2000, 3000, 2000)), {0}, true));
    for (int index = 0; index < typeCount; ++index) {
        const double r = size(random);
        const int kind = index % 3;
        // The shape kind repeats every 3 types and the rotation mode every 4, so any 12 types in a
        // row cover all pairings of kind and mode.
        IntShape shape = kind == 0 ? Shape(StarRing(random, vertices(random), r, r * 0.7, 1.0))
                         : kind == 1
                             ? Shape(StarRing(random, vertices(random), r, r * 1.2, 0.4))
                             : Shape(StarRing(random, vertices(random) + 6, r, r, 0.8), {RegularRing(6, r * 0.3, 0.2)});
        types.push_back(MakeType(index, shape, modes[index % 4]));
    }
    return types;
}

// Edges are compared field by field and in order, so two polygons with the same outline but
// another edge order differ. For the slabs themselves only the number is compared. The size check
// comes before the loop, as the loop indexes both edge lists by the length of the first.
void ExpectSameIndex(const NfpIndex& a, const NfpIndex& b) {
    EXPECT_EQ(a.minX, b.minX);
    EXPECT_EQ(a.maxX, b.maxX);
    EXPECT_EQ(a.minY, b.minY);
    EXPECT_EQ(a.maxY, b.maxY);
    ASSERT_EQ(a.edges.size(), b.edges.size());
    for (size_t k = 0; k < a.edges.size(); ++k) {
        ASSERT_TRUE(a.edges[k].x == b.edges[k].x && a.edges[k].y == b.edges[k].y && a.edges[k].dx == b.edges[k].dx &&
                    a.edges[k].dy == b.edges[k].dy);
    }
    EXPECT_EQ(a.ringStarts, b.ringStarts);
    EXPECT_EQ(a.slabEdges, b.slabEdges);
    ASSERT_EQ(a.horizontalSlabs.slabs.size(), b.horizontalSlabs.slabs.size());
    ASSERT_EQ(a.verticalSlabs.slabs.size(), b.verticalSlabs.slabs.size());
}

}  // namespace

TEST(NfpGenerator, FillsTheSlotsOfTheRelativeOrientations) {
    std::mt19937_64 random(3);
    const IntShape blob = Shape(StarRing(random, 9, 8000, 5000, 0.5));
    const IntShape bar = Shape(Rect(-6000, -1000, 6000, 1000));
    std::vector<std::unique_ptr<PartType>> types;
    types.push_back(MakeType(4, Shape(Rect(-5000, -5000, 5000, 5000)), {0}, true));  // an obstacle
    types.push_back(MakeType(0, bar, {0}));
    types.push_back(MakeType(1, blob, {0}));
    types.push_back(MakeType(2, blob, {0, 1, 2, 3}));
    types.push_back(MakeType(3, bar, {0, 2}));

    NfpGenerator generator(Pointers(types), 4);
    EXPECT_EQ(generator.ShapeCount(), 5);
    // One item is pending for each unordered pair, pairs of a type with itself included: 15 for
    // five types.
    EXPECT_EQ(generator.PendingCount(), 5 * 6 / 2);
    ASSERT_TRUE(generator.Generate());
    EXPECT_EQ(generator.PendingCount(), 0);

    // A slot's code is the moving type's turn as seen from the fixed type, that is the moving code
    // minus the fixed code modulo 4. With type 3 at code 2 and type 2 at code 1, the pair uses
    // slot 3.
    const struct {
        int fixed, moving;
        std::vector<int> slots;
    } cases[] = {
        {1, 0, {0}},                                 // two types that allow only code 0
        {2, 2, {0, 1, 2, 3}},                        // a type paired with itself
        {4, 3, {0, 2}},                              // the obstacle and a type allowing {0, 2}
        {3, 2, {0, 1, 2, 3}}, {2, 0, {0, 1, 2, 3}},  // the moving type allows only 0, the fixed one turns
        {4, 0, {0}},          {0, 0, {0}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(FilledSlots(generator, c.fixed, c.moving), ElementsAreArray(c.slots))
            << "cell (" << c.fixed << ", " << c.moving << ")";
    }
    // Cells whose fixed index is the lower one stay empty, so a pair must be looked up with the
    // higher index as the fixed type.
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            EXPECT_TRUE(FilledSlots(generator, i, j).empty());
        }
    }
    // The variants that pair (2, 0) needs of type 0 were built, without pieces.
    for (int code : {1, 2, 3}) {
        // The obstacle takes position 0 in the list, so types[1] is the type numbered 0. It allows
        // only code 0 itself; the turned variants exist because type 2 turns against it.
        ASSERT_NE(types[1]->variants[code], nullptr);
        EXPECT_TRUE(types[1]->variants[code]->outline.pieces.empty());
    }
    // Codes from 4 up are mirrored, and no pair in this job asks for one.
    EXPECT_EQ(types[1]->variants[4], nullptr);

    // Release drops the stored polygons, and a lookup then gives null.
    generator.Release();
    EXPECT_EQ(generator.Nfp(1, 0, 0), nullptr);
}

TEST(NfpGenerator, ManyThreadsGiveTheSameStoreAsOne) {
    const int typeCount = 40;
    // Each generator gets its own equal job, because generating adds variants to the types; a
    // shared job would let one run profit from another's work.
    auto threaded = RandomJob(typeCount, 99);
    auto single = RandomJob(typeCount, 99);
    auto inline_ = RandomJob(typeCount, 99);

    NfpGenerator onThreads(Pointers(threaded), 6);
    NfpGenerator onOne(Pointers(single), 1);
    NfpGenerator refused(Pointers(inline_), 0);  // a pool that refuses every item
    const int shapes = typeCount + 2;
    // With 40 part types and 2 obstacles this is 42 * 43 / 2 = 903 pairs.
    EXPECT_EQ(onThreads.PendingCount(), shapes * (shapes + 1) / 2);
    ASSERT_TRUE(onThreads.Generate());
    ASSERT_TRUE(onOne.Generate());
    ASSERT_TRUE(refused.Generate());
    EXPECT_EQ(onThreads.PendingCount(), 0);
    EXPECT_EQ(refused.PendingCount(), 0);

    // The expected number is summed from the relative codes of the pairs, apart from any
    // generator. Without it, three stores lacking the same polygon would still pass as equal.
    size_t expectedNfps = 0;
    size_t nfps = 0;
    for (const auto& fixed : threaded) {
        for (const auto& moving : threaded) {
            if (fixed->index >= moving->index) {
                expectedNfps += RelativeCodes(*fixed, *moving).size();
            }
        }
    }
    for (int i = 0; i < shapes; ++i) {
        for (int j = 0; j <= i; ++j) {
            for (int code = 0; code < 8; ++code) {
                const NfpIndex* a = onThreads.Nfp(i, j, code);
                const NfpIndex* b = onOne.Nfp(i, j, code);
                const NfpIndex* c = refused.Nfp(i, j, code);
                // The three stores must agree on which slots are empty before any polygon is read,
                // since b and c are dereferenced on the strength of a alone.
                ASSERT_EQ(a == nullptr, b == nullptr);
                ASSERT_EQ(a == nullptr, c == nullptr);
                if (a != nullptr) {
                    ++nfps;
                    ASSERT_FALSE(a->edges.empty());
                    ExpectSameIndex(*a, *b);
                    ExpectSameIndex(*a, *c);
                }
            }
        }
    }
    EXPECT_EQ(nfps, expectedNfps);
}

// Two placed shapes overlap exactly when the NFP that the lookup picks holds the point it
// gives, for every pair of orientations.
TEST(NfpGenerator, LookupOfPlacedShapesAgreesWithTheirOverlap) {
    std::mt19937_64 random(42);
    std::vector<std::unique_ptr<PartType>> types;
    types.push_back(MakeType(0, Shape(StarRing(random, 11, 9000, 4000, 0.45)), {0, 1, 2, 3}));
    types.push_back(MakeType(1, Shape(StarRing(random, 7, 5000, 7000, 0.6), {}), {0, 1, 2, 3}));
    NfpGenerator generator(Pointers(types), 2);
    ASSERT_TRUE(generator.Generate());

    std::uniform_int_distribution<int> orientation(0, 3);
    std::uniform_int_distribution<int> typeOf(0, 1);
    std::uniform_int_distribution<int32_t> offset(-16000, 16000);
    int collisions = 0, free = 0;
    for (int k = 0; k < 3000; ++k) {
        const int ta = typeOf(random), tb = typeOf(random);
        const int oa = orientation(random), ob = orientation(random);
        const PackedPoint pa = P(offset(random), offset(random));
        // The second point is drawn around the first, which keeps the shapes close enough to give
        // both overlapping and free cases.
        const PackedPoint pb = P(int64_t(pa.x) + offset(random), int64_t(pa.y) + offset(random));
        const NfpPairLookup lookup = generator.LookupPair(ta, oa, pa, tb, ob, pb);
        ASSERT_NE(lookup.nfp, nullptr);
        // The type with the higher index is the fixed one, and for equal types the first argument
        // is. The query point depends on this choice.
        EXPECT_EQ(lookup.firstIsFixed, ta >= tb);

        CrossingBuffer along;
        lookup.nfp->CrossingsRight(lookup.query, along);
        lookup.nfp->CrossingsUp(lookup.query, along);
        if (std::any_of(along.begin(), along.end(), [](int64_t f) { return std::abs(f) < 5; })) {
            continue;  // too near the boundary for the rounding of the traced NFP
        }
        // The depth is signed and is zero outside the polygon or on its boundary, so nonzero means
        // a collision.
        const bool collides = lookup.nfp->DepthAlongX(lookup.query) != 0;
        // Both shapes are turned afresh from variant 0, so the check does not lean on the variants
        // or on the lookup's own choice of code.
        const IntShape a = OrientShape(*types[ta]->variants[0], oa, P(0, 0));
        const IntShape b = OrientShape(*types[tb]->variants[0], ob, P(0, 0));
        // Widening to 64 bits before subtracting keeps the difference from overflowing.
        const double overlap = OverlapArea(a, b, int64_t(pb.x) - pa.x, int64_t(pb.y) - pa.y);
        ASSERT_EQ(collides, overlap > 0) << "types " << ta << "/" << tb << " orientations " << oa << "/" << ob;
        (collides ? collisions : free) += 1;
    }
    // Both outcomes must be common among the 3000 tries; otherwise a lookup that gave one constant
    // answer could pass.
    EXPECT_GT(collisions, 300);
    EXPECT_GT(free, 300);
}

// Part types prepared from job contours (in mm, with a gap; the U is split into pieces) and a
// bar obstacle: every stored NFP agrees with the overlap of the variants it was made from.
TEST(NfpGenerator, PreparedPartTypesGiveNfpsThatAgreeWithTheirOverlap) {
    // Builds a job part from plain point lists and converts it to the engine's form.
    auto part = [](std::vector<nx_point> outline, int rotation, std::vector<std::vector<nx_point>> holes = {}) {
        nx_part record;
        record.id = 1;
        record.quantity = 2;
        record.rotation = rotation;
        record.outline = new nx_contour;
        record.outline->points = std::move(outline);
        for (auto& hole : holes) {
            record.holes.push_back(new nx_contour);
            record.holes.back()->points = std::move(hole);
        }
        return ConvertPart(record);
    };
    const EngineShape shapes[] = {
        part({{0, 0}, {100, 0}, {100, 100}, {80, 100}, {80, 20}, {20, 20}, {20, 100}, {0, 100}}, 2),  // a U
        part({{0, 0}, {70, 0}, {70, 20}, {20, 20}, {20, 120}, {0, 120}}, 1),                          // an L
        part({{0, 0}, {90, 0}, {90, 60}, {0, 60}}, 2, {{{20, 15}, {70, 15}, {70, 45}, {20, 45}}}),    // a frame
        part({{0, 0}, {25, 0}, {12, 18}}, 3),                                                         // a triangle
    };
    std::vector<std::unique_ptr<PartType>> types;
    // The bar is numbered 4, after the four part types, yet it stands first in the list, so
    // types[1] is the U.
    types.push_back(BuildObstacle(Rect(0, 0, 20000, 400000), 4, 62500));
    for (int index = 0; index < 4; ++index) {
        types.push_back(BuildPartType(shapes[index], index, 1000, 1.0, 50000, 4000000000000, 1500000));
    }
    // If the U were not split, the test would no longer cover polygons made from pieces.
    ASSERT_FALSE(types[1]->variants[0]->outline.pieces.empty());

    NfpGenerator generator(Pointers(types), 3);
    ASSERT_TRUE(generator.Generate());
    std::mt19937_64 random(8);
    std::uniform_int_distribution<int32_t> offset(-150000, 150000);
    int checked = 0;
    for (const auto& fixed : types) {
        for (const auto& moving : types) {
            if (fixed->index < moving->index) {
                continue;
            }
            for (int code : RelativeCodes(*fixed, *moving)) {
                const NfpIndex* nfp = generator.Nfp(fixed->index, moving->index, code);
                ASSERT_NE(nfp, nullptr);
                for (int k = 0; k < 60; ++k) {
                    // The point is the moving shape's position relative to the fixed one, up to
                    // 150 mm away on both axes.
                    const PackedPoint r = P(offset(random), offset(random));
                    CrossingBuffer along;
                    nfp->CrossingsRight(r, along);
                    nfp->CrossingsUp(r, along);
                    if (std::any_of(along.begin(), along.end(), [](int64_t f) { return std::abs(f) < 5; })) {
                        continue;
                    }
                    // The fixed type is taken unturned and the moving one in the relative code,
                    // the same arrangement the stored polygon describes.
                    const double overlap = OverlapArea(*fixed->variants[0], *moving->variants[code], r.x, r.y);
                    ASSERT_EQ(nfp->DepthAlongX(r) != 0, overlap > 0)
                        << "cell (" << fixed->index << ", " << moving->index << ") code " << code;
                    ++checked;
                }
            }
        }
    }
    // Five types make 15 cells. With a single code per cell there could be at most 15 * 60 = 900
    // checks, so passing 1500 also shows that turned codes were tried.
    EXPECT_GT(checked, 1500);
}

// A stop before or during generation leaves pairs out: the answer is false, nothing is left
// pending, and the pairs that were left out have no polygon.
TEST(NfpGenerator, StopLeavesThePairsNotBegunAndSaysSo) {
    std::vector<std::unique_ptr<PartType>> types;
    for (int k = 0; k < 6; ++k)
        types.push_back(MakeType(k, Shape(Rect(-3000 - 100 * k, -2000, 3000, 2000)), {0, 1, 2, 3}));
    NfpGenerator generator(Pointers(types), 2);
    // The flag is already set when Generate starts, so no pair is begun and the outcome does not
    // depend on thread timing.
    const std::atomic<uint8_t> stop{1};
    EXPECT_FALSE(generator.Generate(&stop));
    // Pairs that were left out still count as dealt with, so a zero here does not mean that the
    // polygons exist.
    EXPECT_EQ(generator.PendingCount(), 0);
    EXPECT_EQ(generator.Nfp(5, 0, 0), nullptr);

    // The same types are used again, which shows that a stopped run leaves them fit for a new
    // generator.
    NfpGenerator again(Pointers(types), 2);
    // A flag that is passed but stays 0 must not hold anything back.
    const std::atomic<uint8_t> go{0};
    EXPECT_TRUE(again.Generate(&go));
    EXPECT_NE(again.Nfp(5, 0, 0), nullptr);
}
