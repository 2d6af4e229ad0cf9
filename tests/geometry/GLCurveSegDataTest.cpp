#include "geometry/GLCurveSegData.h"

#include <gtest/gtest.h>

#include "tests/geometry/PointMatchers.h"
#include "tests/geometry/TestPoints.h"

namespace {

GLCurveSegData record(const std::vector<std::pair<float, float>>& xy) {
    GLCurveSegData r;
    r.SetSegPoints(flat(xy));
    return r;
}

}  // namespace

TEST(GLCurveSegData, SetSegPointsAndReset) {
    GLCurveSegData r = record({{1, 2}, {3, 4}});
    r.selected = true;
    r.SetIndex(3);
    EXPECT_TRUE(PointNear(r.startPt, 1, 2, 0, 0));
    EXPECT_TRUE(PointNear(r.endPt, 3, 4, 0, 0));
    EXPECT_EQ(r.indexList, (std::vector<int>{3}));

    r.SetIndex(-1);
    EXPECT_EQ(r.index, -1);
    EXPECT_EQ(r.indexList, (std::vector<int>{3}));

    r.SetSegPoints({1, 2});
    EXPECT_FALSE(r.selected);
    EXPECT_TRUE(r.points.empty());
    EXPECT_TRUE(PointNear(r.endPt, 0, 0, 0, 0));
    EXPECT_TRUE(r.indexList.empty());
}

TEST(GLCurveSegData, AppendAndPrependDropSharedPoint) {
    struct Case {
        std::vector<std::pair<float, float>> own, given;
        bool prepend, reversed;
        std::vector<std::pair<float, float>> out;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, false, false, {{0, 0}, {1, 0}, {2, 0}}},
        {{{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}, false, true, {{0, 0}, {1, 0}, {2, 0}}},
        // A record of one point keeps both copies.
        {{{1, 0}}, {{1, 0}, {2, 0}}, false, false, {{1, 0}, {1, 0}, {2, 0}}},
        {{{1, 0}, {2, 0}}, {{0, 0}, {1, 0}}, true, false, {{0, 0}, {1, 0}, {2, 0}}},
        {{{1, 0}, {2, 0}}, {{1, 0}, {0, 0}}, true, true, {{0, 0}, {1, 0}, {2, 0}}},
        {{{1, 0}, {2, 0}}, {{1, 0}}, true, false, {{1, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        GLCurveSegData r = record(c.own);
        if (c.prepend)
            r.PrependPoints(flat(c.given), c.reversed);
        else
            r.AppendPoints(flat(c.given), c.reversed);
        EXPECT_EQ(r.points, flat(c.out)) << (c.prepend ? "prepend" : "append") << " reversed " << c.reversed;
        EXPECT_TRUE(PointNear(r.startPt, c.out.front().first, c.out.front().second, 0, 0));
        EXPECT_TRUE(PointNear(r.endPt, c.out.back().first, c.out.back().second, 0, 0));
    }
}

TEST(GLCurveSegData, JoinPointsLeaveEndsToCaller) {
    GLCurveSegData r = record({{0, 0}, {1, 0}});
    // Forward: a first point within 0.01 of the record's last is a repeat.
    r.AppendJoinPoints(flat({{1.005f, 0}, {2, 0}}), false, false);
    EXPECT_EQ(r.points, flat({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(PointNear(r.endPt, 1, 0, 0, 0));

    // dropEnds leaves out the first and last given point.
    r.AppendJoinPoints(flat({{9, 9}, {3, 0}, {4, 0}, {9, 9}}), false, true);
    EXPECT_EQ(r.points, flat({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));

    // Reversed: only an exact repeat is dropped.
    GLCurveSegData rev = record({{0, 0}, {1, 0}});
    rev.AppendJoinPoints(flat({{2, 0}, {1.005f, 0}}), true, false);
    EXPECT_EQ(rev.points, flat({{0, 0}, {1, 0}, {1.005f, 0}, {2, 0}}));

    GLCurveSegData pre = record({{2, 0}, {3, 0}});
    pre.PrependJoinPoints(flat({{9, 9}, {1, 0}, {2, 0}, {9, 9}}), false, true);
    EXPECT_EQ(pre.points, flat({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(PointNear(pre.startPt, 2, 0, 0, 0));
    pre.PrependJoinPoints(flat({{1, 0}, {0, 0}}), true, false);
    EXPECT_EQ(pre.points, flat({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST(GLCurveSegData, TranslateMovesPointsAndEnds) {
    GLCurveSegData r = record({{0, 0}, {1, 2}});
    r.Translate(Vector3D(1, 1, 5, 0));
    EXPECT_EQ(r.points, (std::vector<float>{1, 1, 5, 2, 3, 5}));
    EXPECT_TRUE(PointNear(r.endPt, 2, 3, 5, 0));

    GLCurveSegData empty;
    empty.Translate(Vector3D(1, 1, 1, 0));
    EXPECT_TRUE(PointNear(empty.startPt, 0, 0, 0, 0));
}
