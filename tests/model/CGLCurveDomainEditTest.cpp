/*
 * Exercises the operations that change the curves of a domain: filling part of a hole, offsetting,
 * sorting out crossing or stray curves, and deleting selected points or segments. Results are
 * judged by curve count, area and identifiers, because an edit may rebuild a curve under a new
 * key. The point tests need a fixed order: start editing on a curve inside the domain, select
 * points with a drag in pixels, then run the delete on the domain.
 */
#include "model/CGLCurveDomain.h"

#include "CurveShapes.h"
#include "tests/drawframe/FrameFixture.h"

#include <gtest/gtest.h>

namespace {

// The outer curve is counted too, so an untouched ring gives 2.
size_t CurveCount(const CGLCurveDomain& domain) {
    std::vector<std::string> ids;
    domain.GetAllCurveGuid(ids);
    return ids.size();
}

TEST(CGLCurveDomainEditTest, ClosedCurveAcrossAHoleFillsThatPart) {
    CGLCurveDomain domain = RingDomain();
    domain.SetDamainDisplayName(L"door", L"left");
    domain.SetDomainClr(std::string("3"));
    const std::string id = domain.GetDomainGuid();
    // The patch has area 200, and its right half, x from 40 to 50, lies over the hole. The hole
    // therefore shrinks from 400 to 300 and the filled area grows to 9700. The patch is merged,
    // not stored, so the count stays at 2.
    CGLCurve patch = Rect(30, 45, 50, 55);
    ASSERT_TRUE(domain.FillDomainInner(patch));
    EXPECT_EQ(CurveCount(domain), 2u);
    EXPECT_NEAR(domain.GetDemainArea(), 10000.0 - (400.0 - 100.0), 1e-2);
    EXPECT_EQ(domain.GetDomainGuid(), id);
    EXPECT_EQ(domain.GetDomainClr(), "3");
    // The fill itself has to leave a mesh behind, as the test never asks for one.
    EXPECT_FALSE(domain.GetTriIndices().empty());
    std::wstring name, second;
    domain.GetDamainDisplayName(name, second);
    // The identifier and colour survive the fill, but the display name does not; a caller that
    // needs the name must set it again.
    EXPECT_TRUE(name.empty());
}

TEST(CGLCurveDomainEditTest, FillRefusesCurvesThatDoNotMeetAHoleOrLieApart) {
    struct Case {
        const char* what;
        CGLCurve curve;
    } cases[] = {
        {"covers the hole", Rect(30, 30, 70, 70)},
        {"inside the hole", Rect(45, 45, 55, 55)},
        {"across the outline", Rect(90, 90, 110, 110)},
        {"far away", Rect(300, 300, 310, 310)},
    };
    for (Case& c : cases) {
        CGLCurveDomain domain = RingDomain();
        std::vector<std::string> before;
        domain.GetAllCurveGuid(before);
        EXPECT_FALSE(domain.FillDomainInner(c.curve)) << c.what;
        std::vector<std::string> after;
        domain.GetAllCurveGuid(after);
        // Comparing identifiers is stricter than comparing counts: a successful fill can keep the
        // count at 2 and still replace the outline under a new key.
        EXPECT_EQ(after, before) << c.what;
    }
}

TEST(CGLCurveDomainEditTest, FillKeepsTheOutlineForACurveApartAndAddsAnOpenCurve) {
    CGLCurveDomain domain = RingDomain();
    const std::string outerId = domain.GetOuterCurveGuid();
    CGLCurve apart = Rect(10, 10, 20, 20);
    ASSERT_TRUE(domain.FillDomainInner(apart));
    EXPECT_EQ(CurveCount(domain), 2u);
    EXPECT_NEAR(domain.GetDemainArea(), 9600.0, 1e-2);
    // The square lies in material that is already filled, so count and area stay the same, yet the
    // outline is rebuilt with a new identifier. An outer key held from before a fill must not be
    // reused.
    EXPECT_NE(domain.GetOuterCurveGuid(), outerId);

    CGLCurve mark = Polyline({{10, 10}, {20, 20}});
    // An open curve has no area to merge, so it is stored as a further entry and the count rises
    // from 2 to 3.
    ASSERT_TRUE(domain.FillDomainInner(mark));
    EXPECT_EQ(CurveCount(domain), 3u);
}

TEST(CGLCurveDomainEditTest, OffsetOfInnerCurvesNeedsAnInnerCurve) {
    CGLCurveDomain single;
    single.SetDomainOuterCurve(Rect(0, 0, 10, 10), true);
    single.OffsetCurveOperation(2.5, true, true, true);
    // With no inner curve to work on, this combination of flags leaves the square at 100.
    EXPECT_NEAR(single.GetOuterCurve().GetArea(), 100.0, 1e-3);

    single.OffsetCurveOperation(2.5, false, true, false);
    const double area = single.GetOuterCurve().GetArea();
    // Either direction of offset is accepted. Moving each side by 2.5 turns a width of 10 into 5
    // or 15, which gives an area of 25 or 225.
    EXPECT_TRUE(std::abs(area - 25.0) < 1e-2 || std::abs(area - 15.0 * 15.0) < 1e-2) << area;
    EXPECT_GT(std::abs(area - 100.0), 1.0);
}

TEST(CGLCurveDomainEditTest, HasJointCurveReportsCrossingCurvesAndChangesNothing) {
    CGLCurveDomain domain;
    domain.SetDomainOuterCurve(Rect(0, 0, 100, 100), true);
    CGLCurve touching = Rect(-10, 40, 20, 60);  // crosses the outline
    domain.AddDomainInnerCurve(touching, false);
    std::vector<CGLCurveDomain> split;
    std::vector<std::vector<Position3D>> joints;
    EXPECT_TRUE(domain.HasJointCurve(split, joints));
    // This counts lists, not points. The two outlines meet at (0, 40) and (0, 60).
    EXPECT_EQ(joints.size(), 2u);
    // While crossings are reported nothing is moved out, so both curves are still in the domain
    // afterwards.
    EXPECT_TRUE(split.empty());
    EXPECT_EQ(CurveCount(domain), 2u);
}

TEST(CGLCurveDomainEditTest, HasJointCurveMovesNestedAndStrayCurvesOut) {
    CGLCurveDomain domain = RingDomain();
    CGLCurve island = Rect(45, 45, 55, 55);  // inside the hole
    CGLCurve stray = Rect(200, 200, 210, 210);
    domain.AddDomainInnerCurve(island, false);
    domain.AddDomainInnerCurve(stray, false);
    std::vector<CGLCurveDomain> split;
    std::vector<std::vector<Position3D>> joints;
    EXPECT_FALSE(domain.HasJointCurve(split, joints));
    EXPECT_TRUE(joints.empty());
    // The island and the stray curve each become a domain of their own, and the ring is left with
    // its outline and hole.
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(CurveCount(domain), 2u);
    EXPECT_NEAR(domain.GetDemainArea(), 9600.0, 1e-3);
    double areas = 0.0;
    for (CGLCurveDomain& d : split)
        areas += d.GetDemainArea();
    // Two squares of 10 by 10.
    EXPECT_NEAR(areas, 200.0, 1e-3);
}

// One pixel is 2.5 units, origin at pixel (200, 200), y down.
class DomainPointEditTest : public FrameFixture {
protected:
    static CPoint Pixel(float x, float y) { return CPoint(LONG(200 + x / 2.5f), LONG(200 - y / 2.5f)); }

    // Selects every point of the curve with a drag around it.
    void SelectAll(CGLCurve& curve) {
        const BoundBox& box = curve.GetGLCurveMinBox();
        curve.InitEditCurve();
        // The margin of 5 units is two pixels on each side, which keeps points on the edge of the
        // box inside the dragged rectangle.
        ASSERT_TRUE(curve.DragSelectCurvePt(Pixel(float(box.getMinX()) - 5, float(box.getMinY()) - 5),
                                            Pixel(float(box.getMaxX()) + 5, float(box.getMaxY()) + 5), frame.get(),
                                            false));
    }
};

TEST_F(DomainPointEditTest, DeletingEveryPointOfAHoleRemovesIt) {
    CGLCurveDomain domain = RingDomain();
    std::vector<CGLCurve*> holes;
    // The pointers lead to the curves held by the domain. A selection made through them is
    // therefore seen by the delete that runs on the domain afterwards.
    domain.GetHoleCurve(holes);
    SelectAll(*holes[0]);
    EXPECT_EQ(domain.DeleteCurvePtOperation(), 1);
    EXPECT_EQ(CurveCount(domain), 1u);
    EXPECT_FALSE(domain.GetOuterCurve().IsEmpty());
}

TEST_F(DomainPointEditTest, EmptyingTheOuterCurveIsRefusedBeforeAnyCurveChanges) {
    // Keys sort by identifier; make the hole come first so that a walk that edits as it
    // goes would delete the hole before it reaches the outer curve.
    CGLCurve outer = Rect(0, 0, 100, 100);
    CGLCurve hole = Rect(40, 40, 60, 60);
    while (hole.GetCurveGuid() > outer.GetCurveGuid())
        hole.RenameCurveGuid();
    CGLCurveDomain domain;
    domain.SetDomainOuterCurve(outer, true);
    domain.AddDomainInnerCurve(hole, false);
    std::vector<CGLCurve*> all;
    domain.GetAllCurve(all);
    for (CGLCurve* curve : all)
        SelectAll(*curve);

    // Refusal is reported as -1, apart from the 1 that a completed delete returns. Both curves
    // must still hold their points, not merely their keys.
    EXPECT_EQ(domain.DeleteCurvePtOperation(), -1);
    EXPECT_EQ(CurveCount(domain), 2u);
    EXPECT_FALSE(domain.GetGLCurve(hole.GetCurveGuid()).IsEmpty());
    EXPECT_FALSE(domain.GetOuterCurve().IsEmpty());
}

TEST_F(DomainPointEditTest, DeletingTheWholeOuterCurveBySegmentsDissolvesTheDomain) {
    CGLCurveDomain domain = RingDomain();
    CGLCurve* outer = nullptr;
    domain.GetOuterCurve(outer);
    ASSERT_NE(outer, nullptr);
    outer->InitEditCurve();
    // Select the stretch of the bottom edge only.
    ASSERT_TRUE(outer->DragSelectCurvePt(Pixel(-5, -5), Pixel(105, 5), frame.get(), false));
    std::vector<CGLCurve> pieces;
    // Losing the bottom edge opens the outline, and a domain cannot go on without a closed one
    // here. It empties itself and hands the rest of the outline and the hole back as loose curves.
    EXPECT_EQ(domain.DeleteCurveSegOperation(pieces), 1);
    EXPECT_TRUE(domain.IsEmpty());
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_TRUE(pieces.back().IsClosed());  // the hole, whole
}

}  // namespace
