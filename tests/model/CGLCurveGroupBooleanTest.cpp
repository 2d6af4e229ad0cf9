/*
 * Tests the cut, union, exclusive-or and intersection of domains, given either as lists of
 * pointers or as whole groups. Inputs are consumed: a domain that takes part is emptied or leaves
 * its group, while its result goes to an output vector or, for exclusive-or on a list, partly into
 * the larger domain itself. Calls that find nothing to combine leave the inputs alone. Expected
 * areas come from simple rectangles.
 */
#include "model/CGLCurveGroup.h"

#include "CurveShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

CGLCurveGroup PieceOf(const std::vector<CGLCurveDomain>& domains) {
    CGLCurveGroup piece;
    for (const CGLCurveDomain& d : domains)
        piece.AddDomain2Group(d);
    return piece;
}

TEST(CGLCurveGroupBooleanTest, CutSplitsTheDomainsTheLineCrosses) {
    CGLCurveGroup piece = PieceOf({DomainOf(Rect(0, 0, 10, 10)), DomainOf(Rect(20, 0, 30, 10))});
    std::vector<CGLCurveDomain> pieces;
    // The line crosses the first square alone. Its two halves go to the output and the second
    // square stays in the group.
    ASSERT_TRUE(piece.CutCurveDomain(Position3D(-1, 5, 0, 1), Position3D(11, 5, 0, 1), pieces));
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_EQ(piece.DomainCount(), 1u);
    // The first square has already left the group and the second starts at x = 20, so this line
    // meets nothing.
    EXPECT_FALSE(piece.CutCurveDomain(Position3D(2, 5, 0, 1), Position3D(8, 5, 0, 1), pieces));
    ASSERT_TRUE(piece.CutCurveDomain(Position3D(15, 5, 0, 1), Position3D(35, 5, 0, 1), pieces));
    EXPECT_TRUE(piece.isEmpty());
    // Output is appended: two halves from the first cut and two from this one.
    EXPECT_EQ(pieces.size(), 4u);
}

TEST(CGLCurveGroupBooleanTest, UnionOfAListMergesOnlyOverlappingDomains) {
    CGLCurveDomain a = DomainOf(Rect(0, 0, 10, 10));
    CGLCurveDomain b = DomainOf(Rect(5, 5, 15, 15));
    CGLCurveDomain far = DomainOf(Rect(50, 50, 60, 60));
    std::vector<CGLCurveDomain*> list{&a, &b, &far};
    std::vector<CGLCurveDomain> results;
    ASSERT_TRUE(CGLCurveGroup::UnionCurveGroup(list, results, false));
    ASSERT_EQ(results.size(), 2u);
    // Two squares of 100 that share a 5 by 5 corner give 100 + 100 - 25.
    EXPECT_NEAR(results[0].GetDemainArea(), 175.0, 1e-3);
    EXPECT_NEAR(results[1].GetDemainArea(), 100.0, 1e-3);
    // The merged domains are emptied through the pointers. The separate one appears in the results
    // too, but its source remains filled.
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(far.IsEmpty());
}

TEST(CGLCurveGroupBooleanTest, UnionOfASingleClosedDomainNeedsForce) {
    CGLCurveDomain a = DomainOf(Rect(0, 0, 10, 10));
    std::vector<CGLCurveDomain*> list{&a};
    std::vector<CGLCurveDomain> results;
    EXPECT_TRUE(CGLCurveGroup::UnionCurveGroup(list, results, false));
    // Success does not imply output: a single closed domain has nothing to merge with, and it is
    // passed on when the last argument is true.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(CGLCurveGroup::UnionCurveGroup(list, results, true));
    EXPECT_EQ(results.size(), 1u);
    CGLCurveDomain open = DomainOf(Polyline({{0, 0}, {1, 1}}));
    std::vector<CGLCurveDomain*> onlyOpen{&open};
    EXPECT_FALSE(CGLCurveGroup::UnionCurveGroup(onlyOpen, results, true));
}

TEST(CGLCurveGroupBooleanTest, UnionOfTwoPiecesRemovesTheMergedDomains) {
    CGLCurveGroup a = PieceOf({DomainOf(Rect(0, 0, 10, 10)), DomainOf(Rect(50, 0, 60, 10))});
    CGLCurveGroup b = PieceOf({DomainOf(Rect(5, 5, 15, 15))});
    std::vector<CGLCurveDomain> results;
    ASSERT_TRUE(CGLCurveGroup::UnionCurveGroup(a, b, results));
    // Here the results hold the merged domain alone. The square at x = 50 stays in its group,
    // whereas the list form above also returned the domain that overlapped nothing.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0].GetDemainArea(), 175.0, 1e-3);
    EXPECT_EQ(a.DomainCount(), 1u);
    EXPECT_TRUE(b.isEmpty());
}

TEST(CGLCurveGroupBooleanTest, XorOfASquareIntoALargerOneMakesAHole) {
    CGLCurveDomain big = DomainOf(Rect(0, 0, 100, 100));
    CGLCurveDomain small = DomainOf(Rect(40, 40, 60, 60));
    std::vector<CGLCurveDomain*> list{&small, &big};
    // The larger outline has to come first, as it is the one that receives the hole.
    std::sort(list.begin(), list.end(), DomainOuterAreaGreater);
    std::vector<CGLCurveDomain> results;
    ASSERT_TRUE(CGLCurveGroup::XorCurveGroup(list, results));
    // The small square lies wholly inside, so it turns into a hole of the big one and leaves no
    // separate piece.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(small.IsEmpty());
    EXPECT_TRUE(big.HasHole());
    EXPECT_NEAR(big.GetDemainArea(), 10000.0 - 400.0, 1e-3);
    EXPECT_FALSE(big.GetTriIndices().empty());
}

TEST(CGLCurveGroupBooleanTest, XorOfARingReturnsItsHoleAsAPiece) {
    CGLCurveDomain big = DomainOf(Rect(0, 0, 100, 100));
    CGLCurveDomain ring = DomainOf(Rect(20, 20, 80, 80), {Rect(40, 40, 60, 60)});
    CGLCurveDomain beside = DomainOf(Rect(200, 0, 260, 60), {Rect(220, 20, 240, 40)});
    std::vector<CGLCurveDomain*> list{&big, &ring, &beside};
    std::vector<CGLCurveDomain> results;
    ASSERT_TRUE(CGLCurveGroup::XorCurveGroup(list, results));
    // Only the combined ring gives its hole back; the domain beside keeps its own.
    ASSERT_EQ(results.size(), 1u);
    // The ring's outline removes 60 by 60 from the big square, but its own hole was not part of
    // the ring. That 20 by 20 area remains as material and comes back as a domain.
    EXPECT_NEAR(results[0].GetDemainArea(), 400.0, 1e-3);
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_NEAR(big.GetDemainArea(), 10000.0 - 3600.0, 1e-3);
    EXPECT_NEAR(beside.GetDemainArea(), 3600.0 - 400.0, 1e-3);
}

TEST(CGLCurveGroupBooleanTest, XorIntoAHoleUnitesWithIt) {
    CGLCurveDomain big = DomainOf(Rect(0, 0, 100, 100), {Rect(40, 40, 60, 60)});
    CGLCurveDomain crossing = DomainOf(Rect(50, 45, 70, 55));
    std::vector<CGLCurveDomain*> list{&big, &crossing};
    std::vector<CGLCurveDomain> results;
    ASSERT_TRUE(CGLCurveGroup::XorCurveGroup(list, results));
    EXPECT_TRUE(crossing.IsEmpty());
    // The rectangle has area 200, half of it over the hole. The other 100 is cut from the
    // material, so the hole grows to 500 and 9500 remains.
    EXPECT_NEAR(big.GetDemainArea(), 10000.0 - 400.0 - 100.0, 1e-2);
}

TEST(CGLCurveGroupBooleanTest, XorAndIntersectionOfTwoPieces) {
    CGLCurveGroup a = PieceOf({DomainOf(Rect(0, 0, 10, 10))});
    CGLCurveGroup b = PieceOf({DomainOf(Rect(5, 5, 15, 15))});
    std::vector<CGLCurveDomain> xored;
    ASSERT_TRUE(CGLCurveGroup::XorCurveGroup(a, b, xored));
    // Removing the shared corner leaves one L-shaped piece of each square.
    EXPECT_EQ(xored.size(), 2u);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(b.isEmpty());

    CGLCurveGroup c = PieceOf({DomainOf(Rect(0, 0, 10, 10))});
    CGLCurveGroup d = PieceOf({DomainOf(Rect(5, 5, 15, 15))});
    std::vector<CGLCurveDomain> common;
    ASSERT_TRUE(CGLCurveGroup::IntersectionCurveGroup(c, d, common));
    ASSERT_EQ(common.size(), 1u);
    // The squares share the area from 5 to 10 in both directions.
    EXPECT_NEAR(common[0].GetDemainArea(), 25.0, 1e-3);
    EXPECT_TRUE(c.isEmpty());

    CGLCurveGroup e = PieceOf({DomainOf(Rect(0, 0, 10, 10))});
    CGLCurveGroup f = PieceOf({DomainOf(Rect(50, 0, 60, 10))});
    std::vector<CGLCurveDomain> none;
    EXPECT_FALSE(CGLCurveGroup::IntersectionCurveGroup(e, f, none));
    EXPECT_TRUE(none.empty());
    // Without a common area the call fails, and both groups must keep their domains.
    EXPECT_EQ(e.DomainCount(), 1u);
    EXPECT_EQ(f.DomainCount(), 1u);
}

}  // namespace
