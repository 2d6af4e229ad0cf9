/*
 * Tests the steps that turn loose contours into nested groups, beginning with the point and
 * contour operations they rest on. JoinImportContours links pieces whose ends lie close together,
 * marks the results closed or open and drops the very short ones. NestImportContours then sorts
 * the contours into groups of indices, outer contour first. The nesting cases set the closed
 * status by hand, so they do not depend on the joining pass.
 */
#include "files/ContourJoiner.h"

#include "tests/files/ImportTestShapes.h"

#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Joining reports its outcome through the status and keeps dropped contours in the list, so the
// results have to be picked out by a status of zero or more.
std::vector<ImportContour> Live(const std::vector<ImportContour>& list) {
    std::vector<ImportContour> out;
    for (const ImportContour& c : list)
        if (c.GetStatus() >= 0)
            out.push_back(c);
    return out;
}

}  // namespace

TEST(ImportPoint, AngleAndRotation) {
    EXPECT_DOUBLE_EQ(ImportPoint(1, 0, 0).Angle(), 0.0);
    EXPECT_NEAR(ImportPoint(0, 1, 0).Angle(), kImportPi / 2, 1e-12);
    // Angles run from 0 up to two pi, so the direction straight down is three quarters of a turn
    // and not a negative angle.
    EXPECT_NEAR(ImportPoint(0, -1, 0).Angle(), kImportTwoPi - kImportPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(ImportPoint(1e-7, 0, 0).Angle(), 0.0);
    // Rotation is counter-clockwise, about the origin and in radians.
    const ImportPoint r = ImportPoint(1, 0, 0).Rotated(kImportPi / 2);
    EXPECT_NEAR(r.x, 0.0, 1e-12);
    EXPECT_NEAR(r.y, 1.0, 1e-12);
    // Assignment copies the coordinates and the bulge but keeps the target's own valid flag. Code
    // that reuses a point has to set that flag itself.
    ImportPoint target(5, 5, 5);
    target.valid = false;
    target = ImportPoint(1, 2, 3, 0.5);
    EXPECT_FALSE(target.valid);
    EXPECT_EQ(target.bulge, 0.5);
}

TEST(ImportContour, TryCloseAndJoinCases) {
    // Exact gap: closed without a new point.
    ImportContour exact = MakeContour({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    EXPECT_TRUE(exact.TryClose());
    EXPECT_EQ(exact.GetPoints().size(), 4u);
    EXPECT_EQ(exact.GetKind(), ImportContour::kKindClosed);

    // A gap below the tolerance: the first point is appended, the length grows by the gap.
    ImportContour gap = MakeContour({{0, 0}, {10, 0}, {10, 10}, {0, 0.004}});
    // The tolerance has to exceed the gap of 0.004; only then may the end be linked to the start.
    gap.SetTolerance(0.005);
    const double before = gap.GetLength();
    EXPECT_TRUE(gap.TryClose());
    EXPECT_EQ(gap.GetPoints().size(), 5u);
    EXPECT_NEAR(gap.GetLength(), before + 0.004, 1e-12);

    // Closed by its flag (a closed DXF polyline): the side back to the first point is drawn and
    // counted; a loop that already ends on its first point keeps its length.
    ImportContour flagged = MakeContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The open side is 10 long, far beyond a joining tolerance, so it is the flag that closes this
    // contour. The length goes from 30 to 40.
    flagged.SetClosed(true);
    EXPECT_TRUE(flagged.TryClose());
    EXPECT_EQ(flagged.GetPoints().size(), 5u);
    EXPECT_DOUBLE_EQ(flagged.GetLength(), 40.0);
    // Closing a second time must change nothing, or the side would be counted twice.
    EXPECT_TRUE(flagged.TryClose());
    EXPECT_DOUBLE_EQ(flagged.GetLength(), 40.0);
    ImportContour ended = MakeContour({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    ended.SetClosed(true);
    EXPECT_TRUE(ended.TryClose());
    EXPECT_EQ(ended.GetPoints().size(), 4u);
    EXPECT_NEAR(ended.GetLength(), 20.0 + std::sqrt(200.0), 1e-12);

    // The expected number is Join's return value, which tells which ends met, or -1 if the
    // contours stay apart. The two pairs are the ends of the first contour afterwards.
    struct Case {
        std::vector<std::pair<double, double>> a, b;
        int expected;
        std::pair<double, double> first, last;
    };
    // Code 1 puts b in front of a, and 2 does the same with b reversed. Code 3 appends b, and 4
    // appends it reversed. In 5 and 6 both ends meet and the result is a loop that starts and ends
    // at (1, 0): b already runs back to a's start in 5 and has to be turned round in 6.
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}}, {{-1, 0}, {0, 0}}, 1, {-1, 0}, {1, 0}},
        {{{0, 0}, {1, 0}}, {{0, 0}, {-1, 0}}, 2, {-1, 0}, {1, 0}},
        {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, 3, {0, 0}, {2, 0}},
        {{{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}, 4, {0, 0}, {2, 0}},
        {{{0, 0}, {1, 0}}, {{1, 0}, {0.5, 1}, {0, 0}}, 5, {1, 0}, {1, 0}},
        {{{0, 0}, {1, 0}}, {{0, 0}, {0.5, 1}, {1, 0}}, 6, {1, 0}, {1, 0}},
        {{{0, 0}, {1, 0}}, {{5, 5}, {6, 6}}, -1, {0, 0}, {1, 0}},
        // The same half twice is no loop.
        {{{0, 0}, {0.5, 1}, {1, 0}}, {{1, 0}, {0.5, 1}, {0, 0}}, -1, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        ImportContour a = MakeContour(c.a);
        ImportContour b = MakeContour(c.b);
        // Only the contour that takes in the other one is given a tolerance here.
        a.SetTolerance(1e-6);
        EXPECT_EQ(a.Join(b), c.expected);
        EXPECT_DOUBLE_EQ(a.GetFirstPoint().x, c.first.first);
        EXPECT_DOUBLE_EQ(a.GetFirstPoint().y, c.first.second);
        EXPECT_DOUBLE_EQ(a.GetLastPoint().x, c.last.first);
        EXPECT_DOUBLE_EQ(a.GetLastPoint().y, c.last.second);
        if (c.expected != -1) {
            // Join keeps both copies of the shared point, so the sizes simply add up. The repeats
            // are removed later, in JoinImportContours.
            EXPECT_EQ(a.GetPoints().size(), c.a.size() + c.b.size());
            EXPECT_EQ(a.GetKind(), ImportContour::kKindJoined);
        }
    }
}

TEST(ImportContour, SameContourForwardsAndBackwards) {
    const ImportContour a = MakeContour({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(a.IsSameContour(MakeContour({{0, 0}, {1, 0}, {1, 1}})));
    // Read backwards this is the same path, and an end that is off by 0.00005 still matches; the
    // 0.001 in the next check does not.
    EXPECT_TRUE(a.IsSameContour(MakeContour({{1, 1}, {1, 0}, {0, 0.00005}})));
    EXPECT_FALSE(a.IsSameContour(MakeContour({{0, 0}, {1, 0}, {1, 1.001}})));
    // The ends agree here, but a path without the middle corner is a different contour.
    EXPECT_FALSE(a.IsSameContour(MakeContour({{0, 0}, {1, 1}})));
}

TEST(JoinImportContours, FourLinesMakeOneClosedContour) {
    // The second line touches neither end of the first, so the square can only be found by going
    // on through the list after each join.
    std::vector<ImportContour> list = {MakeContour({{0, 0}, {10, 0}}), MakeContour({{10, 10}, {0, 10}}),
                                       MakeContour({{10, 0}, {10, 10}}), MakeContour({{0, 10}, {0, 0}})};
    JoinImportContours(list, 0.01);
    const auto live = Live(list);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].GetStatus(), ImportContour::kClosed);
    EXPECT_NEAR(ContourArea(live[0]), 100.0, 1e-9);
    EXPECT_NEAR(live[0].GetLength(), 40.0, 1e-9);
    // The duplicates at the joints are gone.
    EXPECT_EQ(live[0].GetPoints().size(), 5u);
}

TEST(JoinImportContours, GapsAgainstTheSweeps) {
    struct Case {
        double gap;
        size_t contours;
    };
    // With 0.01 as the argument, ends 0.004 apart are joined and ends 0.006 apart are not, so the
    // reach is less than the number passed in.
    for (const Case& c : {Case{0.0, 1}, Case{0.004, 1}, Case{0.006, 2}}) {
        std::vector<ImportContour> list = {MakeContour({{0, 0}, {10, 0}, {10, 10}}),
                                           MakeContour({{10 + c.gap, 10}, {0, 10}, {0, c.gap}})};
        JoinImportContours(list, 0.01);
        const auto live = Live(list);
        EXPECT_EQ(live.size(), c.contours) << c.gap;
        for (const auto& l : live) {
            // The same gap is used at both joints, so the halves either close fully or stay two
            // open contours; a single open piece would show that only one joint was made.
            EXPECT_EQ(l.GetStatus(), c.contours == 1 ? ImportContour::kClosed : ImportContour::kOpen);
        }
    }
}

TEST(JoinImportContours, ShortContoursAreDropped) {
    std::vector<ImportContour> list = {MakeContour({{0, 0}, {0.003, 0}}), MakeContour({{5, 5}, {9, 9}}),
                                       MakeContour({{1, 1}})};
    JoinImportContours(list, 0.01);
    // A length of 0.003 and a single point are too little to keep. The diagonal between them in
    // the list survives as an open contour, and all three keep their indices.
    EXPECT_EQ(list[0].GetStatus(), ImportContour::kDropped);
    EXPECT_EQ(list[1].GetStatus(), ImportContour::kOpen);
    EXPECT_EQ(list[2].GetStatus(), ImportContour::kDropped);
}

// The end-point grid must give the joins a scan of every pair gives: random pieces of
// broken polygons, checked against the total length and the closed areas.
TEST(JoinImportContours, ScatteredPiecesCloseIntoTheirPolygons) {
    // A fixed seed gives the same pieces on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<ImportContour> list;
    double expectedArea = 0.0;
    const int polygons = 60;
    for (int p = 0; p < polygons; ++p) {
        // The rectangles stand on a grid with a spacing of 30 and are at most 19 wide and high.
        // Neighbours are thus at least 11 apart, and no side can be joined to the wrong rectangle.
        const double x = (p % 10) * 30.0;
        const double y = (p / 10) * 30.0;
        const double w = 5.0 + random() % 15;
        const double h = 5.0 + random() % 15;
        expectedArea += w * h;
        const std::vector<std::pair<double, double>> corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (int side = 0; side < 4; ++side) {
            auto a = corners[static_cast<size_t>(side)];
            // The remainder leads the fourth side back to corner 0.
            auto b = corners[static_cast<size_t>((side + 1) % 4)];
            // Turning sides round at random makes the joins meet start to start and end to end as
            // well, not only head to tail.
            if (random() % 2)
                std::swap(a, b);
            list.push_back(MakeContour({a, b}));
        }
    }
    std::shuffle(list.begin(), list.end(), random);
    JoinImportContours(list, 0.01);
    const auto live = Live(list);
    ASSERT_EQ(live.size(), static_cast<size_t>(polygons));
    double area = 0.0;
    for (const auto& c : live) {
        EXPECT_EQ(c.GetStatus(), ImportContour::kClosed);
        area += ContourArea(c);
    }
    // The count alone would not notice corners linked in the wrong order; the summed area would.
    EXPECT_NEAR(area, expectedArea, 1e-6);
}

// A group lists indices into contours, the outer one first and then what lies inside it. In {1, 2,
// 0} contour 1 is the outline, 2 its hole and 0 the square within the hole. Repeated contours
// appear once, larger groups come before smaller ones, and open contours come last even when they
// span more.
TEST(NestImportContours, Groups) {
    struct Case {
        const char* name;
        std::vector<ImportContour> contours;
        std::vector<ImportGroup> groups;
    };
    std::vector<Case> cases;
    cases.push_back({"square in a square", {Square(2, 2, 4), Square(0, 0, 10)}, {{1, 0}}});
    cases.push_back({"same square twice", {Square(0, 0, 10), Square(0, 0, 10)}, {{0}}});
    cases.push_back(
        {"square in the hole of a square", {Square(4, 4, 2), Square(0, 0, 10), Square(2, 2, 6)}, {{1, 2, 0}}});
    cases.push_back({"the same hole twice", {Square(0, 0, 10), Square(2, 2, 3), Square(2, 2, 3)}, {{0, 1}}});
    cases.push_back({"side by side", {Square(0, 0, 1), Square(5, 0, 2)}, {{1}, {0}}});
    cases.push_back({"open last", {MakeContour({{0, 0}, {100, 100}}), Square(0, 0, 1)}, {{1}, {0}}});
    // Invalid rings, as a joining pass can leave them, relate on their valid form. A square
    // whose inner square hangs on a cut drawn the same way round: GEOS throws on it.
    const ImportContour keyhole =
        MakeContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}, {0, 0}});
    cases.push_back({"square in the solid of a keyhole ring", {Square(1, 1, 1), keyhole}, {{1, 0}}});
    cases.push_back({"square in the eye of a keyhole ring", {Square(4, 4, 2), keyhole}, {{1}, {0}}});
    // A square traced twice covers nothing to GEOS as it is.
    cases.push_back({"square in a square traced twice",
                     {Square(2, 2, 4),
                      MakeContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})},
                     {{1, 0}}});
    for (Case& c : cases) {
        for (ImportContour& contour : c.contours) {
            // Closed as the joining pass leaves them; the open one stays open.
            if (contour.GetPoints().size() > 2)
                contour.SetStatus(ImportContour::kClosed);
        }
        std::vector<ImportGroup> groups;
        ASSERT_TRUE(NestImportContours(c.contours, groups)) << c.name;
        EXPECT_EQ(groups, c.groups) << c.name;
        // The contour that leads the first group must also carry the mark of an outer contour.
        EXPECT_EQ(c.contours[static_cast<size_t>(c.groups[0][0])].GetOuter(), 1) << c.name;
    }
    // Without contours the call fails and leaves the caller's groups as they were.
    std::vector<ImportContour> none;
    std::vector<ImportGroup> kept = {{5}};
    EXPECT_FALSE(NestImportContours(none, kept));
    EXPECT_EQ(kept.size(), 1u);
}

TEST(NestImportContours, RingNeedsFourCoordinates) {
    // A ring counts its repeated first point, so two points make three coordinates at best, which
    // is too few. Three points make four.
    EXPECT_EQ(ContourToLinearRing(MakeContour({{0, 0}, {1, 0}}).GetPoints(), true), nullptr);
    EXPECT_NE(ContourToLinearRing(MakeContour({{0, 0}, {1, 0}, {1, 1}}).GetPoints(), true), nullptr);
    EXPECT_NE(ContourToPolygon(MakeContour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).GetPoints(), false), nullptr);
}
