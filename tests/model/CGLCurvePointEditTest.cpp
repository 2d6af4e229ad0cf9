#include "model/CGLCurve.h"

#include "CGLCurveInternals.h"
#include "CurveShapes.h"
#include "tests/drawframe/FrameFixture.h"

#include <geos/geom/Geometry.h>
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

namespace {

// One pixel is 2.5 units and the origin is at pixel (200, 200), y down.
class CGLCurvePointEditTest : public FrameFixture {
protected:
    // Ten vertices on the x axis, 20 units (8 pixels) apart: vertex i at pixel (164 + 8i, 200).
    static CGLCurve TenPoints() {
        std::vector<std::pair<float, float>> xy;
        for (int i = 0; i < 10; ++i)
            xy.emplace_back(-90.0f + 20.0f * i, 0.0f);
        return Polyline(xy);
    }
    static CPoint PixelOf(int vertex) { return CPoint(164 + 8 * vertex, 200); }

    struct Record {
        bool selected;
        float firstX;
        float lastX;
        bool operator==(const Record&) const = default;
    };
    static std::vector<Record> Records(CGLCurve& curve) {
        std::vector<Record> out;
        for (const GLCurveSegData& r : curve.getGLCurveSegData())
            out.push_back({r.selected, r.points.front(), r.points[r.points.size() - 3]});
        return out;
    }
    static float X(int vertex) { return -90.0f + 20.0f * vertex; }

    Position3D World(const CPoint& p) {
        Position3D w(0, 0, 0, 1);
        frame->ScreenToWorld(p, w, true);
        return w;
    }
};

TEST_F(CGLCurvePointEditTest, ThreeClicksSelectAStretchAndThenItsOtherSide) {
    CGLCurve curve = TenPoints();
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0));
    EXPECT_EQ(Records(curve), (std::vector<Record>{{true, X(0), X(9)}}));
    EXPECT_EQ(curve.GetClickedPtIndices(), std::vector<int>{2});

    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(6), frame.get(), 1));
    EXPECT_EQ(Records(curve), (std::vector<Record>{{false, X(0), X(2)}, {true, X(2), X(6)}, {false, X(6), X(9)}}));
    EXPECT_EQ(curve.GetClickedPtIndices(), (std::vector<int>{2, 6}));
    EXPECT_EQ(curve.GetUnSelectedCurveSegNum(), 2);

    CPoint near8 = PixelOf(8);
    near8.x += 2;
    near8.y += 3;
    ASSERT_TRUE(curve.ClickSelectCurvePt(near8, frame.get(), 2));
    EXPECT_EQ(Records(curve), (std::vector<Record>{{true, X(0), X(2)}, {false, X(2), X(6)}, {true, X(6), X(9)}}));
    EXPECT_TRUE(curve.GetClickedPtIndices().empty());
    EXPECT_TRUE(curve.IsCurvePtSelected());
    EXPECT_FALSE(curve.IsCurveModify());
}

TEST_F(CGLCurvePointEditTest, FourArgumentClicksKeepBothVerticesForFurtherSideClicks) {
    CGLCurve curve = TenPoints();
    double radius = 100.0;
    const int first = curve.ClickMinDistPt(PixelOf(2), frame.get(), radius, true);
    ASSERT_EQ(first, 2);
    EXPECT_LT(radius, 5.0);
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(2), frame.get(), first, 0));
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(6), frame.get(), 6, 1));
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(8), frame.get(), -1, 2));
    EXPECT_EQ(Records(curve), (std::vector<Record>{{true, X(0), X(2)}, {false, X(2), X(6)}, {true, X(6), X(9)}}));
    EXPECT_EQ(curve.ClickCurvePtNum(), 2);
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(4), frame.get(), -1, 2));
    EXPECT_EQ(Records(curve), (std::vector<Record>{{false, X(0), X(2)}, {true, X(2), X(6)}, {false, X(6), X(9)}}));

    // Wrong steps drop the selection.
    EXPECT_FALSE(curve.ClickSelectCurvePt(PixelOf(4), frame.get(), 4, 1));
    EXPECT_FALSE(curve.IsCurvePtSelected());
    EXPECT_EQ(curve.ClickCurvePtNum(), 0);
    EXPECT_FALSE(curve.ClickSelectCurvePt(PixelOf(4), frame.get(), -1, 0));
    EXPECT_FALSE(curve.ClickSelectCurvePt(PixelOf(4), frame.get(), 4, 3));
    EXPECT_FALSE(CGLCurve().ClickSelectCurvePt(PixelOf(4), frame.get(), 0, 0));
}

TEST_F(CGLCurvePointEditTest, FailedClicksDropTheSelection) {
    CGLCurve curve = TenPoints();
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0));
    curve.CancelClickPt(true);
    EXPECT_TRUE(curve.IsCurvePtSelected());
    // Step 1 with no clicked vertex.
    EXPECT_FALSE(curve.ClickSelectCurvePt(PixelOf(6), frame.get(), 1));
    EXPECT_FALSE(curve.IsCurvePtSelected());
    // A click far from every vertex but inside the widened box.
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0));
    EXPECT_FALSE(curve.ClickSelectCurvePt(CPoint(200, 209), frame.get(), 1));
    EXPECT_FALSE(curve.IsCurvePtSelected());
    // Outside the widened box.
    EXPECT_FALSE(curve.ClickSelectCurvePt(CPoint(200, 240), frame.get(), 0));
    // Step 2 without two clicked vertices.
    EXPECT_FALSE(curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 2));
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0));
    curve.CancelClickPt(false);
    EXPECT_FALSE(curve.IsCurvePtSelected());
    EXPECT_EQ(curve.ClickCurvePtNum(), 0);
}

TEST_F(CGLCurvePointEditTest, NearestVertexHonoursTheWidenedScreenBox) {
    CGLCurve curve = TenPoints();
    CPoint lower, upper;
    curve.GetGLCurveScreenMinBox(frame.get(), lower, upper);
    double radius = 1000.0;
    EXPECT_EQ(curve.ClickMinDistPt(CPoint(upper.x + 10, 200), frame.get(), radius, true), 9);
    radius = 1000.0;
    EXPECT_EQ(curve.ClickMinDistPt(CPoint(upper.x + 11, 200), frame.get(), radius, true), -1);
    EXPECT_EQ(radius, 1000.0);
    EXPECT_EQ(curve.ClickMinDistPt(CPoint(upper.x + 11, 200), frame.get(), radius, false), 9);

    // A curve whose screen box is empty drops its selection.
    CGLCurve dot = Polyline({{0, 0}, {0, 0}});
    GLCurveSegData record;
    record.SetSegPoints({0, 0, 0, 0, 0, 0});
    dot.GetEditData().GetSegDatas().push_back(record);
    radius = 1000.0;
    EXPECT_EQ(dot.ClickMinDistPt(CPoint(200, 200), frame.get(), radius, false), -1);
    EXPECT_FALSE(dot.IsCurvePtSelected());
    EXPECT_EQ(curve.ClickMinDistPt(CPoint(200, 200), nullptr, radius, false), -1);
}

TEST_F(CGLCurvePointEditTest, TiesGoToTheLowerIndexWhateverTheThreadCount) {
    const CPoint click(200, 200);
    const Position3D c = World(click);
    // Vertices alternate between two places 7 units either side of the click.
    std::vector<std::pair<float, float>> xy;
    for (int i = 0; i < 400; ++i)
        xy.emplace_back(c.X() + (i % 2 ? 7.0f : -7.0f), c.Y());
    xy.emplace_back(c.X() + 30.0f, c.Y() + 30.0f);
    const int threads = omp_get_max_threads();
    for (int count : {1, 8, 3}) {
        omp_set_num_threads(count);
        CGLCurve curve = Polyline(xy);
        double radius = 50.0;
        EXPECT_EQ(curve.ClickMinDistPt(click, frame.get(), radius, true), 0) << count << " threads";
        EXPECT_NEAR(radius, 7.0, 1e-4);
        // The three-argument click picks the same vertex.
        ASSERT_TRUE(curve.ClickSelectCurvePt(click, frame.get(), 0));
        EXPECT_EQ(curve.GetClickedPtIndices(), std::vector<int>{0}) << count << " threads";
    }
    omp_set_num_threads(threads);
}

TEST_F(CGLCurvePointEditTest, SelectionAndEditingAgreeAcrossThreadCounts) {
    auto run = [this](int threads) {
        omp_set_num_threads(threads);
        CGLCurve curve = TenPoints();
        curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0);
        curve.ClickSelectCurvePt(PixelOf(6), frame.get(), 1);
        curve.MoveCurvePt(0.0, 10.0);
        curve.AcceptMoveCurvePt();
        return PointsOf(curve);
    };
    const int threads = omp_get_max_threads();
    const auto one = run(1);
    const auto eight = run(8);
    omp_set_num_threads(threads);
    EXPECT_EQ(one, eight);
    ASSERT_EQ(one.size(), 10u);
    EXPECT_EQ(one[4].second, 10.0f);
    EXPECT_EQ(one[1].second, 0.0f);
}

TEST_F(CGLCurvePointEditTest, ClosedCurveOuterSideRunsAcrossTheFirstPoint) {
    CGLCurve square = Rect(-100, -100, 100, 100);  // vertices at pixels (160,240) (240,240) (240,160) (160,160)
    ASSERT_TRUE(square.ClickSelectCurvePt(CPoint(240, 240), frame.get(), 1, 0));
    ASSERT_TRUE(square.ClickSelectCurvePt(CPoint(240, 160), frame.get(), 2, 1));
    ASSERT_TRUE(square.ClickSelectCurvePt(CPoint(150, 200), frame.get(), -1, 2));  // near the left edge
    const std::vector<GLCurveSegData>& records = square.getGLCurveSegData();
    ASSERT_EQ(records.size(), 2u);
    int selected = 0;
    for (const GLCurveSegData& r : records) {
        if (r.selected) {
            ++selected;
            EXPECT_GE(r.PointCount(), 4);
        } else {
            EXPECT_EQ(r.PointCount(), 2);
        }
    }
    EXPECT_EQ(selected, 1);
}

TEST_F(CGLCurvePointEditTest, RotationNeedsTheWholeCurveAndAnAngleAboveTheFloor) {
    CGLCurve curve = TenPoints();
    curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0);
    curve.ClickSelectCurvePt(PixelOf(6), frame.get(), 1);
    const auto partly = Records(curve);
    curve.RotateCurvePt(M_PI / 2, Position3D(0, 0, 0, 1));
    EXPECT_EQ(Records(curve), partly);

    CGLCurve whole = TenPoints();
    whole.ClickSelectCurvePt(PixelOf(2), frame.get(), 0);
    whole.RotateCurvePt(1e-6, Position3D(0, 0, 0, 1));
    EXPECT_EQ(whole.getGLCurveSegData()[0].points[0], X(0));
    EXPECT_EQ(whole.ClickCurvePtNum(), 1);
    whole.RotateCurvePt(M_PI / 2, Position3D(0, 0, 0, 1));
    EXPECT_EQ(whole.ClickCurvePtNum(), 0);
    const std::vector<float>& turned = whole.getGLCurveSegData()[0].points;
    EXPECT_NEAR(turned[0], 0.0f, 1e-4);
    EXPECT_NEAR(turned[1], -90.0f, 1e-4);
    ASSERT_TRUE(whole.AcceptMoveCurvePt());
    EXPECT_NEAR(whole.GetGLCurveMinBox().getMaxY(), 90.0, 1e-4);
    EXPECT_TRUE(whole.IsCurveModify());
    EXPECT_FALSE(whole.IsCurvePtSelected());
}

TEST_F(CGLCurvePointEditTest, DeletingEveryPointEmptiesTheCurve) {
    CGLCurve curve = TenPoints();
    EXPECT_FALSE(curve.AcceptDeleteCurvePt());
    ASSERT_TRUE(curve.ClickSelectCurvePt(PixelOf(3), frame.get(), 0));
    ASSERT_TRUE(curve.AcceptDeleteCurvePt());
    EXPECT_TRUE(curve.IsEmpty());
    EXPECT_TRUE(curve.IsCurveModify());
}

TEST_F(CGLCurvePointEditTest, DeletingSelectedPointsKeepsTheRest) {
    CGLCurve square = Rect(-100, -100, 100, 100);
    // Select the lower-right corner alone with a small drag around pixel (240, 240).
    ASSERT_TRUE(square.DragSelectCurvePt(CPoint(230, 230), CPoint(250, 250), frame.get(), false));
    ASSERT_TRUE(square.AcceptDeleteCurvePt());
    const auto left = PointsOf(square);
    ASSERT_EQ(left.size(), 4u);  // a closed triangle
    EXPECT_EQ(left.front(), left.back());
    for (const auto& p : left)
        EXPECT_FALSE(p.first == 100.0f && p.second == -100.0f);
    EXPECT_NEAR(square.GetArea(), 20000.0, 1e-3);
}

TEST_F(CGLCurvePointEditTest, DeletingAStretchOfAnOpenCurveSplitsIt) {
    CGLCurve curve = TenPoints();
    curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0);
    curve.ClickSelectCurvePt(PixelOf(6), frame.get(), 1);
    EXPECT_FALSE(curve.AcceptDeleteCurveSeg());  // two unselected stretches
    ASSERT_TRUE(curve.IsCurvePtSelected());
    std::vector<CGLCurve> pieces;
    ASSERT_TRUE(curve.AcceptDeleteCurveSeg(pieces));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(PointsOf(pieces[0]).size(), 3u);
    EXPECT_EQ(PointsOf(pieces[1]).size(), 4u);
    EXPECT_EQ(pieces[1].GetGeomCurve().GetStartPt().X(), X(6));
    EXPECT_NE(pieces[0].GetCurveGuid(), pieces[1].GetCurveGuid());
    EXPECT_EQ(pieces[0].GetCurveGuid().size(), 38u);
    EXPECT_TRUE(curve.IsEmpty());
    EXPECT_TRUE(curve.IsCurveModify());
    EXPECT_FALSE(curve.AcceptDeleteCurveSeg(pieces));

    // The single form keeps the one unselected stretch.
    CGLCurve other = TenPoints();
    other.ClickSelectCurvePt(PixelOf(2), frame.get(), 0);
    other.ClickSelectCurvePt(PixelOf(6), frame.get(), 1);
    other.ClickSelectCurvePt(PixelOf(8), frame.get(), 2);
    ASSERT_TRUE(other.AcceptDeleteCurveSeg());
    const auto kept = PointsOf(other);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front().first, X(2));
    EXPECT_EQ(kept.back().first, X(6));
    EXPECT_TRUE(other.IsCurveModify());
}

TEST_F(CGLCurvePointEditTest, DragSelectionsThatCollapseToAPointNeverSelect) {
    CGLCurve curve = TenPoints();
    ASSERT_TRUE(curve.DragSelectCurvePt(CPoint(176, 190), CPoint(198, 210), frame.get(), false));  // vertices 2..4
    const auto selection = Records(curve);
    ASSERT_EQ(selection.size(), 3u);
    EXPECT_EQ(selection[1], (Record{true, X(2), X(4)}));

    EXPECT_TRUE(curve.DragSelectCurvePt(CPoint(190, 200), CPoint(190, 200), frame.get(), true));
    EXPECT_EQ(Records(curve), selection);
    EXPECT_TRUE(curve.DragSelectCurvePt(std::vector<CPoint>(3, CPoint(190, 200)), frame.get(), true));
    EXPECT_EQ(Records(curve), selection);
    EXPECT_FALSE(curve.DragSelectCurvePt(std::vector<CPoint>(3, CPoint(190, 200)), frame.get(), false));
    EXPECT_FALSE(curve.IsCurvePtSelected());

    // A lasso around vertices 6 and 7.
    const std::vector<CPoint> lasso{{205, 190}, {225, 190}, {225, 210}, {205, 210}};
    ASSERT_TRUE(curve.DragSelectCurvePt(lasso, frame.get(), false));
    EXPECT_EQ(Records(curve)[1], (Record{true, X(6), X(7)}));
    // A drag that meets the box but no vertex.
    EXPECT_FALSE(curve.DragSelectCurvePt(CPoint(166, 195), CPoint(170, 205), frame.get(), false));
    EXPECT_FALSE(curve.IsCurvePtSelected());
}

TEST_F(CGLCurvePointEditTest, OffsetFailuresLeaveCurveAndSelectionAlone) {
    CGLCurve curve = TenPoints();
    curve.ClickSelectCurvePt(PixelOf(2), frame.get(), 0);
    EXPECT_EQ(curve.AcceptOffsetCurve(5.0, false), -1);  // open curve
    EXPECT_TRUE(curve.IsCurvePtSelected());
    EXPECT_EQ(PointsOf(curve).size(), 10u);
    EXPECT_FALSE(curve.IsCurveModify());

    CGLCurve square = Rect(0, 0, 10, 10);
    ASSERT_EQ(square.AcceptOffsetCurve(1.0, true), 1);
    EXPECT_NEAR(square.GetArea(), 144.0, 1.0);
    EXPECT_TRUE(square.IsCurveModify());
    EXPECT_FALSE(square.IsCurvePtSelected());
}

TEST(CGLCurveAddPointTest, CrossingPointsAreInsertedAndTheChangeIsMarked) {
    CGLCurve line = Polyline({{0, 0}, {10, 5}, {20, 0}, {30, 5}});
    ASSERT_TRUE(line.AddCurvePt(Position3D(15, -5, 0, 1), Position3D(15, 10, 0, 1)));
    const auto pts = PointsOf(line);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(pts[2], std::make_pair(15.0f, 2.5f));
    EXPECT_EQ(pts.back(), std::make_pair(30.0f, 5.0f));
    EXPECT_TRUE(line.IsCurveModify());
    EXPECT_EQ(line.GetEditData().GetCurvePoints().size(), 15u);  // a new pass on the new points

    CGLCurve square = Rect(0, 0, 10, 10);
    EXPECT_FALSE(square.AddCurvePt(Position3D(2, 2, 0, 1), Position3D(8, 8, 0, 1)));      // wholly inside
    EXPECT_FALSE(square.AddCurvePt(Position3D(10, 10, 0, 1), Position3D(20, 20, 0, 1)));  // touches a corner
    EXPECT_FALSE(square.AddCurvePt(Position3D(20, 20, 0, 1), Position3D(30, 30, 0, 1)));  // far away
    EXPECT_FALSE(square.IsCurveModify());
    ASSERT_TRUE(square.AddCurvePt(Position3D(5, 5, 0, 1), Position3D(5, 15, 0, 1)));
    EXPECT_EQ(PointsOf(square).size(), 6u);
    EXPECT_TRUE(square.IsClosed());
    EXPECT_DOUBLE_EQ(square.GetArea(), 100.0);
    ASSERT_NE(square.GetGoesGeom(), nullptr);
    EXPECT_EQ(square.GetGoesGeom()->getNumPoints(), 6u);
    EXPECT_TRUE(square.IsCurveModify());
}

}  // namespace

namespace {

GLCurveSegData Record(bool selected, const std::vector<std::pair<float, float>>& xy) {
    std::vector<float> pts;
    for (const auto& [x, y] : xy)
        pts.insert(pts.end(), {x, y, 3.0f});
    GLCurveSegData r;
    r.SetSegPoints(pts);
    r.selected = selected;
    return r;
}

TEST(CGLCurveEditPointTest, GatheringDropsThePointsSharedByNeighbours) {
    // Closed: (selected, unselected of 5 points, selected) gives the middle 3 points, closed with z 0.
    CGLCurve ring = Rect(0, 0, 10, 10);
    ring.GetEditData().GetSegDatas() = {Record(true, {{0, 0}, {1, 0}}),
                                        Record(false, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}),
                                        Record(true, {{5, 0}, {0, 0}})};
    std::vector<float> points;
    ASSERT_TRUE(CGLCurveInternals::GetCurveEditPoint(ring, false, points));
    EXPECT_EQ(points, (std::vector<float>{2, 0, 3, 3, 0, 3, 4, 0, 3, 2, 0, 0}));

    // Open: the first and the last record keep the curve's own ends.
    CGLCurve line = Polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    line.GetEditData().GetSegDatas() = {Record(false, {{0, 0}, {1, 0}}), Record(true, {{1, 0}, {2, 0}, {3, 0}}),
                                        Record(false, {{3, 0}, {4, 0}})};
    points.clear();
    ASSERT_TRUE(CGLCurveInternals::GetCurveEditPoint(line, false, points));
    EXPECT_EQ(points, (std::vector<float>{0, 0, 3, 4, 0, 3}));
    points.clear();
    ASSERT_TRUE(CGLCurveInternals::GetCurveEditPoint(line, true, points));
    EXPECT_EQ(points.size(), 15u);

    // A single unselected record of an open curve keeps its first point and drops its last.
    line.GetEditData().GetSegDatas() = {Record(false, {{0, 0}, {1, 0}, {2, 0}})};
    points.clear();
    ASSERT_TRUE(CGLCurveInternals::GetCurveEditPoint(line, false, points));
    EXPECT_EQ(points, (std::vector<float>{0, 0, 3, 1, 0, 3}));

    // One selected record: true, and the list is left alone; no record: false.
    line.GetEditData().GetSegDatas() = {Record(true, {{0, 0}, {1, 0}})};
    points = {9};
    EXPECT_TRUE(CGLCurveInternals::GetCurveEditPoint(line, false, points));
    EXPECT_EQ(points, std::vector<float>{9});
    line.GetEditData().GetSegDatas().clear();
    EXPECT_FALSE(CGLCurveInternals::GetCurveEditPoint(line, false, points));

    // A closed curve left with two points or fewer keeps none.
    ring.GetEditData().GetSegDatas() = {Record(true, {{0, 0}, {1, 0}}), Record(false, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}),
                                        Record(true, {{4, 0}, {0, 0}})};
    points.clear();
    EXPECT_FALSE(CGLCurveInternals::GetCurveEditPoint(ring, false, points));
    EXPECT_TRUE(points.empty());
}

}  // namespace
