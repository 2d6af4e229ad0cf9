/*
 * Pins down the codes of CurveRelationship on pairs of small shapes: 0 for apart, 1 when the
 * second lies inside the first, 2 for the reverse, 3 for covered or identical, 4 for a partial
 * overlap, a crossing or a shared edge. IsJoint and IsDisJoint are then checked on pairs with
 * known codes, one of which changes its code when the arguments are swapped. The last test moves a
 * curve behind its caches to show which data the relation is computed from.
 */
#include "model/CGLCurve.h"

#include "CurveShapes.h"

#include <gtest/gtest.h>

namespace {

TEST(CGLCurveRelationTest, RelationCodes) {
    struct Case {
        const char* name;
        CGLCurve a;
        CGLCurve b;
        int code;
    };
    Case cases[] = {
        {"squares sharing an edge", Rect(0, 0, 1, 1), Rect(1, 0, 2, 1), 4},
        {"squares 1 apart", Rect(0, 0, 1, 1), Rect(2, 0, 3, 1), 0},
        {"small inside big", Rect(0, 0, 10, 10), Rect(4, 4, 6, 6), 1},
        {"big around small", Rect(4, 4, 6, 6), Rect(0, 0, 10, 10), 2},
        {"identical squares", Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), 3},
        {"overlapping squares", Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), 4},
        {"crossing open lines", Polyline({{0, 0}, {10, 10}}), Polyline({{0, 10}, {10, 0}}), 4},
        {"open line covered by the second", Polyline({{0, 0}, {10, 10}}), Polyline({{0, 0}, {10, 10}, {10, 0}}), 3},
        {"second not covered by the first", Polyline({{0, 0}, {10, 10}, {10, 0}}), Polyline({{0, 0}, {10, 10}}), 4},
        {"coinciding points", Polyline({{3, 3}, {3, 3}, {3, 3}}), Rect(0, 0, 10, 10), 0},
        {"empty curve", CGLCurve(), Rect(0, 0, 10, 10), 0},
        {"hole crossing nothing", Rect(0, 0, 10, 10), Polyline({{20, 20}, {30, 30}}), 0},
    };
    for (Case& c : cases)
        EXPECT_EQ(CGLCurve::CurveRelationship(c.a, c.b), c.code) << c.name;
}

TEST(CGLCurveRelationTest, JointTestsTakeTheArgumentFirst) {
    CGLCurve big = Rect(0, 0, 10, 10);
    CGLCurve small = Rect(4, 4, 6, 6);
    // Nesting counts as neither joint nor disjoint here.
    EXPECT_FALSE(small.IsJoint(big));
    EXPECT_FALSE(big.IsJoint(small));
    EXPECT_FALSE(small.IsDisJoint(big));

    // Equal areas (open curves): the relation is 3 only one way round.
    CGLCurve diagonal = Polyline({{0, 0}, {10, 10}});
    CGLCurve hook = Polyline({{0, 0}, {10, 10}, {10, 0}});
    ASSERT_EQ(CGLCurve::CurveRelationship(diagonal, hook), 3);
    ASSERT_EQ(CGLCurve::CurveRelationship(hook, diagonal), 4);
    // Both results fit code 4 taken with the argument first: diagonal.IsJoint(hook) goes with the
    // pair (hook, diagonal), which gives 4, while the swapped call meets 3.
    EXPECT_TRUE(diagonal.IsJoint(hook));
    EXPECT_FALSE(hook.IsJoint(diagonal));

    CGLCurve far = Rect(20, 20, 30, 30);
    EXPECT_TRUE(far.IsDisJoint(big));
    EXPECT_TRUE(big.IsDisJoint(far));
}

TEST(CGLCurveRelationTest, CachesPlayNoPart) {
    CGLCurve a = Rect(0, 0, 10, 10);
    CGLCurve b = Rect(4, 4, 6, 6);
    // Moved through the geometry reference: the caches still describe the old place.
    b.GetGeomCurve().Translate(Vector3D(20, 0, 0, 0));
    // After the shift b spans x 24 to 26, clear of a, which ends at 10; the old place would give
    // 1.
    EXPECT_EQ(CGLCurve::CurveRelationship(a, b), 0);
}

}  // namespace
