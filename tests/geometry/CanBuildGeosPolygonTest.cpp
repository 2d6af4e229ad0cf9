/*
 * Checks whether an outline is accepted as a polygon and, when it crosses itself, where the
 * crossing is reported. Fixed outlines cover closing, merging and too few points, and a table
 * covers reading a location out of an error message. The last test compares the verdict with a
 * brute-force edge check on random rings. Error points start from one known value, so a test can
 * tell a reported location from a point that was never written.
 */
#include "geometry/CanBuildGeosPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "tests/geometry/PointMatchers.h"
#include "tests/geometry/TestPoints.h"

namespace {

// Its z of 0 differs from the 80 that a reported location carries, so even a crossing at the
// origin would be noticed.
const Position3D kUntouched(0, 0, 0, 1);

bool untouched(const Position3D& p) {
    return p.X() == 0 && p.Y() == 0 && p.Z() == 0 && p.W() == 1;
}

// Positive when b lies to the left of the line from o to a, negative to the right, zero on it. The
// differences are taken in double to keep the sign reliable for float input.
double cross(const std::pair<float, float>& o, const std::pair<float, float>& a, const std::pair<float, float>& b) {
    return (double(a.first) - o.first) * (double(b.second) - o.second) -
           (double(a.second) - o.second) * (double(b.first) - o.first);
}

// Each segment must have its ends on opposite sides of the other. For (0,0)-(10,10) and
// (10,0)-(0,10) the four values are 100, -100, -100 and 100, so they cross.
bool segmentsCross(const std::pair<float, float>& a, const std::pair<float, float>& b, const std::pair<float, float>& c,
                   const std::pair<float, float>& d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Brute force: some two edges that share no vertex cross.
bool selfCrossing(const std::vector<std::pair<float, float>>& ring) {
    // The ring repeats its first point at the end, so it has one edge fewer than points; it must
    // not be empty. Starting j at i + 2 skips the neighbouring edge.
    const size_t n = ring.size() - 1;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges meet at the closing point, which is no crossing.
            if (i == 0 && j == n - 1)
                continue;
            if (segmentsCross(ring[i], ring[i + 1], ring[j], ring[j + 1]))
                return true;
        }
    return false;
}

double distanceToSegment(float px, float py, const std::pair<float, float>& a, const std::pair<float, float>& b) {
    const double dx = b.first - a.first, dy = b.second - a.second;
    // Projects the point onto the line; clamping t then keeps the nearest spot within the segment.
    // The ends must differ, since the squared length is the divisor.
    double t = ((px - a.first) * dx + (py - a.second) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.first + t * dx - px, a.second + t * dy - py);
}

}  // namespace

TEST(CanBuildGeosPolygon, SquareIsBuildable) {
    Position3D error = kUntouched;
    EXPECT_TRUE(CanBuildGeosPolygon(flat({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), error));
    EXPECT_TRUE(untouched(error));
    // This form goes in without the first corner repeated and is still buildable.
    EXPECT_TRUE(CanBuildGeosPolygon(points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), error));
    EXPECT_TRUE(untouched(error));
}

TEST(CanBuildGeosPolygon, FigureEightReportsCrossing) {
    // The two diagonals cross at (5, 5), which is not a vertex of the outline.
    const std::vector<std::pair<float, float>> eight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
    Position3D error = kUntouched;
    EXPECT_FALSE(CanBuildGeosPolygon(flat(eight), error));
    EXPECT_TRUE(PointNear(error, 5, 5, 80, 1e-4f));
    EXPECT_EQ(error.W(), 1.0f);

    Position3D fromPoints = kUntouched;
    EXPECT_FALSE(CanBuildGeosPolygon(points(eight), fromPoints));
    EXPECT_TRUE(PointNear(fromPoints, 5, 5, 80, 1e-4f));
}

TEST(CanBuildGeosPolygon, TooFewPointsLeaveErrorPointAlone) {
    Position3D error = kUntouched;
    // The first outline is closed but has only two different corners; the second has three but
    // does not return to its start.
    EXPECT_FALSE(CanBuildGeosPolygon(flat({{0, 0}, {10, 0}, {0, 0}}), error));
    EXPECT_FALSE(CanBuildGeosPolygon(flat({{0, 0}, {10, 0}, {10, 10}}), error));
    EXPECT_FALSE(CanBuildGeosPolygon(std::vector<float>{}, error));
    EXPECT_TRUE(untouched(error));
}

TEST(CanBuildGeosPolygon, PointsNearEachOtherAreMerged) {
    Position3D error = kUntouched;
    // The fourth point lies 0.04 from the first and is merged away.
    EXPECT_TRUE(CanBuildGeosPolygon(points({{0, 0}, {10, 0}, {5, 8}, {0.04f, 0}}), error));
    EXPECT_TRUE(untouched(error));
    // Two of three points within 0.05: fewer than three distinct points.
    EXPECT_FALSE(CanBuildGeosPolygon(points({{0, 0}, {10, 0}, {10.03f, 0}}), error));
    EXPECT_TRUE(untouched(error));
}

TEST(CanBuildGeosPolygon, ErrorLocationFromMessage) {
    struct Case {
        const char* message;
        bool read;
        float x, y;
    };
    // In the readable rows the location is the last pair of numbers, so the coordinates inside
    // LINESTRING must not be picked up. 1e999 exceeds double, while 1e300 fits double but not
    // float; both must leave the point alone.
    const Case cases[] = {
        {"TopologyException: side location conflict at 12.5 -7", true, 12.5f, -7},
        {"TopologyException: found non-noded intersection between LINESTRING (0 0, 1 1) at 0.5 0.5", true, 0.5f, 0.5f},
        {"1 2", true, 1, 2},
        {"IllegalArgumentException: Points of LinearRing do not form a closed linestring", false, 0, 0},
        {"at 3 x4", false, 0, 0},
        {"12", false, 0, 0},
        {"", false, 0, 0},
        {"huge at 1e999 2", false, 0, 0},
        // A number for the double test but out of float range: the conversion error is swallowed.
        {"tiny at -1e999 2", false, 0, 0},
        {"wide at 1e300 2", false, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh point for each row, so a location read earlier cannot hide a missing write.
        Position3D error = kUntouched;
        ReadGeosErrorLocation(c.message, error);
        if (c.read) {
            EXPECT_TRUE(PointNear(error, c.x, c.y, 80, 0)) << c.message;
        } else {
            EXPECT_TRUE(untouched(error)) << c.message;
        }
    }
}

TEST(CanBuildGeosPolygon, AgreesWithBruteForceOnRandomPolygons) {
    // The fixed seed repeats the same rings on each run with the same standard library, so a trial
    // number identifies a failing ring.
    std::mt19937 rng(6112);
    std::uniform_real_distribution<float> coord(0.0f, 100.0f);
    std::uniform_int_distribution<int> count(4, 9);
    int crossing = 0, simple = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<std::pair<float, float>> ring(count(rng));
        for (auto& p : ring)
            p = {coord(rng), coord(rng)};
        // Even trials are made simple; odd ones keep their random order and may or may not cross.
        if (trial % 2 == 0) {
            // Sorted by angle around their mean: a simple polygon.
            float cx = 0, cy = 0;
            for (const auto& p : ring) {
                cx += p.first / ring.size();
                cy += p.second / ring.size();
            }
            std::sort(ring.begin(), ring.end(), [cx, cy](const auto& a, const auto& b) {
                return std::atan2(a.second - cy, a.first - cx) < std::atan2(b.second - cy, b.first - cx);
            });
        }
        // Closed only after sorting, which would otherwise move the repeated point. selfCrossing()
        // and the edge loop below both rely on it.
        ring.push_back(ring.front());
        const bool expectCrossing = selfCrossing(ring);
        (expectCrossing ? crossing : simple)++;

        Position3D error = kUntouched;
        const bool buildable = CanBuildGeosPolygon(flat(ring), error);
        ASSERT_EQ(buildable, !expectCrossing) << "trial " << trial;
        if (buildable) {
            EXPECT_TRUE(untouched(error)) << "trial " << trial;
            continue;
        }
        // The reported point lies on at least two edges of the outline.
        int edgesThrough = 0;
        // A ring may cross itself in several places and any of them may be reported, so the point
        // is checked against the edges and not against one expected spot.
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            if (distanceToSegment(error.X(), error.Y(), ring[i], ring[i + 1]) < 1e-3)
                ++edgesThrough;
        EXPECT_GE(edgesThrough, 2) << "trial " << trial;
        EXPECT_EQ(error.Z(), 80.0f);
    }
    // Without enough rings of both kinds, agreement would prove little. The 200 sorted trials
    // alone should clear the second limit.
    EXPECT_GT(crossing, 100);
    EXPECT_GT(simple, 150);
}
