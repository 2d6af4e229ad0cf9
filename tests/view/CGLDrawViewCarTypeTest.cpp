/*
 * Checks the car-type pieces of an opened view: their export with an area, saving and restoring
 * them, and the outer outline built around the pieces on the film. Pieces go straight into the
 * model through AddCurveGroup, the view operation runs, and the resulting groups, outlines or
 * areas are read back. The outline cases run in sequence on one view, so pieces and outline are
 * reset between them. Lengths are in mm, while the exported areas are in square metres.
 */
#include "ViewDrawingHelpers.h"
#include "ViewSurfaceFixture.h"

#include "drawframe/CGLDrawFrame.h"

#include <gtest/gtest.h>

namespace {

class DrawViewCarTypeTest : public ViewSurfaceFixture {
protected:
    void SetUp() override { Open(400, 300); }
    CGLCurveModel& Model() { return *view.GetModel(); }
};

// The group id decides how the piece is treated: the same rectangle counts as a car-type piece
// under an id such as "#A#F" and as an ordinary one without it.
CGLCurveGroup CarTypePiece(const std::string& id, float x0, float y0, float x1, float y1) {
    CGLCurveGroup piece = RectPiece(x0, y0, x1, y1);
    piece.SetGroupGuid(id);
    return piece;
}

TEST_F(DrawViewCarTypeTest, CarTypeAreaIsZeroWithoutGroupsWhereTheFilmExportLeavesIt) {
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(0, 0, 100, 100), false));
    BlockLoopWireMap out;
    double area = 3.0;
    view.GetCarTypeCurveGroup(out, area, false);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(area, 0.0);

    ASSERT_TRUE(Model().AddCurveGroup(CarTypePiece("#0000000100020003#F", 200, 0, 300, 50), false));
    view.GetCarTypeCurveGroup(out, area, false);
    ASSERT_EQ(out.count("#0000000100020003#F"), 1u);
    // The area takes in the ordinary piece too, although the map is keyed by the car-type id: 100
    // x 100 + 100 x 50 = 15 000 mm², or 0.015 m².
    EXPECT_NEAR(area, (10000.0 + 5000.0) * 1e-6, 1e-9);
    // With the last argument true the area is that of the common bounding box: x from 0 to 300 and
    // y from 0 to 100 give 0.03 m², gap included.
    view.GetCarTypeCurveGroup(out, area, true);
    EXPECT_NEAR(area, 300.0 * 100.0 * 1e-6, 1e-9);
}

// Restoring is tried twice with the same sets: first beside existing pieces, then with the view
// emptied first.
TEST_F(DrawViewCarTypeTest, SavedSetsComeBackUnderTheirKeysBesideOrInAnEmptiedView) {
    Model().SetSaveCarTypeGroup({CarTypePiece("#A#F", 0, 0, 40, 40), CarTypePiece("#A#B", 50, 0, 90, 40)});
    EXPECT_TRUE(view.HasSaveCarTypeCurve());
    BlockLoopWireMap sets;
    view.GetSaveCarTypeCurveGroup(sets);
    ASSERT_EQ(sets.size(), 2u);
    // An entry without loops must be passed over rather than become a group with no curves.
    sets["empty"] = {};

    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(500, 0, 600, 100), false));
    ASSERT_TRUE(Model().AddCurveGroup(CarTypePiece("#A#B", 700, 0, 710, 10), false));
    view.AddSaveCarType2Model(sets, false);
    // The drawing stays; "#A#B" is taken already and the empty entry makes nothing.
    EXPECT_EQ(GroupsOf(Model()).size(), 3u);
    EXPECT_TRUE(Model().GetGroupMap().count("#A#F"));
    EXPECT_TRUE(Model().HasCarTypeCurve());

    // The true flag drops the three groups present, so "#A#B" no longer collides and both saved
    // pieces return. The saved sets are used up afterwards, as the last check of this step shows.
    view.AddSaveCarType2Model(sets, true);
    EXPECT_EQ(GroupsOf(Model()).size(), 2u);
    EXPECT_TRUE(Model().GetGroupMap().count("#A#F"));
    EXPECT_TRUE(Model().GetGroupMap().count("#A#B"));
    EXPECT_FALSE(view.HasSaveCarTypeCurve());

    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(800, 0, 810, 10), false));
    for (CGLCurveGroup* group : GroupsOf(Model()))
        group->SetSelected(true);
    // With all three groups selected, the call deselects the two car-type ones and leaves the
    // ordinary rectangle selected.
    view.CancelSelectedCarType();
    for (CGLCurveGroup* group : GroupsOf(Model()))
        EXPECT_EQ(group->IsSelected(), !group->IsCarTypeCurve()) << group->GetGroupGuid();
}

// Rectangles shrunk by 1 mm make outlines of exactly known area.
TEST_F(DrawViewCarTypeTest, OutlineThresholdsAndClusters) {
    // A negative distance shrinks the pieces and a positive one grows them; outlines is the number
    // of separate outlines expected.
    struct Case {
        const char* name;
        std::vector<BoundBox> pieces;
        double distance;
        std::size_t outlines;
    };
    // Shrinking by 1 takes 2 off each side: 11 x 13 becomes 9 x 11 = 99, and 12 x 12 becomes 10 x
    // 10 = 100, which is just enough. Growing by 5 closes a gap of 5 but leaves 40 of a gap of 50.
    const Case cases[] = {
        {"99 mm² dropped", {BoundBox(0, 0, 11, 13)}, -1.0, 0},
        {"100 mm² kept", {BoundBox(0, 0, 12, 12)}, -1.0, 1},
        {"overlapping offsets", {BoundBox(0, 0, 100, 100), BoundBox(105, 0, 205, 100)}, 5.0, 1},
        {"apart offsets", {BoundBox(0, 0, 100, 100), BoundBox(150, 0, 250, 100)}, 5.0, 2},
    };
    for (const Case& c : cases) {
        view.ClearScreen();
        // Dropping the outline of the previous case makes the count below belong to this case
        // alone.
        view.BuildOuterline(false, 0.0);
        for (const BoundBox& b : c.pieces)
            ASSERT_TRUE(Model().AddCurveGroup(RectPiece(b.getMinX(), b.getMinY(), b.getMaxX(), b.getMaxY()), false));
        // The result is the height of the box around the outlines, or 1.0 when no outline is made.
        const double height = view.BuildOuterline(true, c.distance);
        EXPECT_EQ(Model().outlineDomains.size(), c.outlines) << c.name;
        if (c.outlines == 0) {
            EXPECT_EQ(height, 1.0) << c.name;
            continue;
        }
        const BoundBox outline = Model().GetOuterlineMinBox();
        EXPECT_NEAR(height, outline.getMaxY() - outline.getMinY(), 1e-3) << c.name;
        // Pieces and outline moved together to the film's corner.
        const BoundBox film(view.getGLDrawFrame()->carFilmRect->points);
        // Both boxes are needed: a grown outline reaches past the pieces, while a shrunk one lies
        // inside them, so either alone could miss the corner that touches the film.
        BoundBox all = Model().GetInCarFilmMinBox() + outline;
        EXPECT_NEAR(all.getMinX(), film.getMinX(), 1e-2) << c.name;
        EXPECT_NEAR(all.getMinY(), film.getMinY(), 1e-2) << c.name;
        // A shrunk outline runs inside its piece.
        EXPECT_EQ(view.hasFilmLineGroupIntersection(), c.distance < 0.0) << c.name;
    }
    // The last case leaves a 100 mm square grown by 5 on each side. The tolerance leaves room for
    // rounded corners, which would take at most about (4 - pi) x 25 = 21.5 mm² away.
    EXPECT_NEAR(Model().outlineDomains.front().GetOuterCurve().GetArea(), 110.0 * 110.0, 150.0);
    EXPECT_EQ(view.BuildOuterline(false, 0.0), 1.0);
    EXPECT_FALSE(view.HasOuterline());
    // Removing an outline that is already gone gives the same neutral 1.0.
    EXPECT_EQ(view.BuildOuterline(false, 0.0), 1.0);
}

TEST_F(DrawViewCarTypeTest, SmallHolesOfTheUnionCloseAndAFailedOffsetDropsTheOldOutline) {
    // Two C-shaped pieces overlapping by 1 around a gap: grown by 1 the union's hole is
    // (gapW - 2) x (gapH - 2): 100 mm² stays, 99 mm² goes.
    struct Case {
        float gapW, gapH;
        std::size_t holes;
    };
    for (const Case& c : {Case{12.0f, 12.0f, 1}, Case{11.0f, 13.0f, 0}}) {
        view.ClearScreen();
        // m is the middle of the gap, where the arms of the two pieces meet. For w = 12 it is 26,
        // so the left arms end at 26.5 and the right ones start at 25.5.
        const float w = c.gapW, h = c.gapH, m = 20 + w / 2;
        CGLCurveGroup left, right;
        left.AddDomain2Group(DomainOf(Polyline({{0, 0},
                                                {m + 0.5f, 0},
                                                {m + 0.5f, 20},
                                                {20, 20},
                                                {20, 20 + h},
                                                {m + 0.5f, 20 + h},
                                                {m + 0.5f, 40 + h},
                                                {0, 40 + h},
                                                {0, 0}})));
        right.AddDomain2Group(DomainOf(Polyline({{m - 0.5f, 0},
                                                 {40 + w, 0},
                                                 {40 + w, 40 + h},
                                                 {m - 0.5f, 40 + h},
                                                 {m - 0.5f, 20 + h},
                                                 {20 + w, 20 + h},
                                                 {20 + w, 20},
                                                 {m - 0.5f, 20},
                                                 {m - 0.5f, 0}})));
        ASSERT_TRUE(Model().AddCurveGroup(left, false));
        ASSERT_TRUE(Model().AddCurveGroup(right, false));
        view.BuildOuterline(true, 1.0);
        ASSERT_EQ(Model().outlineDomains.size(), 1u) << w;
        std::vector<CGLCurve*> holes;
        Model().outlineDomains.front().GetHoleCurve(holes);
        EXPECT_EQ(holes.size(), c.holes) << w;
    }

    // The pieces change so that no offset works: the earlier outline no longer fits.
    ASSERT_TRUE(view.HasOuterline());
    view.ClearScreen();
    CGLCurveGroup open;
    // This line never returns to its start, so it encloses no area that could be grown.
    open.AddDomain2Group(DomainOf(Polyline({{0, 0}, {50, 0}, {50, 50}})));
    ASSERT_TRUE(Model().AddCurveGroup(open, false));
    EXPECT_EQ(view.BuildOuterline(true, 5.0), 1.0);
    EXPECT_FALSE(view.HasOuterline());
}

}  // namespace
