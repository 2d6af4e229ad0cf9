/*
 * Covers the bookkeeping of a domain: a map of curves keyed by identifier, one key that marks the
 * outer curve, and the colour, names and font beside them. Much of it concerns what happens when
 * the outer key and the map disagree, for instance after the outer curve is deleted or emptied in
 * place. Other tests pin down which properties survive clearing, renaming, transforming and
 * copying. The shared sample keeps its own copies of the curves, so tests can look up their
 * identifiers after the domain has changed.
 */
#include "model/CGLCurveDomain.h"

#include "CurveShapes.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using XY = std::vector<std::pair<float, float>>;

// Outer square of area 100, closed holes of areas 10 and 5, one open cut line.
struct HoledDomain {
    // The curves are stored first and the outer one is marked afterwards; passing false keeps the
    // others in place. The domain holds copies, so later edits to it do not reach the members
    // here.
    HoledDomain() {
        outer = Rect(0, 0, 10, 10);
        holeA = Rect(1, 1, 3, 6);
        holeB = Rect(5, 1, 6, 6);
        line = Polyline({{7, 7}, {9, 9}});
        std::map<std::string, CGLCurve> all;
        for (const CGLCurve* c : {&outer, &holeA, &holeB, &line})
            all.emplace(c->GetCurveGuid(), *c);
        domain.SetDomain(all);
        domain.SetDomainOuterCurve(outer, false);
    }
    CGLCurve outer, holeA, holeB, line;
    CGLCurveDomain domain;
};

TEST(CGLCurveDomainTest, NewDomainDefaults) {
    CGLCurveDomain d;
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_FALSE(d.HasHole());
    EXPECT_FALSE(d.HasOutWireLoop());
    // No outer curve is reported as -1, while the net area of the same empty domain is 0. The two
    // cannot be used interchangeably as a test for emptiness.
    EXPECT_EQ(d.GetArea(), -1.0);
    EXPECT_EQ(d.GetDemainArea(), 0.0);
    // The default text reads "6" but does not count as a colour that has been set.
    EXPECT_EQ(d.GetDomainClr(), "6");
    EXPECT_FALSE(d.HasSetDomainClr());
    const BoundBox box = d.GetDomainMinBox();
    EXPECT_EQ(box.getFirstPt().X(), 0.0f);
    EXPECT_EQ(box.getSecondPt().Y(), 0.0f);
    EXPECT_EQ(d.GetGravityPt().W(), 1.0f);
    // A GUID in text form has 36 characters, and the square brackets make 38.
    ASSERT_EQ(d.GetDomainGuid().size(), 38u);
    EXPECT_EQ(d.GetDomainGuid().front(), '[');
    EXPECT_EQ(d.GetDomainGuid().back(), ']');
    EXPECT_NE(CGLCurveDomain().GetDomainGuid(), d.GetDomainGuid());
}

TEST(CGLCurveDomainTest, ColourCodes) {
    struct Case {
        int value;
        std::string text;
        // Values 0 to 4 are stored as text one higher, so 2 becomes "3". The other values tried,
        // including -1, fall back to "6" and count as not set.
        bool set;
    } cases[] = {{0, "1", true}, {2, "3", true}, {4, "5", true}, {5, "6", false}, {6, "6", false}, {-1, "6", false}};
    for (const Case& c : cases) {
        CGLCurveDomain d;
        // Starting from "2" shows that a value out of range resets the colour instead of leaving
        // the earlier one.
        d.SetDomainClr(std::string("2"));
        d.SetDomainClr(static_cast<DomainClrEnum>(c.value));
        EXPECT_EQ(d.GetDomainClr(), c.text) << c.value;
        EXPECT_EQ(d.HasSetDomainClr(), c.set) << c.value;
    }
    CGLCurveDomain d;
    d.SetDomainClr(std::string("4"));
    EXPECT_EQ(d.GetDomainClr(), "4");
}

TEST(CGLCurveDomainTest, AreasSubtractOnlyClosedInnerCurves) {
    HoledDomain f;
    EXPECT_TRUE(f.domain.HasHole());
    EXPECT_TRUE(f.domain.HasOutWireLoop());
    EXPECT_DOUBLE_EQ(f.domain.GetArea(), 100.0);
    // 100 - 10 - 5; the cut line is open and subtracts nothing, although it is listed with the
    // inner curves below.
    EXPECT_DOUBLE_EQ(f.domain.GetDemainArea(), 85.0);
    std::vector<std::string> holes;
    f.domain.GetHoleCurveGuid(holes);
    EXPECT_EQ(holes.size(), 3u);  // the open line counts as inner
    const BoundBox box = f.domain.GetDomainMinBox();
    EXPECT_EQ(box.getMaxX(), 10.0);
}

TEST(CGLCurveDomainTest, SetOuterCurveWithClearKeepsOnlyThatCurve) {
    HoledDomain f;
    f.domain.SetDamainDisplayName(L"door", L"left");
    f.domain.SetDomainClr(DomainClrLeft);
    const std::string id = f.domain.GetDomainGuid();
    CGLCurve c = Rect(0, 0, 4, 4);
    EXPECT_TRUE(f.domain.SetDomainOuterCurve(c, true));
    std::vector<std::string> all;
    f.domain.GetAllCurveGuid(all);
    EXPECT_EQ(all, std::vector<std::string>{c.GetCurveGuid()});
    EXPECT_EQ(f.domain.GetOuterCurveGuid(), c.GetCurveGuid());
    std::wstring n1, n2;
    f.domain.GetDamainDisplayName(n1, n2);
    EXPECT_TRUE(n1.empty() && n2.empty());
    EXPECT_FALSE(f.domain.HasSetDomainClr());
    // Clearing resets names and colour along with the curves, but the domain remains the same
    // object under the same identifier.
    EXPECT_EQ(f.domain.GetDomainGuid(), id);
}

TEST(CGLCurveDomainTest, DeletingTheOuterCurveRepairsFromTheLargestArea) {
    HoledDomain f;
    const std::string outerId = f.outer.GetCurveGuid();
    // This call refuses the outer curve and leaves it in place; DelGLCurve below is the one that
    // can remove it.
    EXPECT_FALSE(f.domain.RemoveInnerCurve(outerId));
    EXPECT_FALSE(f.domain.RemoveInnerCurve("[none]"));
    EXPECT_EQ(f.domain.GetOuterCurveGuid(), outerId);
    EXPECT_TRUE(f.domain.DelGLCurve(outerId));
    EXPECT_FALSE(f.domain.DelGLCurve(outerId));
    CGLCurve& repaired = f.domain.GetOuterCurve();
    // Of the remaining curves the first hole has the largest area, 10 against 5, so it takes over
    // as the outline and the outer key follows it.
    EXPECT_EQ(repaired.GetCurveGuid(), f.holeA.GetCurveGuid());
    EXPECT_EQ(f.domain.GetOuterCurveGuid(), f.holeA.GetCurveGuid());
    EXPECT_DOUBLE_EQ(f.domain.GetArea(), 10.0);
    // The second hole is still subtracted from the new outline, 10 - 5, although it lies beside
    // it. Membership of the domain decides, not position.
    EXPECT_DOUBLE_EQ(f.domain.GetDemainArea(), 5.0);
    EXPECT_TRUE(f.domain.RemoveInnerCurve(f.line.GetCurveGuid()));
}

TEST(CGLCurveDomainTest, EmptiedOuterCurveAmongOpenCurvesGivesTheEmptyCurve) {
    CGLCurveDomain d;
    CGLCurve outer = Rect(0, 0, 10, 10);
    CGLCurve line = Polyline({{0, 0}, {5, 5}});
    d.SetDomain({{outer.GetCurveGuid(), outer}, {line.GetCurveGuid(), line}});
    d.SetDomainOuterCurve(outer, false);
    CGLCurve* inPlace = nullptr;
    d.GetOuterCurve(inPlace);
    ASSERT_NE(inPlace, nullptr);
    inPlace->GetGeomCurve().ClearData();  // emptied in place; the key stays
    ASSERT_EQ(d.GetOuterCurveGuid(), outer.GetCurveGuid());

    CGLCurve& empty = d.GetOuterCurve();
    EXPECT_TRUE(empty.IsEmpty());
    // The outer key still names the emptied curve, yet the list below no longer contains it. The
    // open line is not promoted, since it cannot serve as an outline.
    EXPECT_EQ(d.GetOuterCurveGuid(), outer.GetCurveGuid());
    std::vector<std::string> left;
    d.GetAllCurveGuid(left);
    EXPECT_EQ(left, std::vector<std::string>{line.GetCurveGuid()});
    EXPECT_EQ(d.GetArea(), -1.0);

    // A caller that writes to the empty curve does not change what others are handed.
    empty.SetGeomCurve(Rect(0, 0, 1, 1).GetGeomCurve());
    CGLCurveDomain fresh;
    EXPECT_TRUE(fresh.GetOuterCurve().IsEmpty());
    // The write above went to a curve the domain does not store, so it must not show up in the
    // next answer, neither here nor in another domain.
    EXPECT_TRUE(d.GetOuterCurve().IsEmpty());
    bool otherThreadSawEmpty = false;
    // Joining before the check ensures that the flag has been written by the time it is read.
    std::thread([&] { otherThreadSawEmpty = CGLCurveDomain().GetOuterCurve().IsEmpty(); }).join();
    EXPECT_TRUE(otherThreadSawEmpty);
}

TEST(CGLCurveDomainTest, OuterCurveQueriesWithoutRepair) {
    HoledDomain f;
    CGLCurve copy;
    f.domain.GetOuterCurve(copy);
    EXPECT_EQ(copy.GetCurveGuid(), f.outer.GetCurveGuid());
    const CGLCurveDomain& constDomain = f.domain;
    EXPECT_EQ(constDomain.GetOuterCurve().GetCurveGuid(), f.outer.GetCurveGuid());
    CGLCurve* pointer = nullptr;
    f.domain.GetOuterCurve(pointer);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->GetCurveGuid(), f.outer.GetCurveGuid());

    CGLCurveDomain empty;
    // Starting from a valid pointer makes the reset to null visible.
    CGLCurve* untouched = pointer;
    empty.GetOuterCurve(untouched);
    EXPECT_EQ(untouched, nullptr);
    CGLCurve kept = Rect(0, 0, 1, 1);
    const std::string keptId = kept.GetCurveGuid();
    empty.GetOuterCurve(kept);
    // The copying form behaves differently from the pointer form: without an outer curve it leaves
    // its argument as it was.
    EXPECT_EQ(kept.GetCurveGuid(), keptId);
    EXPECT_NE(empty.GetGLCurve("[missing]").GetCurveGuid(), keptId);
    // A missing key yields an empty curve, so callers have to check IsEmpty and not expect an
    // error.
    EXPECT_TRUE(empty.GetGLCurve("[missing]").IsEmpty());
}

TEST(CGLCurveDomainTest, DeletingTheLastCurveClearsTheDomain) {
    CGLCurveDomain d;
    CGLCurve c = Rect(0, 0, 2, 2);
    d.SetDomainOuterCurve(c, true);
    d.SetDamainDisplayName(L"a", L"b");
    EXPECT_FALSE(d.DelGLCurve(""));
    EXPECT_TRUE(d.DelGLCurve(c.GetCurveGuid()));
    EXPECT_TRUE(d.IsEmpty());
    // Removing the last curve also blanks the identifier of the domain, unlike replacing the outer
    // curve with the clear flag, which keeps it.
    EXPECT_TRUE(d.GetDomainGuid().empty());
    EXPECT_TRUE(d.GetOuterCurveGuid().empty());
    EXPECT_FALSE(d.DelGLCurve(c.GetCurveGuid()));
}

TEST(CGLCurveDomainTest, TransformsMoveCurvesButNotTheMeshCentre) {
    HoledDomain f;
    f.domain.Translate(Vector3D(5, 0, 0, 0));
    EXPECT_EQ(f.domain.GetDomainMinBox().getMinX(), 5.0);
    EXPECT_EQ(f.domain.GetGLCurve(f.line.GetCurveGuid()).GetGeomCurve().GetStartPt().X(), 12.0f);
    // The centre belongs to the mesh, which has not been built here, so it stays at its default
    // while the curves move by 5.
    EXPECT_EQ(f.domain.GetGravityPt().X(), 0.0f);
    EXPECT_DOUBLE_EQ(f.domain.GetDemainArea(), 85.0);
    f.domain.Scale(Position3D(2, 2, 1, 1));
    // Doubling both x and y multiplies the area by four.
    EXPECT_DOUBLE_EQ(f.domain.GetArea(), 400.0);
    f.domain.Mirror(Position3D(0, 0, 0, 1), Position3D(0, 1, 0, 1));
    // After the shift and the scaling the box runs from 10 to 30 in x. Mirroring in the y axis
    // turns that into -30 to -10, so the old minimum becomes the new maximum.
    EXPECT_EQ(f.domain.GetDomainMinBox().getMaxX(), -10.0);
}

TEST(CGLCurveDomainTest, RenameGivesFreshIdentifiersAndKeepsRoles) {
    HoledDomain f;
    f.domain.SetDamainDisplayName(L"hood", L"front");
    f.domain.SetDomainClr(DomainClrTop);
    const std::string oldDomain = f.domain.GetDomainGuid();
    std::vector<std::string> before;
    f.domain.GetAllCurveGuid(before);

    f.domain.RenameDomainGuid();

    EXPECT_NE(f.domain.GetDomainGuid(), oldDomain);
    EXPECT_EQ(f.domain.GetDomainGuid().size(), 38u);
    std::vector<CGLCurve*> after;
    f.domain.GetAllCurve(after);
    ASSERT_EQ(after.size(), before.size());
    // No curve may keep an old key, or a renamed copy could be confused with its source.
    for (const CGLCurve* c : after)
        EXPECT_EQ(std::find(before.begin(), before.end(), c->GetCurveGuid()), before.end());
    EXPECT_NE(f.domain.GetOuterCurveGuid(), f.outer.GetCurveGuid());
    // The outer role has to follow the curve to its new key; if the old key were kept, the lookup
    // would find nothing.
    EXPECT_DOUBLE_EQ(f.domain.GetOuterCurve().GetArea(), 100.0);
    EXPECT_DOUBLE_EQ(f.domain.GetDemainArea(), 85.0);
    std::wstring n1, n2;
    f.domain.GetDamainDisplayName(n1, n2);
    EXPECT_EQ(n1, L"hood");
    EXPECT_EQ(n2, L"front");
    EXPECT_EQ(f.domain.GetDomainClr(), "5");
    EXPECT_TRUE(f.domain.GetMeshVertices().empty());
}

TEST(CGLCurveDomainTest, WaitOperationCurvesAreThoseWithSegmentRecords) {
    HoledDomain f;
    std::vector<CGLCurve*> all;
    f.domain.GetHoleCurve(all);
    ASSERT_EQ(all.size(), 3u);
    GLCurveSegData record;
    record.SetSegPoints({0, 0, 0, 1, 1, 0});
    // The record is added through a pointer to the curve inside the domain, which is why the
    // queries on the domain below can find it.
    all[1]->GetEditData().GetSegDatas().push_back(record);
    std::vector<std::string> ids;
    f.domain.GetWaitOperationCurveGuid(ids);
    // Having a segment record is what makes a curve wait for an operation; the other three have
    // none and are left out.
    EXPECT_EQ(ids, std::vector<std::string>{all[1]->GetCurveGuid()});
    std::vector<CGLCurve> copies;
    f.domain.GetWaitOperationCurve(copies);
    ASSERT_EQ(copies.size(), 1u);
    std::vector<std::pair<BoundBox, CGLCurve*>> boxes;
    f.domain.GetAllCurve(boxes);
    // This form includes the outer curve, hence 4 and not 3.
    EXPECT_EQ(boxes.size(), 4u);
}

TEST(CGLCurveDomainTest, CopiesNeverTakeTheNameFont) {
    HoledDomain f;
    f.domain.GetNameFont().SetFont(20.0f, 400.0f);
    ASSERT_NE(f.domain.GetNameFont().font, nullptr);
    const HFONT held = f.domain.GetNameFont().font;
    {
        CGLCurveDomain copy(f.domain);
        // A font handle has a single owner. If the copy shared it, both objects would be
        // responsible for releasing the same handle.
        EXPECT_EQ(copy.GetNameFont().font, nullptr);
        EXPECT_DOUBLE_EQ(copy.GetDemainArea(), 85.0);
        EXPECT_EQ(copy.GetDomainGuid(), f.domain.GetDomainGuid());
    }
    CGLCurveDomain target;
    target.GetNameFont().SetFont(12.0f, 400.0f);
    const HFONT targetFont = target.GetNameFont().font;
    target = f.domain;
    // Assignment takes over the curves but keeps the font the target already had, so that handle
    // is neither lost nor replaced by the one of the source.
    EXPECT_EQ(target.GetNameFont().font, targetFont);
    EXPECT_EQ(f.domain.GetNameFont().font, held);
    CGLCurveDomain& alias = target;
    // Assigning an object to itself must not clear the curves before reading them; the area of 85
    // shows they are still there.
    target = alias;
    EXPECT_DOUBLE_EQ(target.GetDemainArea(), 85.0);
}

}  // namespace
