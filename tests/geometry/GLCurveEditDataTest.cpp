#include "geometry/GLCurveEditData.h"

#include <gtest/gtest.h>

#include "tests/geometry/PointMatchers.h"
#include "tests/geometry/TestPoints.h"

namespace {

// Drag outline of an axis-aligned rectangle, closed.
std::vector<float> dragRect(float x0, float y0, float x1, float y1) {
    return flat({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

GLCurveEditData editing(const std::vector<float>& pts) {
    GLCurveEditData edit;
    edit.Init(pts, BoundBox(pts));
    return edit;
}

GLCurveSegData record(const std::vector<std::pair<float, float>>& xy, bool selected) {
    GLCurveSegData r;
    r.SetSegPoints(flat(xy));
    r.selected = selected;
    return r;
}

// An open polyline along x: (0, 0), (1, 0), ..., (5, 0).
const std::vector<float> kOpenSix = flat({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});

// A closed octagon-like ring of 8 points whose last equals its first.
const std::vector<float> kClosedRing = flat({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}, {0, 0}});

}  // namespace

TEST(GLCurveEditData, DragOverWholeBoxSelectsEverythingWithZ) {
    const std::vector<float> pts = flat({{0, 0}, {4, 1}, {2, 3}}, 2.5f);
    GLCurveEditData edit = editing(pts);
    ASSERT_TRUE(edit.DragSelectPt(dragRect(-1, -1, 5, 5), false));
    ASSERT_EQ(edit.GetSegDatas().size(), 1u);
    EXPECT_TRUE(edit.GetSegDatas()[0].selected);
    EXPECT_EQ(edit.GetSegDatas()[0].points, pts);
    EXPECT_TRUE(PointNear(edit.GetStartPt(), 0, 0, 0, 0));
    EXPECT_TRUE(PointNear(edit.GetEndPt(), 2, 3, 0, 0));
}

TEST(GLCurveEditData, OpenCurveRecordsShareBoundaryVertices) {
    GLCurveEditData edit = editing(kOpenSix);
    ASSERT_TRUE(edit.DragSelectPt(dragRect(1.5f, -1, 3.5f, 1), false));
    const auto& records = edit.GetSegDatas();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(records[0].selected);
    EXPECT_EQ(records[0].points, flat({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(records[1].selected);
    EXPECT_EQ(records[1].points, flat({{2, 0}, {3, 0}}));
    EXPECT_FALSE(records[2].selected);
    EXPECT_EQ(records[2].points, flat({{3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(records[2].index, -1);
    EXPECT_TRUE(records[2].indexList.empty());
}

TEST(GLCurveEditData, ClosedCurveJoinsWrapAroundRun) {
    GLCurveEditData edit = editing(kClosedRing);
    // Only point 3, (20, 10).
    ASSERT_TRUE(edit.DragSelectPt(dragRect(19, 9, 21, 11), false));
    const auto& records = edit.GetSegDatas();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].selected);
    EXPECT_EQ(records[0].points, flat({{20, 10}, {20, 20}, {10, 20}, {0, 20}, {0, 0}, {10, 0}, {20, 0}, {20, 10}}));
    EXPECT_TRUE(records[1].selected);
    EXPECT_EQ(records[1].points, flat({{20, 10}}));
}

TEST(GLCurveEditData, DragThatSelectsNothingKeepsRecords) {
    GLCurveEditData edit = editing(kOpenSix);
    ASSERT_TRUE(edit.DragSelectPt(dragRect(1.5f, -1, 3.5f, 1), false));
    EXPECT_FALSE(edit.DragSelectPt(dragRect(10, 10, 11, 11), false));
    EXPECT_EQ(edit.GetSegDatas().size(), 3u);
    // A drag outline that is not a polygon selects nothing either.
    EXPECT_FALSE(edit.DragSelectPt(flat({{0, 0}, {1, 1}}), false));
    EXPECT_EQ(edit.GetSegDatas().size(), 3u);
    EXPECT_EQ(edit.GetSelectRegion(), nullptr);
}

TEST(GLCurveEditData, AdditiveDragUnitesRegions) {
    // A zigzag, so that the two end drags do not cover the curve's box corners.
    GLCurveEditData edit = editing(flat({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}}));
    ASSERT_TRUE(edit.DragSelectPt(dragRect(-0.5f, -0.5f, 0.5f, 0.5f), false));
    ASSERT_TRUE(edit.DragSelectPt(dragRect(4.5f, 0.5f, 5.5f, 1.5f), true));
    const auto& records = edit.GetSegDatas();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].selected);
    EXPECT_EQ(records[0].points, flat({{0, 0}}));
    EXPECT_FALSE(records[1].selected);
    EXPECT_EQ(records[1].PointCount(), 6);
    EXPECT_TRUE(records[2].selected);
    EXPECT_EQ(records[2].points, flat({{5, 1}}));

    // Without add the second drag replaces the first.
    ASSERT_TRUE(edit.DragSelectPt(dragRect(4.5f, 0.5f, 5.5f, 1.5f), false));
    ASSERT_EQ(edit.GetSegDatas().size(), 2u);
    EXPECT_FALSE(edit.GetSegDatas()[0].selected);
}

TEST(GLCurveEditData, SetSelectedSegmentsMergesAtEndPoint) {
    GLCurveEditData edit = editing(kClosedRing);
    // A selected run ending on the first point and one starting there, around the ring.
    edit.SetSelectedSegments({record({{0, 20}, {0, 0}}, true), record({{0, 0}, {10, 0}, {20, 0}}, false),
                              record({{20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}}, false),
                              record({{0, 0}, {10, 0}}, true)});
    const auto& records = edit.GetSegDatas();
    // The first two records touching the end point are 0 and 1, whose flags differ.
    ASSERT_EQ(records.size(), 4u);

    edit.SetSelectedSegments({record({{0, 20}, {0, 0}}, true),
                              record({{20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}}, false),
                              record({{0, 0}, {10, 0}}, true)});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].selected);
    EXPECT_EQ(records[0].points, flat({{0, 20}, {0, 0}, {10, 0}}));
    EXPECT_TRUE(PointNear(records[0].endPt, 10, 0, 0, 0));
}

TEST(GLCurveEditData, MergeSkipsUnselectedUnlessAny) {
    GLCurveEditData edit = editing(kClosedRing);
    edit.SetSelectedSegments({});
    std::vector<GLCurveSegData> records = {record({{0, 20}, {0, 0}}, false), record({{0, 0}, {10, 0}}, true),
                                           record({{10, 20}, {0, 20}, {0, 0}}, true)};
    edit.MergeSegmentsAtEndPoint(records, false);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].points, flat({{10, 20}, {0, 20}, {0, 0}, {10, 0}}));
}

TEST(GLCurveEditData, SetSelectedSegmentsNeedsPointCopy) {
    GLCurveEditData edit;
    edit.SetSelectedSegments({record({{0, 0}, {1, 0}}, true)});
    EXPECT_TRUE(edit.GetSegDatas().empty());
}

TEST(GLCurveEditData, TranslateMovesCopyBoxAndRecords) {
    GLCurveEditData edit = editing(kOpenSix);
    ASSERT_TRUE(edit.DragSelectPt(dragRect(1.5f, -1, 3.5f, 1), false));
    edit.Translate(Vector3D(1, 2, 3, 0));
    EXPECT_EQ(edit.GetCurvePoints()[0], 1.0f);
    EXPECT_EQ(edit.GetCurvePoints()[2], 3.0f);
    EXPECT_TRUE(PointNear(edit.GetStartPt(), 1, 2, 0, 0));
    EXPECT_EQ(edit.GetBox().getMaxX(), 6.0);
    EXPECT_TRUE(PointNear(edit.GetSegDatas()[1].startPt, 3, 2, 3, 0));
}

TEST(GLCurveEditData, CancelAndAssignment) {
    GLCurveEditData edit = editing(kOpenSix);
    ASSERT_TRUE(edit.DragSelectPt(dragRect(1.5f, -1, 3.5f, 1), false));
    edit.GetPointLists().push_back({Position3D()});

    GLCurveEditData target;
    target = edit;
    EXPECT_EQ(target.GetSegDatas().size(), 3u);
    EXPECT_EQ(target.GetSelectRegion(), nullptr);
    EXPECT_TRUE(target.GetPointLists().empty());
    const GLCurveEditData copy(edit);
    EXPECT_EQ(copy.GetCurvePoints(), kOpenSix);

    edit.Cancel(false);
    EXPECT_TRUE(edit.GetSegDatas().empty());
    EXPECT_EQ(edit.GetSelectRegion(), nullptr);
    EXPECT_EQ(edit.GetCurvePoints(), kOpenSix);
    edit.Cancel(true);
    EXPECT_TRUE(edit.GetCurvePoints().empty());
}

TEST(GLCurveEditData, BuildSegmentsOnEmptyCopyMakesNothing) {
    GLCurveEditData edit;
    std::vector<CurvePtEntry> entries = {{true, 0}};
    std::vector<CurveSegRun> runs;
    EXPECT_FALSE(edit.BuildSegments(entries, false, runs));
    EXPECT_TRUE(runs.empty());

    GLCurveEditData some = editing(kOpenSix);
    std::vector<CurvePtEntry> outOfRange = {{true, 1}, {true, 99}, {true, 2}};
    EXPECT_TRUE(some.BuildSegments(outOfRange, false, runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].points, flat({{1, 0}, {2, 0}}));
}
