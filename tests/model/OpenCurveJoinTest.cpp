/*
 * Joins open curves that share an end point and checks the resulting line, the ids used and the
 * map they come from. Curves enter a map under their own id; a join starts from one id, attaches
 * curves that meet the ends of that start curve, writes the line to an output curve and lists the
 * ids in the order used. The map is not changed by joining, so used curves are taken out by a
 * separate call with those ids.
 */
#include "model/OpenCurveJoin.h"

#include "CurveShapes.h"

#include <gtest/gtest.h>

namespace {

using XY = std::vector<std::pair<float, float>>;

TEST(OpenCurveJoinTest, OnlyOpenCurvesEnterAndTheFirstCopyStays) {
    OpenCurveMap map;
    AddOpenCurveToMap(map, Rect(0, 0, 1, 1));
    EXPECT_TRUE(map.empty());
    CGLCurve line = Polyline({{0, 0}, {1, 0}});
    AddOpenCurveToMap(map, line);
    // The new geometry keeps the curve's id, so the second add meets an existing key. The start
    // point at x = 0 shows that the first copy was kept and not overwritten with the one at 5.
    line.SetGeomCurve(GeomCurve(std::vector<float>{5, 5, 0, 6, 6, 0}));
    AddOpenCurveToMap(map, line);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(line.GetCurveGuid()).GetGeomCurve().GetStartPt().X(), 0.0f);
}

// A from (0,0) to (10,0); the other curve meets one of A's ends in each of the four ways.
TEST(OpenCurveJoinTest, JoinsAtBothEndsInBothDirections) {
    // The start curve keeps its direction and the other is turned when needed. A curve from (0,0)
    // to (0,10) is reversed to end at (0,0) and put in front, while one that ends there goes in
    // front as it is. The shared point appears once, so two curves of two points give three.
    struct Case {
        const char* name;
        XY other;
        XY joined;
    } cases[] = {
        {"starts where A starts", {{0, 0}, {0, 10}}, {{0, 10}, {0, 0}, {10, 0}}},
        {"ends where A starts", {{0, 10}, {0, 0}}, {{0, 10}, {0, 0}, {10, 0}}},
        {"starts where A ends", {{10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"ends where A ends", {{10, 10}, {10, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
    };
    for (const Case& c : cases) {
        OpenCurveMap map;
        CGLCurve a = Polyline({{0, 0}, {10, 0}});
        CGLCurve b = Polyline(c.other);
        AddOpenCurveToMap(map, a);
        AddOpenCurveToMap(map, b);
        CGLCurve out;
        // The output keeps the id it had before the call and takes over only the geometry, so it
        // does not collide with either source curve.
        const std::string outId = out.GetCurveGuid();
        std::vector<std::string> joined;
        EXPECT_TRUE(JoinOpenCurves(map, a.GetCurveGuid(), &out, joined)) << c.name;
        EXPECT_EQ(PointsOf(out), c.joined) << c.name;
        EXPECT_EQ(joined, (std::vector<std::string>{a.GetCurveGuid(), b.GetCurveGuid()})) << c.name;
        EXPECT_EQ(out.GetCurveGuid(), outId);
    }
}

// Starting from b puts a in front of it, which gives the same points as starting from a. Only the
// id list differs, as it begins with the start curve.
TEST(OpenCurveJoinTest, JoiningFromEitherCurveGivesTheSameLine) {
    OpenCurveMap map;
    CGLCurve a = Polyline({{0, 0}, {10, 0}});
    CGLCurve b = Polyline({{10, 0}, {10, 10}});
    AddOpenCurveToMap(map, a);
    AddOpenCurveToMap(map, b);
    CGLCurve fromA, fromB;
    std::vector<std::string> joinedA, joinedB;
    ASSERT_TRUE(JoinOpenCurves(map, a.GetCurveGuid(), &fromA, joinedA));
    ASSERT_TRUE(JoinOpenCurves(map, b.GetCurveGuid(), &fromB, joinedB));
    const XY expected{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(PointsOf(fromA), expected);
    EXPECT_EQ(PointsOf(fromB), expected);
    EXPECT_EQ(joinedB, (std::vector<std::string>{b.GetCurveGuid(), a.GetCurveGuid()}));
}

// Other curves are compared with the ends (0,0) and (10,0) of the start curve, not with the
// growing line. C begins at (20,0), so it stays out whatever its place in the map.
TEST(OpenCurveJoinTest, EndsStayFixedWhileCurvesAreAttached) {
    // C touches only the far end of B, which is attached first: C is not picked up.
    OpenCurveMap map;
    CGLCurve a = Polyline({{0, 0}, {10, 0}});
    CGLCurve b = Polyline({{10, 0}, {20, 0}});
    CGLCurve c = Polyline({{20, 0}, {30, 0}});
    for (const CGLCurve* curve : {&a, &b, &c})
        AddOpenCurveToMap(map, *curve);
    CGLCurve out;
    std::vector<std::string> joined;
    ASSERT_TRUE(JoinOpenCurves(map, a.GetCurveGuid(), &out, joined));
    EXPECT_EQ(joined.size(), 2u);
    EXPECT_EQ(PointsOf(out).back(), std::make_pair(20.0f, 0.0f));
}

TEST(OpenCurveJoinTest, UnknownOrLonelyCurvesDoNotJoin) {
    OpenCurveMap map;
    CGLCurve a = Polyline({{0, 0}, {10, 0}});
    CGLCurve far = Polyline({{50, 50}, {60, 60}});
    AddOpenCurveToMap(map, a);
    AddOpenCurveToMap(map, far);
    CGLCurve out = Polyline({{1, 1}, {2, 2}});
    std::vector<std::string> joined;
    // An unknown start id leaves both the output curve and the id list untouched.
    EXPECT_FALSE(JoinOpenCurves(map, "[missing]", &out, joined));
    EXPECT_TRUE(joined.empty());
    EXPECT_EQ(PointsOf(out), (XY{{1, 1}, {2, 2}}));
    // A known start curve without a partner also returns false, yet its points are copied to the
    // output and its id is listed. Callers must go by the return value, not by whether the list is
    // empty.
    EXPECT_FALSE(JoinOpenCurves(map, a.GetCurveGuid(), &out, joined));
    EXPECT_EQ(joined, std::vector<std::string>{a.GetCurveGuid()});
    EXPECT_EQ(PointsOf(out), (XY{{0, 0}, {10, 0}}));
}

// Two curves add two ends each to the one point already there, so five in all; the middle point
// (6,6) is not an end.
TEST(OpenCurveJoinTest, EndPointsAndRemoval) {
    OpenCurveMap map;
    CGLCurve a = Polyline({{0, 0}, {10, 0}});
    CGLCurve b = Polyline({{5, 5}, {6, 6}, {7, 7}});
    AddOpenCurveToMap(map, a);
    AddOpenCurveToMap(map, b);
    std::vector<Position3D> ends(1);
    GetOpenCurveEndPoints(map, ends);
    ASSERT_EQ(ends.size(), 5u);  // appended to what was there
    // The ids decide which curve comes first in the map, so the expected ends are taken from the
    // map's own first entry.
    const auto& first = map.begin()->second.GetGeomCurve();
    EXPECT_TRUE(ends[1].isEqual(first.GetStartPt()));
    EXPECT_TRUE(ends[2].isEqual(first.GetEndPt()));
    // An id that is not in the map is passed over without stopping the removal of the others.
    RemoveOpenCurvesFromMap(map, {a.GetCurveGuid(), "[missing]"});
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first, b.GetCurveGuid());
}

}  // namespace
