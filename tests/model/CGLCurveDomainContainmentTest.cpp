/*
 * Checks how a domain made of an outline and a hole answers questions of containment, overlap,
 * snapping and picking. The model tests place rectangles or open lines at known positions against
 * a ring and compare the integer or boolean answers. The fixture tests turn model coordinates into
 * window pixels first and then ask for a click or drag hit, so their results also depend on the
 * frame's view transform.
 */
#include "model/CGLCurveDomain.h"

#include "CurveShapes.h"
#include "tests/drawframe/FrameFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CGLCurveDomainContainmentTest, ClassificationQueriesOverTheRing) {
    // The numbers are the expected results of IsInDomain with true, IsInDomain with false,
    // IsInDomain1 and IsJointWithDomainInner, in that order. They are integers because the answers
    // go beyond yes and no: -1 occurs for curves across the outline, and IsInDomain1 gives 2 for a
    // curve inside the hole. The strict flag matters for a curve that crosses or contains the
    // hole, which scores 0 with true and 1 with false.
    struct Case {
        const char* what;
        CGLCurve curve;
        int strictIn, looseIn, in1, joint;
    } cases[] = {
        {"apart from the hole", Rect(10, 10, 20, 20), 1, 1, 1, 1},
        {"inside the hole", Rect(45, 45, 55, 55), 0, 0, 2, 0},
        {"crossing the hole", Rect(30, 30, 50, 50), 0, 1, 1, 1},
        {"containing the hole", Rect(30, 30, 70, 70), 0, 1, 1, 0},
        {"closed across the outline", Rect(90, 90, 110, 110), -1, -1, -1, -1},
        {"open line across the outline", Polyline({{10, -10}, {10, 10}}), 1, 1, -1, -1},
        {"outside", Rect(200, 200, 210, 210), 0, 0, 0, 0},
    };
    for (Case& c : cases) {
        CGLCurveDomain domain = RingDomain();
        EXPECT_EQ(domain.IsInDomain(c.curve, true), c.strictIn) << c.what;
        EXPECT_EQ(domain.IsInDomain(c.curve, false), c.looseIn) << c.what;
        EXPECT_EQ(domain.IsInDomain1(c.curve, false), c.in1) << c.what;
        EXPECT_EQ(domain.IsJointWithDomainInner(c.curve), c.joint) << c.what;
    }
}

TEST(CGLCurveDomainContainmentTest, WithoutOuterCurveEveryQueryAnswersZero) {
    CGLCurveDomain domain;
    std::map<std::string, CGLCurve> curves;
    CGLCurve square = Rect(0, 0, 100, 100);
    curves.emplace(square.GetCurveGuid(), square);
    // The square is stored but never named as the outer curve. Although it surrounds the inner
    // rectangle, the queries therefore have no outline to test against and answer 0.
    domain.SetDomain(curves);
    CGLCurve inner = Rect(10, 10, 20, 20);
    EXPECT_EQ(domain.IsInDomain(inner, false), 0);
    EXPECT_EQ(domain.IsInDomain1(inner, false), 0);
    EXPECT_EQ(domain.IsJointWithDomainInner(inner), 0);
}

TEST(CGLCurveDomainContainmentTest, CheckedInsertionRefusesAHoleAndKeepsAPresentKey) {
    CGLCurveDomain domain = RingDomain();
    CGLCurve inHole = Rect(45, 45, 55, 55);
    EXPECT_FALSE(domain.AddDomainInnerCurve(inHole, true));
    CGLCurve fill = Rect(10, 10, 20, 20);
    EXPECT_TRUE(domain.AddDomainInnerCurve(fill, true));
    // The copy keeps the identifier of fill, so inserting it meets a key that is already present.
    // Its left edge would be at 15 after the shift; reading 10 below proves that the stored curve
    // was kept although the call returned true.
    CGLCurve moved = fill;
    moved.Translate(Vector3D(5, 0, 0, 0));
    EXPECT_TRUE(domain.AddDomainInnerCurve(moved, false));
    EXPECT_FLOAT_EQ(domain.GetGLCurve(fill.GetCurveGuid()).GetGLCurveMinBox().getMinX(), 10.0f);
    std::vector<CGLCurve> all;
    domain.GetAllCurve(all);
    // Outline, hole and fill make three: the refused curve and the repeated key added nothing.
    EXPECT_EQ(all.size(), 3u);
}

TEST(CGLCurveDomainContainmentTest, DomainsOverlapByTheLargerBoxsContainment) {
    CGLCurveDomain ring = RingDomain();
    CGLCurveDomain inHole;
    inHole.SetDomainOuterCurve(Rect(45, 45, 55, 55), true);
    CGLCurveDomain crossing;
    crossing.SetDomainOuterCurve(Rect(90, 90, 120, 120), true);
    CGLCurveDomain far;
    far.SetDomainOuterCurve(Rect(300, 300, 310, 310), true);
    CGLCurveDomain fill;
    fill.SetDomainOuterCurve(Rect(10, 10, 20, 20), true);
    // The hole and crossing cases are asked from both sides, since the answer must not depend on
    // which domain receives the call.
    EXPECT_FALSE(ring.IsIntersectWithDomain(inHole));
    EXPECT_FALSE(inHole.IsIntersectWithDomain(ring));
    EXPECT_TRUE(ring.IsIntersectWithDomain(crossing));
    EXPECT_TRUE(crossing.IsIntersectWithDomain(ring));
    EXPECT_TRUE(fill.IsIntersectWithDomain(ring));
    EXPECT_FALSE(ring.IsIntersectWithDomain(far));
}

TEST(CGLCurveDomainContainmentTest, SnapPointsOfOpenCurvesOnly) {
    CGLCurveDomain domain = RingDomain();
    std::vector<Position3D> points;
    domain.GetOpenCurveSnapPt(points);
    EXPECT_TRUE(points.empty());
    // Of the three vertices, just the two ends come back; the corner at (20, 30) is not a snap
    // point.
    CGLCurve cut = Polyline({{10, 10}, {20, 30}, {30, 10}});
    domain.AddDomainInnerCurve(cut, false);
    domain.GetOpenCurveSnapPt(points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].isEqual(Position3D(10, 10, 0, 1)));
    EXPECT_TRUE(points[1].isEqual(Position3D(30, 10, 0, 1)));
}

// One pixel is 2.5 units, origin at pixel (200, 200), y down.
class DomainHitTest : public FrameFixture {
protected:
    // For example, (20, 20) becomes pixel (208, 192): 20 / 2.5 is 8, added to x and subtracted
    // from y.
    static CPoint Pixel(float x, float y) { return CPoint(LONG(200 + x / 2.5f), LONG(200 - y / 2.5f)); }
};

TEST_F(DomainHitTest, ClickPicksTheFillButNotTheHole) {
    CGLCurveDomain domain = RingDomain();
    EXPECT_TRUE(domain.IsClickSelectDomain(Pixel(20, 20), frame.get()));
    EXPECT_FALSE(domain.IsClickSelectDomain(Pixel(50, 50), frame.get()));
    EXPECT_FALSE(domain.IsClickSelectDomain(Pixel(150, 150), frame.get()));
    // The same pixel hit the fill above, so the refusal here comes from the null frame alone.
    EXPECT_FALSE(domain.IsClickSelectDomain(Pixel(20, 20), nullptr));
}

TEST_F(DomainHitTest, ClickNearAnOpenOutlineWithinTenPixels) {
    CGLCurveDomain domain;
    // The line lies on pixel row 200. A click on row 208 is 8 pixels away and hits, while one on
    // row 215 is 15 away and misses.
    domain.SetDomainOuterCurve(Polyline({{-100, 0}, {100, 0}}), true);
    EXPECT_TRUE(domain.IsClickSelectDomain(CPoint(200, 208), frame.get()));
    EXPECT_FALSE(domain.IsClickSelectDomain(CPoint(200, 215), frame.get()));
}

TEST_F(DomainHitTest, DragInsideAHoleDoesNotPick) {
    CGLCurveDomain domain = RingDomain();
    EXPECT_TRUE(domain.IsDragSelectDomain(Pixel(-10, -10), Pixel(10, 10), frame.get()));
    // This drag runs from pixel (218, 182) to (222, 178) and stays within the hole, whereas the
    // one before it surrounds the outline's corner at (0, 0).
    EXPECT_FALSE(domain.IsDragSelectDomain(Pixel(45, 45), Pixel(55, 55), frame.get()));
    EXPECT_FALSE(domain.IsDragSelectDomain(Pixel(-10, -10), Pixel(10, 10), nullptr));
}

}  // namespace
