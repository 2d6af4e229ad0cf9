#include "model/CGLCurveDomain.h"

#include "CurveShapes.h"

#include <gtest/gtest.h>

namespace {

double TotalArea(std::vector<CGLCurveDomain>& domains) {
    double sum = 0.0;
    for (CGLCurveDomain& d : domains)
        sum += d.GetDemainArea();
    return sum;
}

TEST(CGLCurveDomainBooleanTest, UnionOfOverlappingSquaresIsOneOutline) {
    const CGLCurveDomain a = DomainOf(Rect(0, 0, 10, 10));
    const CGLCurveDomain b = DomainOf(Rect(5, 5, 15, 15));
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(CGLCurveDomain::UnionCurveDomain(a, b, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].GetDemainArea(), 175.0, 1e-3);
    EXPECT_FALSE(out[0].HasHole());
    EXPECT_NE(out[0].GetOuterCurveGuid(), a.GetOuterCurveGuid());

    std::vector<CGLCurveDomain> apart;
    ASSERT_TRUE(CGLCurveDomain::UnionCurveDomain(a, DomainOf(Rect(20, 0, 30, 10)), apart));
    EXPECT_EQ(apart.size(), 2u);
    EXPECT_NEAR(TotalArea(apart), 200.0, 1e-3);
}

TEST(CGLCurveDomainBooleanTest, MergedColourRules) {
    struct Case {
        const char* a;
        const char* b;
        const char* merged;
    } cases[] = {{"2", "6", "2"}, {"6", "4", "4"}, {"2", "3", "6"}, {"2", "2", "2"}, {"6", "6", "6"}};
    for (const Case& c : cases) {
        CGLCurveDomain a = DomainOf(Rect(0, 0, 10, 10));
        CGLCurveDomain b = DomainOf(Rect(5, 5, 15, 15));
        a.SetDomainClr(std::string(c.a));
        b.SetDomainClr(std::string(c.b));
        std::vector<CGLCurveDomain> united, xored;
        ASSERT_TRUE(CGLCurveDomain::UnionCurveDomain(a, b, united));
        ASSERT_TRUE(CGLCurveDomain::XorCurveDomain(a, b, xored));
        for (const CGLCurveDomain& d : united)
            EXPECT_EQ(d.GetDomainClr(), c.merged) << c.a << " + " << c.b;
        for (const CGLCurveDomain& d : xored)
            EXPECT_EQ(d.GetDomainClr(), c.merged) << c.a << " ^ " << c.b;
    }
}

TEST(CGLCurveDomainBooleanTest, UnionPutsAnOpenCurveBackOnce) {
    const CGLCurveDomain a = DomainOf(Rect(0, 0, 10, 10), {Polyline({{1, 1}, {2, 2}, {3, 1}})});
    const CGLCurveDomain b = DomainOf(Rect(5, 5, 15, 15));
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(CGLCurveDomain::UnionCurveDomain(a, b, out));
    ASSERT_EQ(out.size(), 1u);
    std::vector<CGLCurve> inner;
    out[0].GetHoleCurve(inner);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_FALSE(inner[0].IsClosed());
}

TEST(CGLCurveDomainBooleanTest, XorOfOverlapsAndOfASquareInsideALargerOne) {
    std::vector<CGLCurveDomain> overlap;
    ASSERT_TRUE(CGLCurveDomain::XorCurveDomain(DomainOf(Rect(0, 0, 10, 10)), DomainOf(Rect(5, 5, 15, 15)), overlap));
    EXPECT_EQ(overlap.size(), 2u);
    EXPECT_NEAR(TotalArea(overlap), 150.0, 1e-3);

    std::vector<CGLCurveDomain> nested;
    ASSERT_TRUE(CGLCurveDomain::XorCurveDomain(DomainOf(Rect(0, 0, 10, 10)), DomainOf(Rect(4, 4, 6, 6)), nested));
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_TRUE(nested[0].HasHole());
    EXPECT_NEAR(nested[0].GetDemainArea(), 96.0, 1e-3);
}

TEST(CGLCurveDomainBooleanTest, XorTreatsAnOpenInnerCurveAsAHole) {
    const CGLCurveDomain a = DomainOf(Rect(0, 0, 10, 10), {Polyline({{2, 2}, {4, 2}, {4, 4}, {2, 4}})});
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(CGLCurveDomain::XorCurveDomain(a, DomainOf(Rect(20, 0, 30, 10)), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(TotalArea(out), 196.0, 1e-3);
    for (CGLCurveDomain& d : out) {
        std::vector<CGLCurve> all;
        d.GetAllCurve(all);
        for (const CGLCurve& c : all)
            EXPECT_TRUE(c.IsClosed());
    }
}

TEST(CGLCurveDomainBooleanTest, IntersectionComputesTheCommonPart) {
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(
        CGLCurveDomain::IntersectionCurveDomain(DomainOf(Rect(0, 0, 10, 10)), DomainOf(Rect(5, 5, 15, 15)), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].GetDemainArea(), 25.0, 1e-3);
    std::vector<CGLCurveDomain> none;
    EXPECT_FALSE(
        CGLCurveDomain::IntersectionCurveDomain(DomainOf(Rect(0, 0, 10, 10)), DomainOf(Rect(20, 0, 30, 10)), none));
    EXPECT_TRUE(none.empty());
}

TEST(CGLCurveDomainBooleanTest, CutAlongALine) {
    struct Case {
        const char* what;
        Position3D p1, p2;
        bool ok;
        size_t pieces;
        double area;
    } cases[] = {
        {"through", Position3D(-1, 5, 0, 1), Position3D(11, 5, 0, 1), true, 2, 100.0 - 0.02},
        {"ending inside: a slit", Position3D(-1, 5, 0, 1), Position3D(5, 5, 0, 1), true, 1, 100.0 - 0.01},
        {"wholly inside", Position3D(2, 5, 0, 1), Position3D(8, 5, 0, 1), false, 0, 0.0},
        {"one point", Position3D(5, 5, 0, 1), Position3D(5, 5, 0, 1), false, 0, 0.0},
        {"far away", Position3D(50, 5, 0, 1), Position3D(60, 5, 0, 1), false, 0, 0.0},
    };
    for (Case& c : cases) {
        CGLCurveDomain square = DomainOf(Rect(0, 0, 10, 10));
        square.SetDomainClr(std::string("4"));
        std::vector<CGLCurveDomain> out;
        EXPECT_EQ(square.CutCurveDomain(c.p1, c.p2, out), c.ok) << c.what;
        ASSERT_EQ(out.size(), c.pieces) << c.what;
        if (c.pieces == 0)
            continue;
        EXPECT_NEAR(TotalArea(out), c.area, 1e-3) << c.what;
        for (const CGLCurveDomain& d : out)
            EXPECT_EQ(d.GetDomainClr(), "4") << c.what;
        EXPECT_EQ(square.GetDemainArea(), 100.0) << c.what;
    }
}

TEST(CGLCurveDomainBooleanTest, CutPutsEveryOpenCurveIntoTheFirstPiece) {
    CGLCurveDomain square = DomainOf(Rect(0, 0, 10, 10), {Polyline({{1, 1}, {2, 2}}), Polyline({{8, 8}, {9, 9}})});
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(square.CutCurveDomain(Position3D(-1, 5, 0, 1), Position3D(11, 5, 0, 1), out));
    ASSERT_EQ(out.size(), 2u);
    std::vector<CGLCurve> first, second;
    out[0].GetHoleCurve(first);
    out[1].GetHoleCurve(second);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(second.empty());
}

TEST(CGLCurveDomainBooleanTest, Save2NewDomainNestsThreeSquaresIntoTwoDomains) {
    std::vector<CGLCurve> curves{Rect(20, 20, 80, 80), Rect(40, 40, 60, 60), Rect(0, 0, 100, 100)};
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(CGLCurveDomain::Save2NewDomain(curves, out));
    EXPECT_TRUE(curves.empty());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].HasHole());
    EXPECT_NEAR(out[0].GetDemainArea(), 10000.0 - 3600.0, 1e-3);
    EXPECT_FALSE(out[1].HasHole());
    EXPECT_NEAR(out[1].GetDemainArea(), 400.0, 1e-3);
}

TEST(CGLCurveDomainBooleanTest, Save2NewDomainOfOneOpenCurveKeepsTheList) {
    std::vector<CGLCurve> curves{Polyline({{0, 0}, {10, 0}, {10, 10}})};
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(CGLCurveDomain::Save2NewDomain(curves, out));
    EXPECT_EQ(curves.size(), 1u);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].GetOuterCurve().IsClosed());
    std::vector<CGLCurve> none;
    EXPECT_FALSE(CGLCurveDomain::Save2NewDomain(none, out));
}

TEST(CGLCurveDomainBooleanTest, Save2NewDomainOrdersEqualAreasAsGiven) {
    const CGLCurve left = Rect(0, 0, 10, 10);
    const CGLCurve right = Rect(20, 0, 30, 10);
    std::vector<CGLCurve> curves{left, right};
    std::vector<CGLCurveDomain> out;
    ASSERT_TRUE(CGLCurveDomain::Save2NewDomain(curves, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].GetDomainMinBox().getMinX(), 0.0f);
    EXPECT_FLOAT_EQ(out[1].GetDomainMinBox().getMinX(), 20.0f);
}

}  // namespace
