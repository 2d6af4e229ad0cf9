/*
 * Checks a piece first as a container of domains and curves, then as something the mouse picks and
 * the frame draws. The container tests build pieces from simple outlines and look at identity,
 * adding, deleting, renaming, area and the mesh record, without a window. The mouse and display
 * tests run on a frame fixture, turning world positions into click pixels or reading the drawn
 * colour back from one pixel. Order matters in both: the piece remembers its click step, status
 * and selection from one call to the next.
 */
#include "model/CGLCurveGroup.h"

#include "CurveShapes.h"
#include "tests/drawframe/FrameFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CGLCurveGroupTest, NewPieceIsEmptyAndInOrder) {
    const CGLCurveGroup piece;
    // A GUID in braces has 38 characters: 32 hex digits, 4 hyphens and 2 braces. A new piece has
    // its identity before it holds any domain.
    EXPECT_EQ(piece.GetGroupGuid().size(), 38u);
    EXPECT_TRUE(piece.isEmpty());
    EXPECT_TRUE(piece.GetGroupMinBox().isEmpty());
    EXPECT_EQ(piece.GetGroupStatic(), GroupStaticNormal);
    EXPECT_FALSE(piece.IsSelected());
    EXPECT_FALSE(piece.IsModifyGroup());
    EXPECT_EQ(piece.GetGroupColour(), 0x0080FFFFu);
    EXPECT_FALSE(piece.IsCarTypeCurve());
}

TEST(CGLCurveGroupTest, CarTypePiecesBeginWithAHash) {
    struct Case {
        // Only the first character decides, so "#" alone is enough, a hash after a brace is not,
        // and an empty id must be handled too.
        const char* id;
        bool carType;
    } cases[] = {{"#{0A}F", true}, {"#", true}, {"", false}, {"{#}", false}};
    for (const Case& c : cases) {
        CGLCurveGroup piece;
        piece.SetGroupGuid(c.id);
        EXPECT_EQ(piece.IsCarTypeCurve(), c.carType) << c.id;
    }
}

TEST(CGLCurveGroupTest, CopiesCarryEveryFieldAndModifyMarkIsSingle) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(0, 0, 10, 10)));
    piece.SetSelected(true);
    piece.SetGroupStatic(GroupStaticConflict);
    piece.SetModifyGroup(true);
    // Marked twice on purpose: the single clear at the end must be enough, so the mark is a flag
    // and not a count.
    piece.SetModifyGroup(true);
    const CGLCurveGroup copy(piece);
    EXPECT_EQ(copy.GetGroupGuid(), piece.GetGroupGuid());
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_EQ(copy.GetGroupStatic(), GroupStaticConflict);
    EXPECT_TRUE(copy.IsModifyGroup());
    EXPECT_EQ(copy.DomainCount(), 1u);
    CGLCurveGroup assigned;
    assigned = piece;
    // Self-assignment must leave the identity intact.
    assigned = assigned;
    EXPECT_EQ(assigned.GetGroupGuid(), piece.GetGroupGuid());
    piece.SetModifyGroup(false);
    EXPECT_FALSE(piece.IsModifyGroup());
}

TEST(CGLCurveGroupTest, AddingTheSameDomainTwiceKeepsOneWithItsMesh) {
    CGLCurveGroup piece;
    const CGLCurveDomain domain = DomainOf(Rect(0, 0, 10, 10));
    EXPECT_TRUE(piece.AddDomain2Group(domain));
    EXPECT_FALSE(piece.AddDomain2Group(domain));
    EXPECT_EQ(piece.DomainCount(), 1u);
    std::vector<CGLCurveDomain*> domains;
    piece.GetAllDomain(domains);
    // No mesh step is called here, so the triangles must be there once the domain is in the piece.
    EXPECT_FALSE(domains[0]->GetTriIndices().empty());
}

TEST(CGLCurveGroupTest, RenamingGivesNewIdentitiesAndKeepsTheShape) {
    CGLCurveGroup piece;
    // The hole makes three curves in two domains: two outer curves and one inner.
    piece.AddDomain2Group(DomainOf(Rect(0, 0, 10, 10), {Rect(2, 2, 4, 4)}));
    piece.AddDomain2Group(DomainOf(Rect(20, 0, 30, 10)));
    std::vector<std::string> domainsBefore, curvesBefore;
    piece.GetAllDomainGuid(domainsBefore);
    piece.GetAllCurveGuid(curvesBefore);
    const std::string before = piece.GetGroupGuid();
    const BoundBox box = piece.GetGroupMinBox();

    piece.RenameGroupGuid();
    std::vector<std::string> domainsAfter, curvesAfter;
    piece.GetAllDomainGuid(domainsAfter);
    piece.GetAllCurveGuid(curvesAfter);
    EXPECT_NE(piece.GetGroupGuid(), before);
    ASSERT_EQ(domainsAfter.size(), 2u);
    ASSERT_EQ(curvesAfter.size(), 3u);
    // Old domain and curve ids go into one set, so a new id may not reuse an old one of either
    // kind.
    std::set<std::string> old(domainsBefore.begin(), domainsBefore.end());
    old.insert(curvesBefore.begin(), curvesBefore.end());
    for (const std::string& id : domainsAfter)
        EXPECT_EQ(old.count(id), 0u);
    for (const std::string& id : curvesAfter)
        EXPECT_EQ(old.count(id), 0u);
    EXPECT_FLOAT_EQ(piece.GetGroupMinBox().getMaxX(), float(box.getMaxX()));
    std::vector<std::pair<std::string, double>> areas;
    ASSERT_TRUE(piece.GetAllDomainArea(areas));
    // The areas are those of the outer curves, 100 + 100; the 2 x 2 hole is not taken off. Summing
    // them avoids relying on the order of the domains.
    EXPECT_NEAR(areas[0].second + areas[1].second, 200.0, 1e-3);
}

TEST(CGLCurveGroupTest, DeletingTheOnlyCurveOfADomainRemovesTheDomain) {
    CGLCurveGroup piece;
    const CGLCurveDomain single = DomainOf(Rect(0, 0, 10, 10));
    const CGLCurveDomain ring = DomainOf(Rect(20, 0, 30, 10), {Rect(22, 2, 24, 4)});
    piece.AddDomain2Group(single);
    piece.AddDomain2Group(ring);
    // With its outer curve gone this domain has no curve left, so it leaves the piece. Deleting
    // the ring's hole below keeps the ring.
    EXPECT_TRUE(piece.delGLCurve(single.GetOuterCurveGuid()));
    EXPECT_EQ(piece.DomainCount(), 1u);
    EXPECT_FALSE(piece.isDomainInGroup(single.GetDomainGuid()));
    std::vector<CGLCurve> holes;
    // The hole's id is read from the local ring, which works because a domain keeps its ids when
    // added to a piece.
    ring.GetHoleCurve(holes);
    EXPECT_TRUE(piece.delGLCurve(holes[0].GetCurveGuid()));
    EXPECT_EQ(piece.DomainCount(), 1u);
    EXPECT_FALSE(piece.delGLCurve("{none}"));
    EXPECT_TRUE(piece.getGLCurve("{none}").IsEmpty());
}

TEST(CGLCurveGroupTest, InnerCurvesGoToTheDomainThatHoldsThem) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(0, 0, 10, 10)));
    piece.AddDomain2Group(DomainOf(Rect(20, 0, 30, 10)));
    CGLCurve hole = Rect(22, 2, 24, 4);
    CGLCurve outside = Rect(50, 0, 60, 10);
    // The hole at x 22..24 fits only the second domain, x 20..30. The other curve lies in neither
    // and is refused.
    EXPECT_TRUE(piece.AddInnerCurve2Group(hole));
    EXPECT_FALSE(piece.AddInnerCurve2Group(outside));
    // This area ignores holes and stays 200, while the mesh area below takes the hole off: 100 +
    // (100 - 4) = 196. A null frame will do while the film flag is false.
    EXPECT_NEAR(piece.GetArea(nullptr, false), 200.0, 1e-3);
    GroupTriMesh mesh;
    piece.GetGroupTriMesh(mesh);
    EXPECT_NEAR(mesh.area, 100.0 + 96.0, 1e-3);
}

TEST(CGLCurveGroupTest, MeshRecordSkipsADomainWithoutVertices) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(0, 0, 10, 10)));
    // An open outline encloses nothing to triangulate. Its record is still listed, but with no
    // vertices or indices and area 0.
    piece.AddDomain2Group(DomainOf(Polyline({{20, 0}, {30, 0}, {30, 10}})));
    GroupTriMesh mesh;
    // Set beforehand to show that filling the record leaves the name alone.
    mesh.name = "kept";
    piece.GetGroupTriMesh(mesh);
    EXPECT_EQ(mesh.groupGuid, piece.GetGroupGuid());
    EXPECT_EQ(mesh.colour, 0x0080FFFFu);
    EXPECT_EQ(mesh.name, "kept");
    ASSERT_EQ(mesh.domainMeshes.size(), 2u);
    // The empty record is counted rather than looked up by index, so the test does not depend on
    // the order of the domains.
    int empty = 0;
    for (const DemainTriMesh& record : mesh.domainMeshes) {
        if (record.vertices.empty()) {
            ++empty;
            EXPECT_EQ(record.area, 0.0);
            EXPECT_TRUE(record.indices.empty());
        }
    }
    EXPECT_EQ(empty, 1);
    EXPECT_NEAR(mesh.area, 100.0, 1e-3);
}

TEST(CGLCurveGroupTest, DomainOuterAreaGreaterPutsEmptyDomainsLast) {
    CGLCurveDomain empty;
    CGLCurveDomain square = DomainOf(Rect(0, 0, 10, 10));
    CGLCurveDomain open = DomainOf(Polyline({{0, 0}, {10, 0}}));
    EXPECT_FALSE(DomainOuterAreaGreater(&empty, &square));
    EXPECT_TRUE(DomainOuterAreaGreater(&square, &empty));
    EXPECT_TRUE(DomainOuterAreaGreater(&square, &open));
    // An open curve encloses no area, so it does not rank before the empty domain; only the square
    // outranks both.
    EXPECT_FALSE(DomainOuterAreaGreater(&open, &empty));
}

// One pixel is 2.5 units, origin at pixel (200, 200), y down.
class GroupMouseTest : public FrameFixture {
protected:
    // World (-100, -100) becomes pixel (200 - 40, 200 + 40) = (160, 240); the casts drop any
    // fraction.
    static CPoint Pixel(float x, float y) { return CPoint(LONG(200 + x / 2.5f), LONG(200 - y / 2.5f)); }
};

TEST_F(GroupMouseTest, ClickStepsRunOneTwoThreeAndAMissResets) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(-100, -100, 100, 100)));
    std::vector<CGLCurve*> curves;
    piece.GetAllCurve(curves);
    // The curve is prepared through its pointer before the first click.
    curves[0]->InitEditCurve();
    const CPoint corner = Pixel(-100, -100), other = Pixel(100, 100), side = Pixel(-100, 0);
    const CPoint miss = Pixel(300, 300);
    const CPoint p = corner;
    // Each call goes on from the step the last one left: a vertex gives 1, the opposite vertex 2,
    // and a point midway along the left side 3. The results are kept in locals so that the three
    // clicks run in this order before anything is checked.
    const int m1 = piece.MouseSelectCurvePt(frame.get(), false, false, p.x, p.y, 0, 0);
    const int m2 = piece.MouseSelectCurvePt(frame.get(), false, false, other.x, other.y, 0, 0);
    const int m3 = piece.MouseSelectCurvePt(frame.get(), false, false, side.x, side.y, 0, 0);
    EXPECT_EQ(m1, 1);
    EXPECT_EQ(m2, 2);
    EXPECT_EQ(m3, 3);
    // The third click ends the round, so the step is back at 0 and the next vertex click gives 1
    // again.
    EXPECT_EQ(piece.GetClickStep(), 0);
    EXPECT_EQ(piece.MouseSelectCurvePt(frame.get(), false, false, corner.x, corner.y, 0, 0), 1);
    EXPECT_EQ(piece.MouseSelectCurvePt(frame.get(), false, false, miss.x, miss.y, 0, 0), 0);
    EXPECT_EQ(piece.GetClickStep(), 0);
    EXPECT_EQ(piece.MouseSelectCurvePt(frame.get(), false, false, corner.x, corner.y, 0, 0), 1);
    // With the second flag set the call answers 0 and drops the step left by the click before,
    // although the rectangle covers the whole square.
    EXPECT_EQ(piece.MouseSelectCurvePt(frame.get(), false, true, 0, 0, 399, 399), 0);
    EXPECT_EQ(piece.GetClickStep(), 0);
}

TEST_F(GroupMouseTest, SelectionByClickAndDrag) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(-100, -100, 100, 100), {Rect(-20, -20, 20, 20)}));
    // The hole spans -20..20, so (0, 0) falls in it and (-50, -50) on the ring around it.
    const CPoint hole = Pixel(0, 0), fill = Pixel(-50, -50);
    // The hole is clicked first, while the piece is unselected, so a wrong hit would show in
    // IsSelected.
    EXPECT_FALSE(piece.MouseSelectGroup(frame.get(), false, hole.x, hole.y, 0, 0));
    EXPECT_FALSE(piece.IsSelected());
    EXPECT_TRUE(piece.MouseSelectGroup(frame.get(), false, fill.x, fill.y, 0, 0));
    EXPECT_TRUE(piece.IsSelected());
}

// Colours of the drawn fill, by the piece's status and selection.
class GroupDisplayTest : public FrameFixture {
protected:
    // Draws the piece alone and reads pixel (200, 200), world (0, 0), the middle of the square and
    // 40 pixels from its outline.
    Rgb FillOf(CGLCurveGroup& piece) {
        BeginScene();
        frame->ApplyWorldTransform();
        piece.Display(frame.get(), true, false, 12, {});
        glPopMatrix();
        EndScene();
        return At(200, 200);
    }
};

TEST_F(GroupDisplayTest, FillColourFollowsStatusAndSelection) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(-100, -100, 100, 100)));
    // This switch is static and shared by the domains, so the test sets it rather than trusting
    // what ran before.
    CGLCurveDomain::SetDrawTri(true);
    const Rgb normal = FillOf(piece);
    piece.SetGroupStatic(GroupStaticConflict);
    const Rgb conflict = FillOf(piece);
    // The conflict status is still set, so this reading shows selection on top of it: more blue
    // than before, with red still above green.
    piece.SetSelected(true);
    const Rgb selectedConflict = FillOf(piece);
    // Blue dominates the normal fill, red the conflict fills.
    EXPECT_GT(normal.b, normal.r);
    EXPECT_GT(conflict.r, conflict.b);
    EXPECT_GT(selectedConflict.r, selectedConflict.g);
    EXPECT_GT(selectedConflict.b, conflict.b);
    CGLCurveDomain::SetDrawTri(false);
    const Rgb unfilled = FillOf(piece);
    // Turned back on before the check, so a failure here does not leave later tests without fills.
    CGLCurveDomain::SetDrawTri(true);
    EXPECT_EQ(unfilled.r + unfilled.g + unfilled.b, 0);
}

}  // namespace
