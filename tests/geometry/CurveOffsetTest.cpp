#include <geos/geom/Polygon.h>
#include <geos/operation/valid/IsValidOp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/GLCurveEditData.h"
#include "geometry/GeosBridge.h"
#include "tests/geometry/TestPoints.h"

namespace {

const std::vector<float> kSquare = flat({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});

GLCurveEditData offsetEditing(const std::vector<float>& pts) {
    GLCurveEditData edit;
    edit.Init(pts, BoundBox(pts));
    return edit;
}

std::vector<float> offsetDragRect(float x0, float y0, float x1, float y1) {
    return flat({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

GLCurveSegData offsetRecord(const std::vector<std::pair<float, float>>& xy, bool selected) {
    GLCurveSegData r;
    r.SetSegPoints(flat(xy));
    r.selected = selected;
    return r;
}

bool closes(const std::vector<float>& out) {
    const size_t n = out.size();
    return n >= 6 && out[0] == out[n - 3] && out[1] == out[n - 2];
}

// The outline as a polygon, to measure it and check that it is valid.
std::unique_ptr<geos::geom::Polygon> polygonOf(const std::vector<float>& out) {
    std::unique_ptr<geos::geom::Polygon> poly;
    CreateGeosPolygonPtr(poly, out, {});
    return poly;
}

bool valid(const geos::geom::Polygon& poly) {
    return geos::operation::valid::IsValidOp(&poly).isValid();
}

// Distance from (x, y) to the boundary of the square [0, 100]^2, for points outside it.
double outsideDistance(float x, float y) {
    const double dx = std::max({0.0 - x, 0.0, x - 100.0});
    const double dy = std::max({0.0 - y, 0.0, y - 100.0});
    return std::hypot(dx, dy);
}

}  // namespace

TEST(CurveOffset, WholeSquareGrowsWithRoundedCorners) {
    const GLCurveEditData edit = offsetEditing(kSquare);
    std::vector<float> out;
    ASSERT_EQ(edit.OffsetCurve(5, out, true), 1);
    ASSERT_TRUE(closes(out));
    for (size_t i = 0; i + 2 < out.size(); i += 3)
        EXPECT_NEAR(outsideDistance(out[i], out[i + 1]), 5.0, 1e-4) << "point " << i / 3;
    const auto poly = polygonOf(out);
    ASSERT_TRUE(poly);
    EXPECT_TRUE(valid(*poly));
    // Sides 5 outward; each corner a quarter circle of radius 5 in 8 segments.
    const double cornerArea = 4 * 8 * 0.5 * 25 * std::sin(std::numbers::pi / 16);
    EXPECT_NEAR(poly->getArea(), 10000 + 4 * 500 + cornerArea, 1e-2);
    EXPECT_EQ(out.size() / 3, 4u * 9 + 1);
}

TEST(CurveOffset, WholeSquareShrunkAwayAnswersMinusOne) {
    const GLCurveEditData edit = offsetEditing(kSquare);
    std::vector<float> out;
    EXPECT_EQ(edit.OffsetCurve(-60, out, true), -1);
    EXPECT_TRUE(out.empty());
    // A point copy that does not close is no polygon.
    const GLCurveEditData open = offsetEditing(flat({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    EXPECT_EQ(open.OffsetCurve(5, out, true), -1);
}

TEST(CurveOffset, SelectedSideMovesAndJoins) {
    struct Case {
        double distance;
        double area, minY;
    };
    const Case cases[] = {{10, 11000, -10}, {-10, 9000, 10}, {0, 10000, 0}};
    for (const Case& c : cases) {
        GLCurveEditData edit = offsetEditing(kSquare);
        ASSERT_TRUE(edit.DragSelectPt(offsetDragRect(-1, -1, 101, 1), false));
        ASSERT_EQ(edit.GetSegDatas().size(), 2u);
        std::vector<float> out;
        ASSERT_EQ(edit.OffsetCurve(c.distance, out, false), 1) << c.distance;
        EXPECT_TRUE(closes(out)) << c.distance;
        const auto poly = polygonOf(out);
        ASSERT_TRUE(poly) << c.distance;
        EXPECT_TRUE(valid(*poly)) << c.distance;
        EXPECT_NEAR(poly->getArea(), c.area, 1e-3) << c.distance;
        const BoundBox box(out);
        EXPECT_NEAR(box.getMinY(), c.minY, 1e-4) << c.distance;
        EXPECT_NEAR(box.getMaxY(), 100, 1e-4) << c.distance;
        EXPECT_NEAR(box.getMinX(), 0, 1e-4) << c.distance;
        EXPECT_NEAR(box.getMaxX(), 100, 1e-4) << c.distance;
    }
}

TEST(CurveOffset, SelectedRunsAroundStartAreMergedFirst) {
    GLCurveEditData edit = offsetEditing(kSquare);
    edit.SetSelectedSegments({});
    // The bottom side and the left side, both ending at the start point, as two runs.
    edit.GetSegDatas() = {offsetRecord({{0, 0}, {100, 0}}, true), offsetRecord({{100, 0}, {100, 100}, {0, 100}}, false),
                          offsetRecord({{0, 100}, {0, 0}}, true)};
    std::vector<float> out;
    ASSERT_EQ(edit.OffsetCurve(10, out, false), 1);
    const auto poly = polygonOf(out);
    ASSERT_TRUE(poly);
    EXPECT_TRUE(valid(*poly));
    // One L-shaped run gets a rounded outer corner (two segments); two separate runs
    // would leave the corner square [-10, 0]^2 unfilled (area 12000).
    const double roundCorner = 2 * 0.5 * 100 * std::sin(std::numbers::pi / 4);
    EXPECT_NEAR(poly->getArea(), 12000 + roundCorner, 1e-2);
}

TEST(CurveOffset, ResultCodesWithoutOutline) {
    std::vector<float> out = {42};
    // An open curve with a selection.
    GLCurveEditData open = offsetEditing(flat({{0, 0}, {10, 0}, {20, 5}, {30, 0}}));
    ASSERT_TRUE(open.DragSelectPt(offsetDragRect(9, -1, 21, 6), false));
    EXPECT_EQ(open.OffsetCurve(5, out, false), -1);
    EXPECT_EQ(out, std::vector<float>{42});

    // Nothing selected.
    const GLCurveEditData idle = offsetEditing(kSquare);
    EXPECT_EQ(idle.OffsetCurve(5, out, false), 0);
    EXPECT_EQ(out, std::vector<float>{42});
}

TEST(CurveOffset, RandomOutlinesGiveValidPolygons) {
    std::mt19937 rng(2108);
    std::uniform_real_distribution<float> radius(30.0f, 60.0f);
    std::uniform_real_distribution<double> distance(-8.0, 8.0);
    std::uniform_int_distribution<int> count(5, 12);
    int selectedRuns = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const int n = count(rng);
        std::vector<std::pair<float, float>> ring;
        for (int i = 0; i < n; ++i) {
            const double angle = 2 * std::numbers::pi * (i + 0.3 * (rng() % 3)) / n;
            const float r = radius(rng);
            ring.emplace_back(static_cast<float>(100 + r * std::cos(angle)),
                              static_cast<float>(100 + r * std::sin(angle)));
        }
        ring.push_back(ring.front());
        const std::vector<float> pts = flat(ring);
        const double d = distance(rng);

        std::vector<float> whole;
        const GLCurveEditData all = offsetEditing(pts);
        if (all.OffsetCurve(d, whole, true) == 1) {
            ASSERT_TRUE(closes(whole)) << "trial " << trial;
            const auto poly = polygonOf(whole);
            ASSERT_TRUE(poly) << "trial " << trial;
            EXPECT_TRUE(valid(*poly)) << "trial " << trial;
        }

        GLCurveEditData part = offsetEditing(pts);
        const auto& a = ring[1];
        const auto& b = ring[2];
        if (!part.DragSelectPt(offsetDragRect(std::min(a.first, b.first) - 0.5f, std::min(a.second, b.second) - 0.5f,
                                              std::max(a.first, b.first) + 0.5f, std::max(a.second, b.second) + 0.5f),
                               false))
            continue;
        std::vector<float> moved;
        ASSERT_EQ(part.OffsetCurve(d, moved, false), 1) << "trial " << trial;
        ++selectedRuns;
        ASSERT_TRUE(closes(moved)) << "trial " << trial;
        const auto poly = polygonOf(moved);
        ASSERT_TRUE(poly) << "trial " << trial;
        EXPECT_TRUE(valid(*poly)) << "trial " << trial << " distance " << d;
    }
    EXPECT_GT(selectedRuns, 30);
}
