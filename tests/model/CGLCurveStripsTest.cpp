/*
 * Checks how a curve is cut by vertical lines into strips and how the pieces are turned back into
 * points. The helpers in CGLCurveInternals are tried singly first: forming a piece from a run of
 * vertices, filing pieces under their strip number, merging pieces that meet at the closing
 * vertex, and finding where an edge meets a cut. GetSegmentCurve is then tested as a whole, with
 * SegCurve2Pts expanding its pieces into coordinates. A piece either refers to the curve by vertex
 * indices, with optional cut points at its ends, or carries its own points.
 */
#include "model/CGLCurve.h"
#include "model/SegCurve.h"

#include "CGLCurveInternals.h"
#include "CurveShapes.h"

#include <gtest/gtest.h>

namespace {

using XY = std::vector<std::pair<float, float>>;

// first and last bound the run of vertices inside the piece; before and after are the neighbours
// just outside it. Cut points and own points keep their defaults.
SegCurve Piece(int before, int first, int last, int after) {
    SegCurve p;
    p.before = before;
    p.first = first;
    p.last = last;
    p.after = after;
    return p;
}

std::vector<int> Indices(const SegCurve& p) {
    return {p.before, p.first, p.last, p.after};
}

XY AsXY(const std::vector<Position3D>& pts) {
    XY out;
    for (const Position3D& p : pts)
        out.emplace_back(p.X(), p.Y());
    return out;
}

// Vertex i sits at x = i, so an index can be read off a coordinate. The last point (9, 0) differs
// from (0, 0), which keeps the curve open.
CGLCurve TenPoints() {
    XY xy;
    for (int i = 0; i < 10; ++i)
        xy.emplace_back(static_cast<float>(i), static_cast<float>(i % 3));
    return Polyline(xy);
}

TEST(CGLCurveStripsTest, PieceOfARunWrapsItsNeighbours) {
    const CGLCurve curve = TenPoints();
    const std::vector<Position3D> pts = curve.GetGeomCurve().GetPolyLine1();
    // Neighbours wrap round the 10 points: the run starting at 0 gets 9 as before, the run ending
    // at 9 gets 0 as after. This holds although the curve is open, so a neighbour index does not
    // prove that an edge leads there.
    EXPECT_EQ(Indices(CGLCurveInternals::GetSegCurve(curve, pts, {0, 1, 2})), (std::vector<int>{9, 0, 2, 3}));
    EXPECT_EQ(Indices(CGLCurveInternals::GetSegCurve(curve, pts, {7, 8, 9})), (std::vector<int>{6, 7, 9, 0}));
}

TEST(CGLCurveStripsTest, PiecesPerStrip) {
    const CGLCurve line = Polyline({{0, 0}, {5, 1}, {10, 0}, {15, 1}});
    std::map<int, std::vector<SegCurve>> strips{{0, {}}, {1, {}}};
    // A single cut bounds no strip, so the call succeeds without filing a piece.
    EXPECT_TRUE(CGLCurveInternals::AddSegCurve2Map(line, {2.0}, strips));
    EXPECT_TRUE(strips[0].empty());

    // A point exactly on a cut belongs to the strip to its right.
    EXPECT_TRUE(CGLCurveInternals::AddSegCurve2Map(line, {-1.0, 5.0, 20.0}, strips));
    // Cuts at -1, 5 and 20 make strip 0 from -1 up to 5 and strip 1 from 5 up to 20. Of the
    // vertices at x = 0, 5, 10 and 15 only vertex 0 falls in strip 0; vertices 1 to 3 form one run
    // in strip 1.
    ASSERT_EQ(strips[0].size(), 1u);
    EXPECT_EQ(Indices(strips[0][0]), (std::vector<int>{3, 0, 0, 1}));
    ASSERT_EQ(strips[1].size(), 1u);
    EXPECT_EQ(Indices(strips[1][0]), (std::vector<int>{0, 1, 3, 0}));

    // A missing strip entry is an error; a curve inside one strip is one piece of its own points.
    std::map<int, std::vector<SegCurve>> partial{{0, {}}};
    EXPECT_FALSE(CGLCurveInternals::AddSegCurve2Map(line, {-1.0, 5.0, 20.0}, partial));
    std::map<int, std::vector<SegCurve>> wide{{0, {}}};
    EXPECT_TRUE(CGLCurveInternals::AddSegCurve2Map(line, {-100.0, 100.0}, wide));
    ASSERT_EQ(wide[0].size(), 1u);
    // Indices of -1 go with a filled point list here. With an empty list the same indices mark a
    // void piece, so look at the points before treating a piece as void.
    EXPECT_EQ(Indices(wide[0][0]), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(wide[0][0].points.size(), 4u);
}

TEST(CGLCurveStripsTest, MergingLooksOnlyAtLaterPieces) {
    XY ring;
    for (int i = 0; i < 9; ++i)
        ring.emplace_back(static_cast<float>(i), static_cast<float>(i % 3));
    // Vertex 9 now repeats vertex 0, so a piece ending at 9 and a piece starting at 0 meet in the
    // same place.
    ring.push_back(ring.front());
    const CGLCurve curve = Polyline(ring);  // 10 points, closed
    std::vector<SegCurve> pieces{Piece(9, 0, 2, 3), Piece(6, 7, 9, 0)};
    std::vector<SegCurve> again = pieces;
    // No piece follows index 1, so the call succeeds and changes nothing, although piece 0 would
    // fit.
    EXPECT_TRUE(CGLCurveInternals::CheckSameDemainConnect(curve, again, 1));
    EXPECT_EQ(Indices(again[0]), (std::vector<int>{9, 0, 2, 3}));
    EXPECT_EQ(Indices(again[1]), (std::vector<int>{6, 7, 9, 0}));

    // Piece 1 ends at 9, where piece 0 starts, so piece 0 takes over its before 6 and first 7 and
    // keeps its own last 2 and after 3. The absorbed piece stays in the vector as a void entry,
    // and asking for a merge on that entry returns false.
    EXPECT_TRUE(CGLCurveInternals::CheckSameDemainConnect(curve, pieces, 0));
    EXPECT_EQ(Indices(pieces[0]), (std::vector<int>{6, 7, 2, 3}));
    EXPECT_EQ(Indices(pieces[1]), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_FALSE(CGLCurveInternals::CheckSameDemainConnect(curve, pieces, 1));

    // An open curve does not continue from its last vertex to its first.
    const CGLCurve open = TenPoints();
    std::vector<SegCurve> ends{Piece(9, 0, 2, 3), Piece(6, 7, 9, 0)};
    EXPECT_TRUE(CGLCurveInternals::CheckSameDemainConnect(open, ends, 0));
    EXPECT_EQ(Indices(ends[0]), (std::vector<int>{9, 0, 2, 3}));
    EXPECT_EQ(Indices(ends[1]), (std::vector<int>{6, 7, 9, 0}));
}

TEST(CGLCurveStripsTest, CrossingsWithAVerticalLine) {
    const CGLCurve curve;
    // Codes 2 and 1 mean that p1 or p2 lies within the tolerance of the line, 0 is a crossing
    // inside the edge and -1 no meeting. In the first row both ends are about 0.0005 from x = 5
    // with a tolerance of 0.001, and p1 wins. The end point is returned as it is, not moved onto
    // the line.
    struct Case {
        const char* name;
        Position3D p1, p2;
        double x;
        int code;
        float outX, outY;
    } cases[] = {
        {"p1 on the line, p2 close too", {5.0005f, 1, 0, 1}, {4.9995f, 3, 0, 1}, 5.0, 2, 5.0005f, 1},
        {"p2 on the line", {0, 0, 0, 1}, {5, 4, 0, 1}, 5.0, 1, 5, 4},
        {"edge crossing", {0, 0, 0, 1}, {10, 10, 0, 1}, 4.0, 0, 4, 4},
        {"vertical edge away from x", {7, 0, 0, 1}, {7, 10, 0, 1}, 4.0, -1, -9, -9},
    };
    for (const Case& c : cases) {
        // The start value of -9 shows that out is left untouched when the code is -1.
        Position3D out(-9, -9, 0, 1);
        EXPECT_EQ(CGLCurveInternals::GetIntersectionPt(curve, c.p1, c.p2, c.x, out, 0.001), c.code) << c.name;
        EXPECT_FLOAT_EQ(out.X(), c.outX) << c.name;
        EXPECT_FLOAT_EQ(out.Y(), c.outY) << c.name;
    }
    Position3D out;
    // Unlike GetIntersectionPt, this variant answers 0 for a vertical edge away from the line and
    // hands back p1, so a 0 does not prove that the point lies on x.
    EXPECT_EQ(CGLCurveInternals::GetIntersectionPt1(curve, {7, 1, 0, 1}, {7, 10, 0, 1}, 4.0, out), 0);
    EXPECT_FLOAT_EQ(out.X(), 7.0f);
    EXPECT_FLOAT_EQ(out.Y(), 1.0f);
    EXPECT_EQ(CGLCurveInternals::GetIntersectionPt1(curve, {0, 0, 0, 1}, {10, 10, 0, 1}, 4.0, out), 0);
    EXPECT_FLOAT_EQ(out.Y(), 4.0f);
}

TEST(CGLCurveStripsTest, PieceToPoints) {
    const CGLCurve curve = TenPoints();
    // first 8 is greater than last 1, so the walk runs 8, 9 and then on from 0 to 1.
    SegCurve wrapped = Piece(7, 8, 1, 2);
    std::vector<Position3D> pts;
    SegCurve2Pts(wrapped, &curve, pts);
    EXPECT_EQ(AsXY(pts), (XY{{8, 2}, {9, 0}, {0, 0}, {1, 1}}));

    // The cut points go outside the run: startPt ahead of vertex 8, endPt behind vertex 1.
    wrapped.hasStartPt = true;
    wrapped.startPt = Position3D(7.5f, 1.5f, 0, 1);
    wrapped.hasEndPt = true;
    wrapped.endPt = Position3D(1.5f, 1.5f, 0, 1);
    pts.clear();
    SegCurve2Pts(wrapped, &curve, pts);
    EXPECT_EQ(AsXY(pts), (XY{{7.5f, 1.5f}, {8, 2}, {9, 0}, {0, 0}, {1, 1}, {1.5f, 1.5f}}));

    pts.clear();
    SegCurve2Pts(Piece(3, 4, 4, 5), &curve, pts);
    EXPECT_EQ(AsXY(pts), (XY{{4, 1}}));
    pts.clear();
    SegCurve2Pts(Piece(-1, -1, -1, -1), &curve, pts);
    EXPECT_TRUE(pts.empty());
    // Indices can only be resolved through the curve, so a null curve yields no points. A piece
    // with its own points, as below, does not need one.
    SegCurve2Pts(Piece(0, 1, 2, 3), nullptr, pts);
    EXPECT_TRUE(pts.empty());
    SegCurve own;
    own.points = {Position3D(1, 2, 0, 1)};
    SegCurve2Pts(own, nullptr, pts);
    EXPECT_EQ(AsXY(pts), (XY{{1, 2}}));
}

TEST(CGLCurveStripsTest, SquareCutIntoTwoStrips) {
    const CGLCurve square = Rect(0, 0, 10, 10);
    std::map<int, std::vector<SegCurve>> pieces;
    ASSERT_TRUE(square.GetSegmentCurve({-5.0, 5.0, 15.0}, pieces, true, 0.001));
    ASSERT_EQ(pieces.size(), 2u);

    std::vector<XY> strip0, strip1;
    for (const SegCurve& p : pieces[0]) {
        std::vector<Position3D> pts;
        SegCurve2Pts(p, &square, pts);
        strip0.push_back(AsXY(pts));
    }
    for (const SegCurve& p : pieces[1]) {
        std::vector<Position3D> pts;
        SegCurve2Pts(p, &square, pts);
        strip1.push_back(AsXY(pts));
    }
    // The closing corner's piece is absorbed into the first piece of strip 0 and left void.
    ASSERT_EQ(strip0.size(), 2u);
    // Vertices 0, 3 and 4 lie left of the cut at 5. The run 3 to 4 is joined to the run holding
    // just vertex 0, so the corner (0, 0) comes out twice, once as vertex 4 and once as vertex 0.
    EXPECT_EQ(strip0[0], (XY{{5, 10}, {0, 10}, {0, 0}, {0, 0}, {5, 0}}));
    EXPECT_TRUE(strip0[1].empty());
    EXPECT_EQ(Indices(pieces[0][1]), (std::vector<int>{-1, -1, -1, -1}));
    ASSERT_EQ(strip1.size(), 1u);
    EXPECT_EQ(strip1[0], (XY{{5, 0}, {10, 0}, {10, 10}, {5, 10}}));
}

TEST(CGLCurveStripsTest, LongEdgesGetPiecesInTheStripsTheyPassThrough) {
    const CGLCurve line = Polyline({{0, 0}, {30, 30}});
    std::map<int, std::vector<SegCurve>> pieces;
    ASSERT_TRUE(line.GetSegmentCurve({-1.0, 10.0, 20.0, 31.0}, pieces, true, 0.001));
    ASSERT_EQ(pieces.size(), 3u);
    // No vertex of the line lies in strip 1; its piece consists of the crossings at x = 10 and x =
    // 20 alone.
    ASSERT_EQ(pieces[1].size(), 1u);
    std::vector<Position3D> pts;
    SegCurve2Pts(pieces[1][0], &line, pts);
    EXPECT_EQ(AsXY(pts), (XY{{10, 10}, {20, 20}}));
    pts.clear();
    SegCurve2Pts(pieces[0][0], &line, pts);
    EXPECT_EQ(AsXY(pts), (XY{{0, 0}, {10, 10}}));
    pts.clear();
    SegCurve2Pts(pieces[2][0], &line, pts);
    EXPECT_EQ(AsXY(pts), (XY{{20, 20}, {30, 30}}));
}

TEST(CGLCurveStripsTest, CurveInOneStripAndTooFewCuts) {
    const CGLCurve small = Rect(1, 1, 2, 2);
    std::map<int, std::vector<SegCurve>> pieces;
    ASSERT_TRUE(small.GetSegmentCurve({0.0, 5.0, 10.0}, pieces, true, 0.001));
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].size(), 1u);
    EXPECT_EQ(pieces[0][0].points.size(), 5u);
    EXPECT_FALSE(pieces[0][0].hasStartPt || pieces[0][0].hasEndPt);
    // A strip the curve does not reach still has an entry in the map, with no pieces.
    EXPECT_TRUE(pieces[1].empty());

    // With one cut the map is left as it was: key 7 stays and no strip is added.
    std::map<int, std::vector<SegCurve>> untouched{{7, {}}};
    EXPECT_TRUE(small.GetSegmentCurve({3.0}, untouched, true, 0.001));
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(CGLCurveStripsTest, OperationPoints) {
    CGLCurve curve = TenPoints();
    // The arguments are start, end and then the point to pass through, whereas the vector below
    // lists them in order of travel. With the ends only 0.05 apart, just the two ends are stored.
    curve.SetOperationCurveSegPt(Position3D(0, 0, 0, 1), Position3D(0.05f, 0, 0, 1), Position3D(10, 10, 0, 1));
    ASSERT_EQ(curve.GetOperationCurveSegPt().size(), 2u);
    EXPECT_FLOAT_EQ(curve.GetOperationCurveSegPt()[1].X(), 0.05f);
    std::vector<Position3D> through{{0, 0, 0, 1}, {5, 5, 0, 1}, {10, 0, 0, 1}};
    curve.SetOperationCurveSegPt(through);
    ASSERT_GT(curve.GetOperationCurveSegPt().size(), 3u);
    EXPECT_TRUE(curve.GetOperationCurveSegPt().front().isEqual(through.front()));
    EXPECT_TRUE(curve.GetOperationCurveSegPt().back().isEqual(through.back()));
    curve.SetOperationCurveSegPt(Position3D(0, 0, 0, 1), Position3D(10, 0, 0, 1), Position3D(5, 5, 0, 1));
    ASSERT_GT(curve.GetOperationCurveSegPt().size(), 2u);
    EXPECT_TRUE(curve.GetOperationCurveSegPt().back().isEqual(Position3D(10, 0, 0, 1)));
    const CGLCurve copy = curve;
    EXPECT_TRUE(copy.GetOperationCurveSegPt().empty());
    curve.ClearOperationCurveSegPt();
    EXPECT_TRUE(curve.GetOperationCurveSegPt().empty());
    EXPECT_EQ(curve.GetUnSelectedCurveSegNum(), 0);
}

}  // namespace
