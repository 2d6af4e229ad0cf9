/*
 * Checks cut path preparation on small shapes whose results can be worked out by hand. The start
 * search for closed loops is tested alone first, then the pick of the nearest path, whose closed
 * loops come out rotated to that start, and last the collection of curves into segments and their
 * ordering. These calls take start, direction, point and pen by reference and may change them, so
 * the tests set fresh ones before a call and look at them after it.
 */
#include "cutting/CutPathPreparation.h"

#include "../model/CurveShapes.h"
#include "model/CGLCurveModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Path = std::vector<Position3D>;

Position3D P(float x, float y) {
    return Position3D(x, y, 0.0f, 1.0f);
}

Path Loop(std::initializer_list<std::pair<float, float>> xy) {
    Path path;
    for (const auto& [x, y] : xy)
        path.push_back(P(x, y));
    return path;
}

// The rectangle 100 by 50, corners from (0, 0) counter-clockwise, first corner repeated.
Path Rectangle() {
    return Loop({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
}

Vector3D Dir(float x, float y) {
    const float l = std::sqrt(x * x + y * y);
    return Vector3D(x / l, y / l, 0.0f, 0.0f);
}

void ExpectNear(const Vector3D& v, const Vector3D& expected, const char* name) {
    EXPECT_NEAR(v.X(), expected.X(), 1e-5) << name;
    EXPECT_NEAR(v.Y(), expected.Y(), 1e-5) << name;
}

// points must not be empty. The ends have to be exactly equal for closed, so a single point counts
// as a closed loop.
CutPathRecord Record(const Path& points) {
    CutPathRecord r;
    r.points = points;
    r.first = points.front();
    r.last = points.back();
    r.closed = points.front().X() == points.back().X() && points.front().Y() == points.back().Y() &&
               points.front().Z() == points.back().Z();
    return r;
}

TEST(CutPathPreparation, LoopStartRules) {
    const struct {
        const char* name;
        Path loop;
        // Index passed in; chosen is what the call leaves in it: the start vertex for result 1, or
        // for result 2 the first vertex of the side on which point lies.
        int start;
        Vector3D direction;
        int result;
        int chosen;
        Position3D point;  // for result 2
        Vector3D after;
    } cases[] = {
        {"rectangle along +x: bottom side's first vertex", Rectangle(), 0, Dir(1, 0), 1, 0, P(0, 0), Dir(1, 0)},
        {"rectangle at 45 degrees: middle of the first longest side", Rectangle(), 0, Dir(1, 1), 2, 0, P(50, 0),
         Dir(1, 0)},
        {"rectangle along +y: the right side is aligned", Rectangle(), 0, Dir(0, 1), 1, 1, P(0, 0), Dir(0, 1)},
        {"vertex inside a straight run", Loop({{0, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}), 0, Dir(0, 1), 1,
         1, P(0, 0), Dir(1, 0)},
        {"short side then a long one: 30 % along the long one", Loop({{0, 0}, {5, 0}, {5, 30}, {0, 30}, {0, 0}}), 0,
         Dir(1, 0), 2, 1, P(5, 9), Dir(0, 1)},
        {"long side then one of exactly 6", Loop({{0, 0}, {20, 0}, {20, 6}, {0, 6}, {0, 0}}), 1, Dir(1, 0), 2, 1,
         P(20, 1.8f), Dir(0, 1)},
        {"small square at 45 degrees: midpoint of its first side", Loop({{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}), 0,
         Dir(1, 1), 2, 0, P(2.5f, 0), Dir(1, 0)},
    };
    // Two rows by number: sides of 5 and then 30 start 30 % along the second, 0.3 * 30 = 9 up from
    // (5, 0); a second side of 6 gives 0.3 * 6 = 1.8. The 45 degree rectangle takes the middle of
    // side 0, though side 2 is as long.
    for (const auto& c : cases) {
        int start = c.start;
        Vector3D direction = c.direction;
        Position3D point = P(-1, -1);
        EXPECT_EQ(FindLoopStartPt(c.loop, start, direction, point), c.result) << c.name;
        EXPECT_EQ(start, c.chosen) << c.name;
        ExpectNear(direction, c.after, c.name);
        if (c.result == 2) {
            EXPECT_NEAR(point.X(), c.point.X(), 1e-4) << c.name;
            EXPECT_NEAR(point.Y(), c.point.Y(), 1e-4) << c.name;
        }
    }
}

// The rectangle has 5 points, so 5 is the first index past its end. A single point and an empty
// loop have no side to start on, even at index 0.
TEST(CutPathPreparation, LoopStartChangesNothingOutOfRange) {
    const struct {
        Path loop;
        int start;
    } cases[] = {{Rectangle(), 5}, {Rectangle(), 9}, {Rectangle(), -1}, {Loop({{3, 4}}), 0}, {Path{}, 0}};
    for (const auto& c : cases) {
        int start = c.start;
        Vector3D direction = Dir(1, 1);
        Position3D point = P(-1, -1);
        EXPECT_EQ(FindLoopStartPt(c.loop, start, direction, point), 1);
        EXPECT_EQ(start, c.start);
        ExpectNear(direction, Dir(1, 1), "unchanged");
        EXPECT_TRUE(point.isEqual(P(-1, -1)));
    }
}

TEST(CutPathPreparation, TinyLoopTurnsTowardTheOriginWhenItsSideDoes) {
    // Sides of 1 mm: no vertex qualifies and no side is longer than 2.
    Path loop = Loop({{10, 10}, {11, 10}, {11, 11}, {10, 11}, {10, 10}});
    int start = 0;
    // No side runs at 45 degrees, so a direction taken from a side would show below.
    Vector3D direction = Dir(1, 1);
    Position3D point = P(-1, -1);
    EXPECT_EQ(FindLoopStartPt(loop, start, direction, point), 1);
    // The first longest side ends at (11, 10); its direction +x is far from the origin's.
    EXPECT_EQ(start, 0);
    ExpectNear(direction, Dir(1, 1), "kept");
}

TEST(CutPathPreparation, PicksNearestOpenEndWithTies) {
    const CGLCurveModel model;
    const Position3D pen = P(0, 0);
    {
        // Two paths as near: the earlier one; ends equally far: forwards.
        std::vector<CutPathRecord> records{Record(Loop({{0, 10}, {10, 10}, {0, -10}})),
                                           Record(Loop({{10, 0}, {20, 0}}))};
        Vector3D direction = Dir(1, 0);
        Path points;
        Position3D end;
        // Both ends of the first path and the near end of the second lie 10 from the pen, so only
        // the tie rules decide.
        ASSERT_TRUE(PickNextCutPath(model, pen, direction, records, points, end));
        EXPECT_EQ(records[0].used, 1);
        EXPECT_EQ(records[1].used, 0);
        ASSERT_EQ(points.size(), 3u);
        EXPECT_TRUE(points[0].isEqual(P(0, 10)));
        EXPECT_TRUE(end.isEqual(P(0, -10)));
        ExpectNear(direction, Dir(1, 0), "forwards");
    }
    {
        // The last point is nearer: cut backwards, ending at the first point.
        std::vector<CutPathRecord> records{Record(Loop({{50, 0}, {3, 4}}))};
        Vector3D direction = Dir(1, 0);
        Path points;
        Position3D end;
        // The ends are 50 and 5 away, so the cut starts at (3, 4), and its first side, (50, 0) -
        // (3, 4), gives the direction (47, -4).
        ASSERT_TRUE(PickNextCutPath(model, pen, direction, records, points, end));
        EXPECT_TRUE(points.front().isEqual(P(3, 4)));
        EXPECT_TRUE(end.isEqual(P(50, 0)));
        ExpectNear(direction, Dir(47, -4), "backwards");
    }
    {
        // 1e8 away or more: never picked, outputs untouched.
        std::vector<CutPathRecord> records{Record(Loop({{1e8f, 0}, {2e8f, 0}}))};
        Vector3D direction = Dir(0, 1);
        Path points{P(7, 7)};
        Position3D end = P(8, 8);
        EXPECT_FALSE(PickNextCutPath(model, pen, direction, records, points, end));
        EXPECT_EQ(points.size(), 1u);
        EXPECT_TRUE(end.isEqual(P(8, 8)));
        ExpectNear(direction, Dir(0, 1), "untouched");
        EXPECT_EQ(records[0].used, 0);
    }
}

TEST(CutPathPreparation, ClosedLoopIsRotatedToItsStart) {
    const CGLCurveModel model;
    std::vector<CutPathRecord> records{Record(Rectangle())};
    // With (1, 0) the loop would start at its corner (0, 0); at 45 degrees it starts in the middle
    // of the first side, which makes the rotation visible.
    Vector3D direction = Dir(1, 1);
    Path points;
    Position3D end;
    ASSERT_TRUE(PickNextCutPath(model, P(0, 0), direction, records, points, end));
    // Result 2 at (50, 0): one point more, starting and ending at the new point.
    const Path expected = Loop({{50, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}, {50, 0}});
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(points[i].isEqual(expected[i])) << i;
    EXPECT_TRUE(end.isEqual(P(50, 0)));
    ExpectNear(direction, Dir(1, 0), "first side");
}

TEST(CutPathPreparation, DirectionCarriedOverIsThatOfThePickedPath) {
    const CGLCurveModel model;
    // The near open path runs at 45 degrees; the far loop's start search turns the
    // direction to +x, but the loop is not picked.
    std::vector<CutPathRecord> records{Record(Loop({{1, 1}, {11, 11}})),
                                       Record(Loop({{1000, 0}, {1100, 0}, {1100, 50}, {1000, 50}, {1000, 0}}))};
    // The loop comes second, after the open path has become the nearest; a single direction shared
    // by search and result would end as +x instead of (1, 1).
    Vector3D direction = Dir(0, 1);
    Path points;
    Position3D end;
    ASSERT_TRUE(PickNextCutPath(model, P(0, 0), direction, records, points, end));
    EXPECT_EQ(records[0].used, 1);
    ExpectNear(direction, Dir(1, 1), "picked path");
}

TEST(CutPathPreparation, SegmentsAreCollectedAndOrderedFromThePen) {
    CGLCurveModel model;
    model.segmentPositions = {0.0, 100.0, 200.0};
    CGLCurve empty;
    CGLCurve near = Polyline({{10, 10}, {20, 10}});
    CGLCurve far = Polyline({{90, 90}, {80, 90}});
    CGLCurve crossing = Polyline({{150, 50}, {180, 50}});
    const std::vector<CGLCurve*> curves{nullptr, &empty, &far, &near, &crossing};
    std::vector<BoxRecord> entries;
    // Entry i stands for curves[i]. The null and the empty curve add no path, and the others keep
    // the order of the entries, so far comes before near until they are ordered.
    for (int i = 0; i < 5; ++i)
        entries.push_back({P(0, 0), i});
    SegmentPathMap paths;
    CollectSegmentPaths(model, curves, entries, paths, 0.001);
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].size(), 2u);
    ASSERT_EQ(paths[1].size(), 1u);
    EXPECT_TRUE(paths[0][0].front().isEqual(P(90, 90)));

    Position3D pen = P(0, 0);
    // From (0, 0) the end (10, 10) is 14.1 away and (80, 90) 120.4. From (20, 10) it is 100 to
    // (80, 90) and 106.3 to (90, 90), so far is cut backwards. The pen then enters segment 1 from
    // (90, 90), 72.1 from (150, 50).
    OrderCutPaths(model, pen, paths);
    // The near path first, then the far one from its nearer end (80, 90).
    EXPECT_TRUE(paths[0][0].front().isEqual(P(10, 10)));
    EXPECT_TRUE(paths[0][1].front().isEqual(P(80, 90)));
    EXPECT_TRUE(paths[0][1].back().isEqual(P(90, 90)));
    EXPECT_TRUE(paths[1][0].front().isEqual(P(150, 50)));
    EXPECT_TRUE(pen.isEqual(P(180, 50)));
}

TEST(CutPathPreparation, SegmentKeepsItsOrderWhenAPathIsOutOfReach) {
    const CGLCurveModel model;
    SegmentPathMap paths;
    paths[0] = {Loop({{50, 0}, {60, 0}}), Loop({{1e9f, 0}, {2e9f, 0}}), Loop({{1, 0}, {2, 0}})};
    Position3D pen = P(0, 0);
    // From x = 0 the path at 1 is cut first and leaves the pen at 2, then the one at 50 leaves it
    // at 60. The third lies beyond 1e8, and two picks for three paths leave the list as it was.
    OrderCutPaths(model, pen, paths);
    EXPECT_TRUE(paths[0][0].front().isEqual(P(50, 0)));
    EXPECT_TRUE(paths[0][2].front().isEqual(P(1, 0)));
    // The picks that succeeded still moved the pen.
    EXPECT_TRUE(pen.isEqual(P(60, 0)));
}

}  // namespace
