/*
 * Checks how loop records become pieces in the model, how pieces come back out with an area, and
 * how draw messages are read and set. The various adding operations group the same records
 * differently: one piece for a whole vector, one per record for a map, or a split by containment.
 * The tests add records or pieces, call the view, then count groups, domains and curves and
 * compare boxes. Without a model the operations must give neutral answers and leave their output
 * arguments alone.
 */
#include "ViewDrawingHelpers.h"
#include "ViewSurfaceFixture.h"

#include "model/CGLCurveModel.h"
#include "model/archive/ArchiveStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class DrawViewLoopsTest : public ViewSurfaceFixture {
protected:
    void SetUp() override { Open(400, 300); }
    CGLCurveModel& Model() { return *view.GetModel(); }
};

// Gives the model in its archived form as a string, so that a test can clear the view and still
// read the drawing back. The string is taken while the writer is still alive, so SaveArchive must
// have passed its bytes to the stream by the time it returns.
std::string ArchiveOf(CGLCurveModel& model) {
    std::ostringstream bytes(std::ios::out | std::ios::binary);
    ArchiveWriter writer(bytes);
    model.SaveArchive(writer);
    return bytes.str();
}

TEST(DrawViewLoopsNoModel, OperationsGiveTheirNeutralAnswers) {
    CGLDrawView view;
    std::vector<BlockLoopWire> records{RectRecord(0, 0, 10, 10)};
    // The map and the list go in filled, so that an operation that cleared its output would be
    // noticed.
    BlockLoopWireMap map{{"a", records}};
    std::vector<std::vector<BlockLoopWire>> lists{records};
    view.AddDemain2Model(records, false);
    view.AddDemain2Model(map);
    view.SetDemain2Model(lists, false);
    view.AddGLCurve(records, false);
    EXPECT_FALSE(view.GetAllSelectdGLCurve(records, false));
    // 7.0 marks the area as untouched. With a model the car-type export would write at least a 0
    // here.
    double area = 7.0;
    view.GetCurveGroupInCarFilm(map, area, false);
    view.GetCarTypeCurveGroup(map, area, true);
    EXPECT_EQ(area, 7.0);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(view.AddGLCurve(RectPoints(0, 0, 1, 1), false, true), "");
    std::vector<std::vector<float>> curves;
    view.GetAllGLCurve(curves);
    EXPECT_TRUE(curves.empty());
    BoxedCurveList boxed;
    view.GetDrawMessageByString("x", area, boxed, false);
    EXPECT_EQ(area, 7.0);
    EXPECT_EQ(view.BuildOuterline(true, 5.0), 1.0);
    EXPECT_FALSE(view.HasOuterline());
    EXPECT_FALSE(view.hasFilmLineGroupIntersection());
    EXPECT_FALSE(view.HasGroupInCarFilm());
    EXPECT_FALSE(view.HasSaveCarTypeCurve());
    // A failed save returns 0 and must not empty the caller's string.
    std::string out = "kept";
    EXPECT_EQ(view.SaveProject2String(out, false, true), 0);
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(view.OpenProjectByString("x", false, false, true));
    EXPECT_EQ(view.AddProjectByString("x", false, false, true), 0);
}

TEST_F(DrawViewLoopsTest, MapPlacesPiecesUnderTheDrawingOrKeepsThemInAnEmptyView) {
    BlockLoopWireMap map{{"k", {RectRecord(0, 0, 50, 40)}}};
    // An empty view has no drawing to place the piece under, so the record keeps its own
    // coordinates.
    view.AddDemain2Model(map);
    BoundBox box = view.GetModelMinBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 0.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 40.0f);

    view.ClearScreen();
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(100, 0, 300, 200), false));
    view.AddDemain2Model(map);
    ASSERT_EQ(GroupsOf(Model()).size(), 2u);
    for (CGLCurveGroup* group : GroupsOf(Model())) {
        const BoundBox b = group->GetGroupMinBox();
        // Skips the drawing that was there before. The moved piece starts at x = 100 as well, so
        // the left edge alone would not tell the two apart.
        if (b.getMinX() == 100.0 && b.getMaxX() == 300.0 && b.getMinY() == 0.0)
            continue;
        // Moved by (100, -90): left edge on the drawing's, top 50 below its bottom.
        EXPECT_FLOAT_EQ(b.getMinX(), 100.0f);
        EXPECT_FLOAT_EQ(b.getMaxX(), 150.0f);
        EXPECT_FLOAT_EQ(b.getMaxY(), -50.0f);
        EXPECT_FLOAT_EQ(b.getMinY(), -90.0f);
    }
}

TEST_F(DrawViewLoopsTest, VectorMakesOnePieceOfDomainsMapOnePiecePerRecord) {
    std::vector<BlockLoopWire> records{RectRecord(0, 0, 10, 10), RectRecord(20, 0, 30, 10), RectRecord(40, 0, 50, 10)};
    // The flat list gives a single group with three domains, which select and move as one piece.
    view.AddDemain2Model(records, false);
    ASSERT_EQ(GroupsOf(Model()).size(), 1u);
    EXPECT_EQ(DomainCount(Model()), 3u);

    view.ClearScreen();
    // Key "a" holds two records and still gives two groups, so the map key does not bind records
    // together: 2 + 1 = 3 groups of one domain each.
    BlockLoopWireMap map{{"a", {records[0], records[1]}}, {"b", {records[2]}}};
    view.AddDemain2Model(map);
    EXPECT_EQ(GroupsOf(Model()).size(), 3u);
    EXPECT_EQ(DomainCount(Model()), 3u);
}

TEST_F(DrawViewLoopsTest, ContainmentSplitsARecordWhoseInnerLoopsLieOutside) {
    // Both inner loops lie to the right of the outer one, so they cannot be its holes and each
    // becomes a piece. That makes three pieces here, one for the ring and one already in the
    // model: five in total.
    BlockLoopWire record = RectRecord(0, 0, 100, 100);
    record.innerLoops.emplace_back(true, RectPoints(200, 0, 220, 20));
    record.innerLoops.emplace_back(true, RectPoints(300, 0, 320, 20));
    BlockLoopWire ring = RectRecord(0, 300, 100, 400);
    ring.innerLoops.emplace_back(true, RectPoints(40, 340, 60, 360));
    std::vector<std::vector<BlockLoopWire>> lists{{record}, {ring}};
    // One piece overlapping another: the statuses follow at once without a thread.
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(90, 90, 150, 150), false));
    view.SetDemain2Model(lists, false);
    ASSERT_EQ(GroupsOf(Model()).size(), 5u);
    int conflicts = 0;
    for (CGLCurveGroup* group : GroupsOf(Model())) {
        if (group->GetGroupStatic() == GroupStaticConflict)
            ++conflicts;
        // A lower edge at 300 picks out the ring, whose inner loop does lie inside and therefore
        // stays a hole.
        if (group->DomainCount() == 1 && group->GetGroupMinBox().getMinY() == 300.0) {
            std::vector<CGLCurve*> holes;
            group->GetHoleCurve(holes);
            EXPECT_EQ(holes.size(), 1u);
        }
    }
    // The earlier piece and the 100 mm square share the area from 90 to 100 in both directions,
    // and both are marked. They meet because SetDemain2Model leaves the records where they are
    // instead of moving them below the drawing.
    EXPECT_EQ(conflicts, 2);
}

TEST_F(DrawViewLoopsTest, RecordsWithChildrenMakeOnePieceWithNamesAndColour) {
    BlockLoopWire record = RectRecord(0, 0, 200, 200);
    record.innerLoops.emplace_back(true, RectPoints(10, 10, 90, 90));
    record.innerLoops.emplace_back(true, RectPoints(110, 10, 190, 90));
    record.displayName1 = L"door";
    record.colour = "3";
    BlockLoopWire grandchild = RectRecord(500, 500, 510, 510);
    BlockLoopWire child = RectRecord(20, 20, 30, 30);
    // One level deeper than the view follows: the count of domains below stays at five, not six.
    child.children[0] = {grandchild};
    // The index into children matches the index into innerLoops: these two squares lie in the
    // first hole and the next two in the second.
    record.children[0] = {child, RectRecord(40, 40, 50, 50)};
    record.children[1] = {RectRecord(120, 20, 130, 30), RectRecord(140, 40, 150, 50)};
    std::vector<BlockLoopWire> loops{record};
    view.AddGLCurve(loops, false);
    ASSERT_EQ(GroupsOf(Model()).size(), 1u);
    // The record itself and its four direct children make five domains in one group.
    EXPECT_EQ(DomainCount(Model()), 5u);
    std::vector<CGLCurveDomain*> domains;
    GroupsOf(Model())[0]->GetAllDomain(domains);
    bool named = false;
    for (CGLCurveDomain* domain : domains) {
        std::wstring a, b;
        domain->GetDamainDisplayName(a, b);
        if (a == L"door") {
            named = true;
            EXPECT_EQ(domain->GetDomainClr(), "3");
            std::vector<CGLCurve*> all;
            domain->GetAllCurve(all);
            // The outer curve and two holes belong to the named domain; the children have their
            // own domains and add nothing here.
            EXPECT_EQ(all.size(), 3u);
        }
    }
    EXPECT_TRUE(named);
}

TEST_F(DrawViewLoopsTest, ToolCurvesCloseWithinAMillionthAndRecordOneUndoStep) {
    struct Case {
        float lastY;
        bool closed;
    };
    // The last point lies lastY above the first, so lastY is the gap to be closed. A gap of 1e-6
    // still counts as closed and 2e-6 does not, which puts the limit itself on the closed side.
    for (const Case& c : {Case{1e-6f, true}, Case{2e-6f, false}}) {
        const std::vector<Position3D> points{Position3D(0, 0, 0, 1), Position3D(0.5f, 0, 0, 1),
                                             Position3D(0.5f, 0.5f, 0, 1), Position3D(0, c.lastY, 0, 1)};
        const std::string id = view.AddGLCurve(points, false, true);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(Model().GetGLCurveByGuid(id).IsClosed(), c.closed) << c.lastY;
        view.ClearScreen();
    }
    const std::string id = view.AddGLCurve(RectPoints(0, 0, 10, 10), false, false);
    EXPECT_EQ(view.GetHistory().size(), 1u);
    // Fifteen floats are five points of x, y and z: four corners and the first one again.
    EXPECT_EQ(Model().GetGLCurveByGuid(id).GetGeomCurve().GetPolyLine().size(), 15u);
}

TEST_F(DrawViewLoopsTest, FilmExportKeepsTheFirstVectorAndLeavesAreaWithoutPieces) {
    BlockLoopWireMap out;
    // The negative start value shows that an empty film leaves the area alone, unlike the car-type
    // export, which sets it to 0.
    double area = -5.0;
    view.GetCurveGroupInCarFilm(out, area, false);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(area, -5.0);

    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(0, 0, 100, 50), false));
    view.GetCurveGroupInCarFilm(out, area, false);
    ASSERT_EQ(out.count("123456"), 1u);
    EXPECT_NEAR(area, 0.005, 1e-9);
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(200, 0, 300, 50), false));
    // The map still holds the result of the first call, and its single record is kept instead of
    // being replaced or extended. The area is computed anew: the common box is 300 x 50, or 0.015
    // m², where the two pieces alone would give 0.01.
    view.GetCurveGroupInCarFilm(out, area, true);
    EXPECT_EQ(out.at("123456").size(), 1u);
    EXPECT_NEAR(area, 300.0 * 50.0 * 1e-6, 1e-9);
}

TEST_F(DrawViewLoopsTest, DrawMessageAreaIsAtLeastAHundredthCutToTwoDecimalsAndSaturates) {
    struct Case {
        float w, h;
        double film;
        double area;
    };
    // The first area is 0.009 m² and is raised to 0.01; the second is 1.234567 and is cut, not
    // rounded, to 1.23. The third is 8.1e7 m², or 8.1e9 hundredths, above the largest 32-bit value
    // 2147483647, so it stops at 21474836.47.
    const Case cases[] = {
        {90.0f, 100.0f, 0.0, 0.01},            // 9 000 mm²
        {1234.567f, 1000.0f, 0.0, 1.23},       // 1 234 567 mm²
        {9.0e6f, 9.0e6f, 1.0e7, 21474836.47},  // beyond the 32-bit step
    };
    for (const Case& c : cases) {
        // The largest piece needs a film big enough to hold it; 0 keeps the film as it is.
        if (c.film > 0.0)
            view.SetCarFilmSize(c.film, c.film);
        ASSERT_TRUE(Model().AddCurveGroup(RectPiece(-c.w / 2, -c.h / 2, c.w / 2, c.h / 2), false));
        const std::string data = ArchiveOf(Model());
        view.ClearScreen();
        // A lone rectangle fills its bounding box, so both ways of measuring must agree.
        for (bool useBox : {false, true}) {
            double area = 0.0;
            BoxedCurveList curves;
            view.GetDrawMessageByString(data, area, curves, useBox);
            EXPECT_DOUBLE_EQ(area, c.area) << c.w << " box " << useBox;
            EXPECT_EQ(curves.size(), 1u);
        }
        view.ClearScreen();
    }
    double area = 0.0;
    BoxedCurveList curves;
    // A file that cannot be read still yields the smallest area, 0.01, rather than 0.
    view.GetDrawMessage("/nonexistent/drawing.quorla", area, curves);
    EXPECT_DOUBLE_EQ(area, 0.01);
}

TEST_F(DrawViewLoopsTest, DrawMessagesReachEveryCurveAndTheFirstTextWins) {
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(0, 0, 10, 10, {Rect(2, 2, 4, 4)}), false));
    view.SetDrawMess({L"front", L"2020"});
    std::vector<CGLCurve*> curves;
    Model().GetAllCurve(curves);
    ASSERT_EQ(curves.size(), 2u);
    // Gives the hole a different message under the same first text. The map is keyed by that text,
    // so the two collide and the message of the outer curve, met first, is kept.
    curves[1]->SetDrawMess({L"front", L"other"});
    std::map<std::wstring, std::vector<std::wstring>> out;
    ASSERT_TRUE(view.GetDrawMess(out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.at(L"front"), (std::vector<std::wstring>{L"front", L"2020"}));
    view.SetDrawMess({L""});
    out.clear();
    EXPECT_FALSE(view.GetDrawMess(out));
}

}  // namespace
