#include "geometry/GeosBridge.h"
#include "tests/geometry/TestPoints.h"

#include <geos/geom/CoordinateSequence.h>
#include <geos/geom/GeometryFactory.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Point.h>
#include <geos/geom/Polygon.h>
#include <geos/io/WKTReader.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A z that the bridge must drop when it reads coordinates back.
constexpr float kZ = 7.0f;

std::unique_ptr<geos::geom::Polygon> square(float x0, float y0, float side) {
    std::unique_ptr<geos::geom::Polygon> poly;
    CreateGeosPolygonPtr(poly, flat({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}}, kZ),
                         {});
    return poly;
}

std::vector<std::pair<double, double>> coords(const geos::geom::Geometry& g) {
    std::vector<std::pair<double, double>> out;
    const auto seq = g.getCoordinates();
    for (size_t i = 0; i < seq->size(); ++i)
        out.emplace_back(seq->getAt(i).x, seq->getAt(i).y);
    return out;
}

}  // namespace

TEST(GeosBridge, SharedFactoryIsGeosDefault) {
    EXPECT_EQ(GetGeosFactory(), geos::geom::GeometryFactory::getDefaultInstance());
}

TEST(GeosBridge, PointInGeometryCountsBoundary) {
    const auto sq = square(0, 0, 10);
    ASSERT_TRUE(sq);
    EXPECT_TRUE(IsPointInGeos(5, 5, sq.get()));
    EXPECT_TRUE(IsPointInGeos(10, 5, sq.get()));
    EXPECT_TRUE(IsPointInGeos(0, 0, sq.get()));
    EXPECT_FALSE(IsPointInGeos(10.001, 5, sq.get()));
    EXPECT_FALSE(IsPointInGeos(5, 5, nullptr));
}

// The point test answers as the relate would on valid geometries, and needs no relate on
// invalid ones (a collapsed or self-crossing ring), which may throw and leak inside GEOS.
TEST(GeosBridge, PointInGeometryAgreesWithTheRelateWithoutOne) {
    geos::io::WKTReader reader;
    const char* valid[] = {
        "POLYGON((0 0, 10 0, 10 10, 0 10, 0 0),(3 3, 6 3, 6 6, 3 6, 3 3))",
        "MULTIPOLYGON(((0 0, 4 0, 4 4, 0 4, 0 0)),((6 6, 9 6, 9 9, 6 9, 6 6)))",
        "LINESTRING(0 0, 10 10, 10 0)",
        "POINT(3 3)",
    };
    for (const char* text : valid) {
        const std::unique_ptr<geos::geom::Geometry> g = reader.read(text);
        for (int x = -1; x <= 11; ++x) {
            for (int y = -1; y <= 11; ++y) {
                const std::unique_ptr<geos::geom::Point> point(
                    g->getFactory()->createPoint(geos::geom::Coordinate(x, y)));
                EXPECT_EQ(IsPointInGeos(x, y, g.get()), !point->disjoint(g.get())) << text << " " << x << "," << y;
            }
        }
    }
    const std::unique_ptr<geos::geom::Geometry> collapsed =
        reader.read("POLYGON((0 0, 10 0, 10 10, 0 10, 0 0),(2 2, 4 2, 2 2, 2 2))");
    const std::unique_ptr<geos::geom::Geometry> crossing = reader.read("POLYGON((0 0, 10 10, 10 0, 0 10, 0 0))");
    EXPECT_TRUE(IsPointInGeos(5, 8, collapsed.get()));
    EXPECT_TRUE(IsPointInGeos(3, 2, collapsed.get()));  // on the collapsed ring
    EXPECT_FALSE(IsPointInGeos(11, 5, collapsed.get()));
    EXPECT_TRUE(IsPointInGeos(9, 5, crossing.get()));
    EXPECT_FALSE(IsPointInGeos(5, 9, crossing.get()));
}

TEST(GeosBridge, CoversAndEqualsRelateOnTheValidForm) {
    // GEOS as it is throws on the keyhole ring and on the hole that crosses its shell, and
    // finds that a square traced twice covers nothing.
    struct Case {
        const char* a;
        const char* b;
        bool covers;
        bool equals;
    };
    const char* keyhole = "POLYGON((0 0,10 0,10 10,0 10,0 0,2 2,8 2,8 8,2 8,2 2,0 0))";
    const char* twice = "POLYGON((0 0,10 0,10 10,0 10,0 0,10 0,10 10,0 10,0 0))";
    const Case cases[] = {
        {keyhole, "POLYGON((1 1,2 1,2 2,1 2,1 1))", true, false},
        {keyhole, "POLYGON((4 4,6 4,6 6,4 6,4 4))", false, false},
        {keyhole, "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 8,8 8,8 2,2 2))", true, true},
        {twice, "POLYGON((2 2,6 2,6 6,2 6,2 2))", true, false},
        {twice, "POLYGON((0 0,10 0,10 10,0 10,0 0))", true, true},
        {"POLYGON((0 0,10 0,10 10,0 10,0 0),(1 1,12 1,12 2,1 2,1 1))", "POLYGON((5 5,6 5,6 6,5 6,5 5))", true, false},
        {"POLYGON((0 0,10 0,10 10,0 10,0 0))", "POLYGON((1 1,12 1,12 2,1 2,1 1))", false, false},
    };
    geos::io::WKTReader reader;
    for (const Case& c : cases) {
        const std::unique_ptr<geos::geom::Geometry> a = reader.read(c.a);
        const std::unique_ptr<geos::geom::Geometry> b = reader.read(c.b);
        EXPECT_EQ(GeosCovers(a.get(), b.get()), c.covers) << c.a << " / " << c.b;
        EXPECT_EQ(GeosEquals(a.get(), b.get()), c.equals) << c.a << " / " << c.b;
    }
    const std::unique_ptr<geos::geom::Geometry> square = reader.read("POLYGON((0 0,1 0,1 1,0 1,0 0))");
    EXPECT_FALSE(GeosCovers(square.get(), nullptr));
    EXPECT_FALSE(GeosEquals(nullptr, square.get()));
    // A valid geometry is its own relatable form; nothing is copied.
    std::unique_ptr<geos::geom::Geometry> held;
    EXPECT_EQ(GeosRelatable(square.get(), held), square.get());
    EXPECT_EQ(held, nullptr);
}

TEST(GeosBridge, RingSnapsLastPointWithinOneThousandth) {
    const auto closed = CreateGeosLinearRing(flat({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.0005f, 0}}, kZ));
    ASSERT_TRUE(closed);
    const auto c = coords(*closed);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c.back(), c.front());
    EXPECT_TRUE(std::isnan(closed->getCoordinatesRO()->getAt(0).z));

    EXPECT_FALSE(CreateGeosLinearRing(flat({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.002f, 0}}, kZ)));
    EXPECT_FALSE(CreateGeosLinearRing(flat({{0, 0}, {10, 0}}, kZ)));

    // The Position3D form snaps the same way but lets GEOS's refusal through.
    const auto fromPoints = CreateGeosLinearRing(points({{0, 0}, {10, 0}, {10, 10}, {0.0005f, 0}}));
    EXPECT_EQ(coords(*fromPoints).back(), coords(*fromPoints).front());
    EXPECT_THROW(CreateGeosLinearRing(points({{0, 0}, {10, 0}, {10, 10}, {0.002f, 0}})), std::exception);
    EXPECT_TRUE(CreateGeosLinearRing(std::vector<Position3D>{})->isEmpty());
}

TEST(GeosBridge, RingPtrTakesPointsAsTheyAre) {
    std::unique_ptr<geos::geom::LinearRing> ring;
    CreateGeosLinearRingPtr(ring, flat({{0, 0}, {10, 0}, {10, 10}, {0.0005f, 0}}, kZ));
    EXPECT_FALSE(ring);
    CreateGeosLinearRingPtr(ring, flat({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, kZ));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->getNumPoints(), 4u);
}

TEST(GeosBridge, ThinningRingDropsCrowdedPoints) {
    std::unique_ptr<geos::geom::LinearRing> ring;
    CreateGeosLinearRingPtr(ring, points({{0, 0}, {0.01f, 0}, {10, 0}, {10, 10}, {0, 10}, {0.02f, 0.02f}}), 0.05);
    ASSERT_TRUE(ring);
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(coords(*ring), expected);

    CreateGeosLinearRingPtr(ring, points({{0, 0}, {5, 5}}), 0.05);
    EXPECT_FALSE(ring);
    CreateGeosLinearRingPtr(ring, {}, 0.05);
    EXPECT_FALSE(ring);
}

TEST(GeosBridge, PolygonsLeaveOutHolesThatFail) {
    const std::vector<float> shell = flat({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, kZ);
    const std::vector<float> hole = flat({{2, 2}, {4, 2}, {4, 4}, {2, 2}}, kZ);
    const std::vector<float> openHole = flat({{6, 6}, {8, 6}, {8, 8}, {7, 7}}, kZ);

    std::unique_ptr<geos::geom::Polygon> poly;
    CreateGeosPolygonPtr(poly, shell, {hole, openHole});
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->getNumInteriorRing(), 1u);
    EXPECT_DOUBLE_EQ(poly->getArea(), 98.0);

    CreateGeosPolygonPtr(poly, flat({{0, 0}, {1, 0}}, kZ), {hole});
    EXPECT_FALSE(poly);

    const auto fromRing = CreateGeosPolygon({hole, openHole}, CreateGeosLinearRing(shell));
    ASSERT_TRUE(fromRing);
    EXPECT_EQ(fromRing->getNumInteriorRing(), 1u);
    EXPECT_FALSE(CreateGeosPolygon({hole}, nullptr));

    const auto fromPoints =
        CreateGeosPolygon(points({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), {points({{5, 1}, {9, 1}, {9, 4}, {5, 1}})});
    ASSERT_TRUE(fromPoints);
    EXPECT_EQ(fromPoints->getNumInteriorRing(), 1u);

    std::unique_ptr<geos::geom::Polygon> thinned;
    CreateGeosPolygonPtr(thinned, points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                         {points({{2, 2}, {4, 2}, {4, 4}}), points({{6, 6}, {6.01f, 6}})}, 0.05);
    ASSERT_TRUE(thinned);
    EXPECT_EQ(thinned->getNumInteriorRing(), 1u);
}

TEST(GeosBridge, SegmentBandCorners) {
    EXPECT_FALSE(CreateGeosSegmentBand(Position3D(1, 1, 0, 1), Position3D(1, 1, 0, 1)));
    const auto band = CreateGeosSegmentBand(Position3D(0, 0, 0, 1), Position3D(10, 0, 0, 1));
    ASSERT_TRUE(band);
    const auto c = coords(*band->getExteriorRing());
    const std::vector<std::pair<double, double>> expected = {
        {0, 0.001f}, {0, -0.001f}, {10, -0.001f}, {10, 0.001f}, {0, 0.001f}};
    ASSERT_EQ(c.size(), expected.size());
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_NEAR(c[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(c[i].second, expected[i].second, 1e-9) << i;
    }
}

TEST(GeosBridge, IntersectionPredicates) {
    const auto a = square(0, 0, 1);
    const auto corner = square(1, 1, 1);
    const auto edge = square(1, 0, 1);
    const auto apart = square(3, 3, 1);
    EXPECT_TRUE(GeosIntersects(a.get(), corner.get()));
    EXPECT_TRUE(GeosIntersectionNotEmpty(a.get(), corner.get()));
    EXPECT_TRUE(GeosIntersectionNotEmpty(a.get(), edge.get()));
    EXPECT_FALSE(GeosIntersects(a.get(), apart.get()));
    EXPECT_FALSE(GeosIntersectionNotEmpty(a.get(), apart.get()));
    EXPECT_FALSE(GeosIntersects(a.get(), nullptr));
    EXPECT_FALSE(GeosIntersectionNotEmpty(nullptr, a.get()));
}

TEST(GeosBridge, LineStringsAndReadingBack) {
    const auto line = CreateGeosLineString(flat({{0, 0}, {1.5f, 2}, {3, 0}}, kZ));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getNumPoints(), 3u);
    EXPECT_EQ(GetGeosPoints(*line), (std::vector<float>{0, 0, 0, 1.5f, 2, 0, 3, 0, 0}));

    std::unique_ptr<geos::geom::LineString> out;
    CreateGeosLineStringPtr(out, flat({{0, 0}, {1, 1}}, kZ));
    ASSERT_TRUE(out);
    EXPECT_DOUBLE_EQ(out->getLength(), std::sqrt(2.0));

    EXPECT_THROW(CreateGeosLineString(flat({{0, 0}}, kZ)), std::exception);
}
