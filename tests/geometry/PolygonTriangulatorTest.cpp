#include "geometry/PolygonTriangulator.h"

#include <geos/geom/Coordinate.h>
#include <geos/geom/CoordinateArraySequence.h>
#include <geos/geom/Geometry.h>
#include <geos/geom/GeometryFactory.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Ring = std::vector<std::array<double, 3>>;
using Triangle = std::array<int, 3>;

struct Result {
    int count = 0;
    std::vector<Triangle> triangles;
};

std::vector<Position3D> AsPositions(const Ring& ring) {
    std::vector<Position3D> out;
    for (const auto& p : ring)
        out.emplace_back(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), 1.0f);
    return out;
}

// Runs the triangulator as the mesh builder does: the normal from the outer ring.
Result Triangulate(const Ring& outer, const std::vector<Ring>& holes = {}, const double* normal = nullptr) {
    std::vector<double> points;
    for (const auto& p : outer)
        points.insert(points.end(), p.begin(), p.end());
    std::vector<int> sizes;
    for (const Ring& hole : holes) {
        sizes.push_back(static_cast<int>(hole.size()));
        for (const auto& p : hole)
            points.insert(points.end(), p.begin(), p.end());
    }
    double plane[4] = {0, 0, 1, 0};
    if (normal)
        std::copy(normal, normal + 3, plane);
    else
        ComputePolygonPlane(plane, AsPositions(outer));
    PolygonTriangulator triangulator;
    triangulator.TriangulateWithHoles(static_cast<int>(outer.size()), points.data(), plane,
                                      static_cast<int>(holes.size()), holes.empty() ? nullptr : sizes.data(), 1e-4);
    Result result;
    result.count = triangulator.triangleCount;
    for (int t = 0; t < triangulator.triangleCount; ++t)
        result.triangles.push_back({triangulator.triangleIndices[3 * t], triangulator.triangleIndices[3 * t + 1],
                                    triangulator.triangleIndices[3 * t + 2]});
    return result;
}

std::vector<std::array<double, 3>> AllPoints(const Ring& outer, const std::vector<Ring>& holes) {
    std::vector<std::array<double, 3>> all(outer.begin(), outer.end());
    for (const Ring& hole : holes)
        all.insert(all.end(), hole.begin(), hole.end());
    return all;
}

// Area in the plane of the two given axes.
double TriangleArea(const std::vector<std::array<double, 3>>& pts, const Triangle& t, int ax = 0, int ay = 1) {
    const auto& a = pts[t[0]];
    const auto& b = pts[t[1]];
    const auto& c = pts[t[2]];
    return 0.5 * std::fabs((b[ax] - a[ax]) * (c[ay] - a[ay]) - (c[ax] - a[ax]) * (b[ay] - a[ay]));
}

bool IsZero(const Triangle& t) {
    return t[0] == 0 && t[1] == 0 && t[2] == 0;
}

TEST(PolygonTriangulatorTest, SmallCasesGiveThePartsTriangles) {
    // A single triangle: one triangle over its three points.
    Result r = Triangulate({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(std::set<int>(r.triangles[0].begin(), r.triangles[0].end()), (std::set<int>{0, 1, 2}));

    // A convex quadrilateral: two proper triangles covering it.
    const Ring quad{{0, 0, 0}, {10, 0, 0}, {12, 8, 0}, {1, 9, 0}};
    r = Triangulate(quad);
    ASSERT_EQ(r.count, 2);
    const auto qp = AllPoints(quad, {});
    EXPECT_NEAR(TriangleArea(qp, r.triangles[0]) + TriangleArea(qp, r.triangles[1]), 90.0, 1e-9);
    EXPECT_GT(TriangleArea(qp, r.triangles[0]), 0.0);
    EXPECT_GT(TriangleArea(qp, r.triangles[1]), 0.0);

    // A point on a straight edge: n - 2 triangles, one through the three collinear points.
    const Ring withMid{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    r = Triangulate(withMid);
    ASSERT_EQ(r.count, 3);
    EXPECT_THAT(r.triangles, ::testing::Contains(Triangle{0, 1, 2}));
    const auto mp = AllPoints(withMid, {});
    double area = 0;
    for (const auto& t : r.triangles)
        area += TriangleArea(mp, t);
    EXPECT_NEAR(area, 100.0, 1e-9);

    // The closing point repeated: a degenerate triangle through it and its neighbours.
    r = Triangulate({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    ASSERT_EQ(r.count, 3);
    EXPECT_THAT(r.triangles, ::testing::Contains(Triangle{4, 0, 1}));

    // Three collinear points: one degenerate triangle and nothing else.
    r = Triangulate({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(std::set<int>(r.triangles[0].begin(), r.triangles[0].end()), (std::set<int>{0, 1, 2}));

    // An outer ring of 2 points: nothing at all.
    EXPECT_EQ(Triangulate({{0, 0, 0}, {1, 0, 0}}).count, 0);
}

TEST(PolygonTriangulatorTest, TinyHolesOnlyAddAllZeroSlots) {
    const Ring square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (const std::vector<Ring>& holes : {std::vector<Ring>{{{5, 5, 0}}}, std::vector<Ring>{{{4, 4, 0}, {6, 6, 0}}}}) {
        const Result r = Triangulate(square, holes);
        const int points = 4 + static_cast<int>(holes[0].size());
        ASSERT_EQ(r.count, points + 2 * 2 - 4);
        int zero = 0;
        double area = 0;
        const auto pts = AllPoints(square, holes);
        for (const auto& t : r.triangles) {
            zero += IsZero(t);
            area += TriangleArea(pts, t);
        }
        EXPECT_NEAR(area, 100.0, 1e-9);
        EXPECT_GE(zero, 2);
    }
}

TEST(PolygonTriangulatorTest, HoleOrientationIsIgnored) {
    const Ring outer{{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}};
    const Ring hole{{10, 5, 0}, {20, 5, 0}, {20, 15, 0}, {10, 15, 0}};
    Ring reversed(hole.rbegin(), hole.rend());
    const Result a = Triangulate(outer, {hole});
    const Result b = Triangulate(outer, {reversed});
    ASSERT_EQ(a.count, 8);
    ASSERT_EQ(b.count, 8);
    // Same triangles: hole point i of one run is hole point 3 - i of the other.
    auto canonical = [](const Result& r, bool flip) {
        std::multiset<std::set<int>> out;
        for (const Triangle& t : r.triangles) {
            std::set<int> corners;
            for (int c : t)
                corners.insert(flip && c >= 4 ? 4 + (3 - (c - 4)) : c);
            out.insert(corners);
        }
        return out;
    };
    EXPECT_EQ(canonical(a, false), canonical(b, true));
    const auto pts = AllPoints(outer, {hole});
    double area = 0;
    for (const auto& t : a.triangles)
        area += TriangleArea(pts, t);
    EXPECT_NEAR(area, 600.0 - 100.0, 1e-9);
}

TEST(PolygonTriangulatorTest, RingsInOtherPlanes) {
    // An L in the XZ plane, worked in (z, x) or (z, -x) depending on the normal's sign,
    // which follows the ring's orientation.
    const Ring l{{0, 3, 0}, {20, 3, 0}, {20, 3, 10}, {10, 3, 10}, {10, 3, 30}, {0, 3, 30}};
    const Ring reversedL(l.rbegin(), l.rend());
    for (const Ring* ring : {&l, &reversedL}) {
        double plane[4];
        ComputePolygonPlane(plane, AsPositions(*ring));
        EXPECT_NEAR(std::fabs(plane[1]), 1.0, 1e-6);
        const double sign = plane[1];
        const Result r = Triangulate(*ring);
        ASSERT_EQ(r.count, 4);
        const auto pts = AllPoints(*ring, {});
        double area = 0;
        for (const auto& t : r.triangles)
            area += TriangleArea(pts, t, 0, 2);
        EXPECT_NEAR(area, 400.0, 1e-9) << sign;
    }
    // A ring in the YZ plane.
    const Ring yz{{5, 0, 0}, {5, 4, 0}, {5, 4, 4}, {5, 0, 4}};
    double plane[4];
    ComputePolygonPlane(plane, AsPositions(yz));
    EXPECT_NEAR(std::fabs(plane[0]), 1.0, 1e-6);
    EXPECT_NEAR(plane[3], -5.0 * plane[0], 1e-5);
    const Result r = Triangulate(yz);
    ASSERT_EQ(r.count, 2);
    const auto pts = AllPoints(yz, {});
    EXPECT_NEAR(TriangleArea(pts, r.triangles[0], 1, 2) + TriangleArea(pts, r.triangles[1], 1, 2), 16.0, 1e-9);
}

TEST(ComputePolygonPlaneTest, NormalFollowsTheOrientation) {
    struct Case {
        Ring ring;
        double z;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1.0},             // anticlockwise, 3 points
        {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 1.0},              // clockwise, 3 points
        {{{0, 0, 2}, {4, 0, 2}, {4, 1, 2}, {0, 1, 2}}, -1.0},  // anticlockwise, 4 points
        {{{0, 0, 2}, {0, 1, 2}, {4, 1, 2}, {4, 0, 2}}, 1.0},   // clockwise, 4 points
        {{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, 1.0},   // collinear: (0, 0, 1)
    };
    for (const Case& c : cases) {
        double plane[4] = {9, 9, 9, 9};
        ComputePolygonPlane(plane, AsPositions(c.ring));
        EXPECT_NEAR(plane[2], c.z, 1e-6);
        EXPECT_NEAR(plane[0] * c.ring[0][0] + plane[1] * c.ring[0][1] + plane[2] * c.ring[0][2] + plane[3], 0.0, 1e-5);
    }
    double untouched[4] = {7, 7, 7, 7};
    ComputePolygonPlane(untouched, AsPositions({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(untouched[0], 7);
}

// ---- property test ----

std::unique_ptr<geos::geom::Polygon> ToGeos(const geos::geom::GeometryFactory& factory, const Ring& outer,
                                            const std::vector<Ring>& holes) {
    auto ring = [&](const Ring& r) {
        auto seq = std::make_unique<geos::geom::CoordinateArraySequence>();
        for (const auto& p : r)
            seq->add(geos::geom::Coordinate(p[0], p[1]));
        seq->add(geos::geom::Coordinate(r[0][0], r[0][1]));
        return factory.createLinearRing(std::move(seq));
    };
    std::vector<std::unique_ptr<geos::geom::LinearRing>> holeRings;
    for (const Ring& h : holes)
        holeRings.push_back(ring(h));
    return factory.createPolygon(ring(outer), std::move(holeRings));
}

Ring Star(std::mt19937& rng, double cx, double cy, double rMin, double rMax, int n, bool clockwise) {
    std::uniform_real_distribution<double> radius(rMin, rMax);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * (i + 0.5 + jitter(rng)) / n;
        const double r = radius(rng);
        ring.push_back({std::round((cx + r * std::cos(a)) * 100.0) / 100.0,
                        std::round((cy + r * std::sin(a)) * 100.0) / 100.0, 0.0});
    }
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

TEST(PolygonTriangulatorProperty, RandomStarsWithHolesAreCoveredExactly) {
    auto factory = geos::geom::GeometryFactory::create();
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> outerCount(3, 60), holeCount(0, 3), holePoints(3, 12);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_real_distribution<double> place(-25.0, 25.0);
    int failures = 0;
    for (int run = 0; run < 300 && failures < 5; ++run) {
        Ring outer;
        std::vector<Ring> holes;
        std::unique_ptr<geos::geom::Polygon> polygon;
        // Holes must lie inside the outline: draw again until GEOS calls the polygon valid.
        do {
            outer = Star(rng, 0, 0, 50, 100, outerCount(rng), coin(rng) == 1);
            holes.clear();
            std::vector<std::array<double, 2>> centres;
            const int wanted = holeCount(rng);
            for (int tries = 0; static_cast<int>(holes.size()) < wanted && tries < 20; ++tries) {
                const double cx = place(rng), cy = place(rng);
                bool apart = true;
                for (const auto& c : centres)
                    apart = apart && std::hypot(c[0] - cx, c[1] - cy) > 22.0;
                if (!apart)
                    continue;
                centres.push_back({cx, cy});
                holes.push_back(Star(rng, cx, cy, 4, 10, holePoints(rng), coin(rng) == 1));
            }
            polygon = ToGeos(*factory, outer, holes);
        } while (!polygon->isValid());
        int total = static_cast<int>(outer.size());
        for (const Ring& h : holes)
            total += static_cast<int>(h.size());

        const Result r = Triangulate(outer, holes);
        const int expected = total + 2 * (static_cast<int>(holes.size()) + 1) - 4;
        EXPECT_EQ(r.count, expected) << "run " << run;

        const auto pts = AllPoints(outer, holes);
        double sum = 0.0;
        std::vector<std::unique_ptr<geos::geom::Geometry>> pieces;
        for (const Triangle& t : r.triangles) {
            for (int c : t)
                ASSERT_TRUE(c >= 0 && c < total) << "run " << run;
            const double a = TriangleArea(pts, t);
            if (a < 1e-9)
                continue;
            sum += a;
            pieces.push_back(ToGeos(*factory, {pts[t[0]], pts[t[1]], pts[t[2]]}, {}));
        }
        const double area = polygon->getArea();
        bool ok = std::fabs(sum - area) <= 1e-6 * area;
        if (ok) {
            // No overlap and no gap: the union of the triangles is the polygon.
            auto collection = factory->createGeometryCollection(std::move(pieces));
            auto joined = collection->Union();
            const double off = joined->symDifference(polygon.get())->getArea();
            ok = off <= 1e-6 * area;
            EXPECT_LE(off, 1e-6 * area) << "run " << run;
        }
        EXPECT_NEAR(sum, area, 1e-6 * area) << "run " << run << " points " << total << " holes " << holes.size();
        if (!ok) {
            std::string text = "outer:";
            for (const auto& p : outer)
                text += " " + std::to_string(p[0]) + "," + std::to_string(p[1]);
            for (const Ring& h : holes) {
                text += "\nhole:";
                for (const auto& p : h)
                    text += " " + std::to_string(p[0]) + "," + std::to_string(p[1]);
            }
            ADD_FAILURE() << text;
        }
        failures += ok ? 0 : 1;
    }
}

}  // namespace

namespace {

// Outlines from a coarse grid: repeated points, collinear runs, spikes and self-crossings.
// Whatever the sweep makes of them, a run stays inside its buffers and returns the
// formula's count of triangles over input points.
TEST(PolygonTriangulatorProperty, MessyOutlinesKeepTheCountAndTheBounds) {
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> grid(0, 6), ringSize(0, 40), holeCount(0, 4);
    PolygonTriangulator reused;  // one context for every run, as the Part allows
    for (int run = 0; run < 400; ++run) {
        Ring outer;
        const int n = 3 + ringSize(rng);
        for (int i = 0; i < n; ++i)
            outer.push_back({static_cast<double>(grid(rng)), static_cast<double>(grid(rng)), 0.0});
        std::vector<Ring> holes(static_cast<std::size_t>(holeCount(rng)));
        std::vector<double> points;
        for (const auto& p : outer)
            points.insert(points.end(), p.begin(), p.end());
        std::vector<int> sizes;
        for (Ring& h : holes) {
            const int m = ringSize(rng) / 4;
            for (int i = 0; i < m; ++i)
                h.push_back({static_cast<double>(grid(rng)), static_cast<double>(grid(rng)), 0.0});
            sizes.push_back(m);
            for (const auto& p : h)
                points.insert(points.end(), p.begin(), p.end());
        }
        const int total = static_cast<int>(points.size() / 3);
        const double normal[3] = {0, 0, run % 2 ? 1.0 : -1.0};
        reused.TriangulateWithHoles(n, points.data(), normal, static_cast<int>(holes.size()),
                                    holes.empty() ? nullptr : sizes.data(), 1e-4);
        ASSERT_EQ(reused.triangleCount, total + 2 * (static_cast<int>(holes.size()) + 1) - 4) << "run " << run;
        for (int i = 0; i < 3 * reused.triangleCount; ++i)
            ASSERT_TRUE(reused.triangleIndices[i] >= 0 && reused.triangleIndices[i] < total) << "run " << run;
    }
}

}  // namespace
