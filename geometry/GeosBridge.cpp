/*
 * Converts point lists into GEOS lines, rings and polygons, tests and combines geometries, and
 * flattens results back into floats. Work is done in the XY plane: z is not passed to GEOS and
 * comes back as 0. The ring builders differ in how they close a ring: some snap a near end, one
 * needs an exact match and one thins points by a tolerance. Where GEOS exceptions are caught they
 * become null or false; elsewhere they reach the caller.
 */
#include "geometry/GeosBridge.h"

#include <geos/algorithm/PointLocator.h>
#include <geos/geom/Coordinate.h>
#include <geos/geom/CoordinateArraySequence.h>
#include <geos/geom/Geometry.h>
#include <geos/geom/GeometryFactory.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Point.h>
#include <geos/geom/Polygon.h>

#include <cmath>
#include <exception>

#include "geometry/Vector3D.h"

using geos::geom::Coordinate;
using geos::geom::CoordinateArraySequence;
using geos::geom::Geometry;
using geos::geom::LinearRing;
using geos::geom::LineString;
using geos::geom::Polygon;

namespace {

// Distance within which a ring's last point is snapped onto its first.
constexpr double kRingSnap = 0.001;
// Half width of the band around one segment.
constexpr float kBandHalfWidth = 0.001f;

// Fetched during static initialisation, before any drawing exists; never freed.
[[maybe_unused]] const geos::geom::GeometryFactory* const g_factoryAtStart = GetGeosFactory();

std::unique_ptr<CoordinateArraySequence> sequenceOf(const std::vector<float>& xyz) {
    auto seq = std::make_unique<CoordinateArraySequence>();
    const size_t n = xyz.size() / 3;
    for (size_t i = 0; i < n; ++i)
        seq->add(Coordinate(xyz[3 * i], xyz[3 * i + 1]));
    return seq;
}

// Rule shared by both list forms: the last point becomes the first when they are close.
template <typename At, typename Close>
std::unique_ptr<CoordinateArraySequence> snappedSequence(size_t n, At at, Close close) {
    auto seq = std::make_unique<CoordinateArraySequence>();
    for (size_t i = 0; i < n; ++i) {
        // GEOS accepts a ring only if its first and last coordinates are equal. The last point is
        // replaced, not added to, so an end at (0.0005, 0) becomes a start at (0, 0) and the count
        // stays n. A wider gap is left open, and creating the ring then throws. Testing n first
        // keeps close() from running on a lone point.
        if (i + 1 == n && n > 1 && close())
            seq->add(at(0));
        else
            seq->add(at(i));
    }
    return seq;
}

std::unique_ptr<LinearRing> ringOfFloats(const std::vector<float>& xyz) {
    const size_t n = xyz.size() / 3;
    const auto at = [&xyz](size_t i) { return Coordinate(xyz[3 * i], xyz[3 * i + 1]); };
    // Measures the gap in x and y only, so ends that differ just in height still close.
    const auto close = [&xyz, n]() {
        const float dx = xyz[0] - xyz[3 * (n - 1)];
        const float dy = xyz[1] - xyz[3 * (n - 1) + 1];
        return std::sqrt(dx * dx + dy * dy) < kRingSnap;
    };
    return GetGeosFactory()->createLinearRing(snappedSequence(n, at, close));
}

}  // namespace

const geos::geom::GeometryFactory* GetGeosFactory() {
    // A function-local static is set up on the first call, so other static initialisers can use it
    // in any order. The default instance belongs to GEOS and must not be deleted by callers.
    static const geos::geom::GeometryFactory* const factory = geos::geom::GeometryFactory::getDefaultInstance();
    return factory;
}

std::unique_ptr<LineString> CreateGeosLineString(const std::vector<float>& xyz) {
    // GEOS throws for a line of exactly one point, and that exception passes to the caller.
    return GetGeosFactory()->createLineString(sequenceOf(xyz));
}

void CreateGeosLineStringPtr(std::unique_ptr<LineString>& out, const std::vector<float>& xyz) {
    out = CreateGeosLineString(xyz);
}

std::unique_ptr<LinearRing> CreateGeosLinearRing(const std::vector<float>& xyz) {
    try {
        return ringOfFloats(xyz);
    } catch (const std::exception&) {
        // Null stands for points that GEOS refuses as a ring, such as an open outline.
        return nullptr;
    }
}

// Unlike the float form, this one lets the GEOS exception for an unusable ring through to the
// caller.
std::unique_ptr<LinearRing> CreateGeosLinearRing(const std::vector<Position3D>& pts) {
    const size_t n = pts.size();
    const auto at = [&pts](size_t i) { return Coordinate(pts[i].X(), pts[i].Y()); };
    const auto close = [&pts, n]() { return pts[n - 1].distanceTo(pts[0]) < kRingSnap; };
    return GetGeosFactory()->createLinearRing(snappedSequence(n, at, close));
}

void CreateGeosLinearRingPtr(std::unique_ptr<LinearRing>& out, const std::vector<float>& xyz) {
    try {
        // No snapping here: unless the last point equals the first exactly, GEOS throws and out
        // ends up null.
        out = GetGeosFactory()->createLinearRing(sequenceOf(xyz));
    } catch (const std::exception&) {
        out.reset();
    }
}

// Thins the outline by the tolerance t and closes it itself. With t = 0.1, the points (0,0),
// (1,0), (1,0.05), (1,1), (0,1), (0,0.05) lose the third and the last, and the first is repeated
// at the end, which makes five coordinates.
void CreateGeosLinearRingPtr(std::unique_ptr<LinearRing>& out, const std::vector<Position3D>& pts, double t) {
    out.reset();
    if (pts.empty())
        return;
    auto seq = std::make_unique<CoordinateArraySequence>();
    const Position3D& first = pts[0];
    Position3D lastKept = first;
    seq->add(Coordinate(first.X(), first.Y()));
    for (size_t i = 1; i < pts.size(); ++i) {
        const Position3D& p = pts[i];
        const float dx = p.X() - lastKept.X();
        const float dy = p.Y() - lastKept.Y();
        const float dz = p.Z() - lastKept.Z();
        // The first test compares with the last point kept, not the previous input point, so a run
        // of tiny steps cannot slip through whole. The second drops points near the start wherever
        // they occur, including a closing point that is added back exactly below.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < t || p.distanceTo(first) < t)
            continue;
        lastKept = p;
        seq->add(Coordinate(p.X(), p.Y()));
    }
    // With t at 0 a closing point survives the loop, and this test keeps it from being added
    // twice.
    if (lastKept.X() != first.X() || lastKept.Y() != first.Y() || lastKept.Z() != first.Z())
        seq->add(Coordinate(first.X(), first.Y()));
    // A triangle with its closing point needs four coordinates; with fewer, out stays null and
    // GEOS is not asked.
    if (seq->size() < 4)
        return;
    out = GetGeosFactory()->createLinearRing(std::move(seq));
}

// Takes ownership of the shell. A hole that cannot form a ring is left out and the polygon is
// still built, so a result does not prove that every hole is in it.
std::unique_ptr<Polygon> CreateGeosPolygon(const std::vector<std::vector<float>>& holes,
                                           std::unique_ptr<LinearRing> shell) {
    if (!shell)
        return nullptr;
    std::vector<std::unique_ptr<LinearRing>> holeRings;
    for (const std::vector<float>& hole : holes)
        if (auto ring = CreateGeosLinearRing(hole))
            holeRings.push_back(std::move(ring));
    return GetGeosFactory()->createPolygon(std::move(shell), std::move(holeRings));
}

std::unique_ptr<Polygon> CreateGeosPolygon(const std::vector<Position3D>& shell,
                                           const std::vector<std::vector<Position3D>>& holes) {
    // The ring builder used for shell and holes here throws on a bad outline, so one unusable hole
    // ends the whole call.
    std::unique_ptr<LinearRing> shellRing = CreateGeosLinearRing(shell);
    if (!shellRing)
        return nullptr;
    std::vector<std::unique_ptr<LinearRing>> holeRings;
    for (const std::vector<Position3D>& hole : holes)
        if (auto ring = CreateGeosLinearRing(hole))
            holeRings.push_back(std::move(ring));
    return GetGeosFactory()->createPolygon(std::move(shellRing), std::move(holeRings));
}

void CreateGeosPolygonPtr(std::unique_ptr<Polygon>& out, const std::vector<float>& shell,
                          const std::vector<std::vector<float>>& holes) {
    // Cleared first, so an unusable shell leaves null and not the previous polygon.
    out.reset();
    std::unique_ptr<LinearRing> shellRing;
    CreateGeosLinearRingPtr(shellRing, shell);
    if (!shellRing)
        return;
    std::vector<std::unique_ptr<LinearRing>> holeRings;
    for (const std::vector<float>& hole : holes) {
        std::unique_ptr<LinearRing> ring;
        CreateGeosLinearRingPtr(ring, hole);
        if (ring)
            holeRings.push_back(std::move(ring));
    }
    out = GetGeosFactory()->createPolygon(std::move(shellRing), std::move(holeRings));
}

void CreateGeosPolygonPtr(std::unique_ptr<Polygon>& out, const std::vector<Position3D>& shell,
                          const std::vector<std::vector<Position3D>>& holes, double t) {
    out.reset();
    std::unique_ptr<LinearRing> shellRing;
    CreateGeosLinearRingPtr(shellRing, shell, t);
    if (!shellRing)
        return;
    std::vector<std::unique_ptr<LinearRing>> holeRings;
    for (const std::vector<Position3D>& hole : holes) {
        std::unique_ptr<LinearRing> ring;
        // A hole that t thins to fewer than four coordinates yields no ring and is dropped.
        CreateGeosLinearRingPtr(ring, hole, t);
        if (ring)
            holeRings.push_back(std::move(ring));
    }
    out = GetGeosFactory()->createPolygon(std::move(shellRing), std::move(holeRings));
}

// Builds a rectangle 0.002 wide around the segment, not extended past its ends. From (0,0) to
// (1,0) the side vector is (0, 0.001), so the corners run (0, 0.001), (0, -0.001), (1, -0.001),
// (1, 0.001) and back. Equal ends give no direction and return null.
std::unique_ptr<Polygon> CreateGeosSegmentBand(const Position3D& a, const Position3D& b) {
    if (a.isEqual(b))
        return nullptr;
    const Vector3D d = (a - b).normalized();
    const Vector3D n = Vector3D::crossProduct(d, Vector3D(0, 0, 1, 0)).normalized();
    const Vector3D side = kBandHalfWidth * n;
    // Walks round the outline without crossing it and repeats the first corner to close the ring.
    const std::vector<Position3D> corners = {a + side, a - side, b - side, b + side, a + side};
    return CreateGeosPolygon(corners, {});
}

bool IsPointInGeos(double x, double y, const Geometry* g) {
    if (!g)
        return false;
    // The point locator counts crossings and needs no relate, which builds a topology graph
    // that an invalid geometry (a collapsed ring) can make throw, leaking inside GEOS.
    try {
        geos::algorithm::PointLocator locator;
        // A point on the boundary counts as inside.
        return locator.intersects(Coordinate(x, y), g);
    } catch (const std::exception&) {
        return false;
    }
}

bool GeosIntersects(const Geometry* a, const Geometry* b) {
    if (!a || !b)
        return false;
    try {
        // Touching counts as intersecting. Since a GEOS failure returns false as well, false does
        // not prove the two are apart.
        return !a->disjoint(b);
    } catch (const std::exception&) {
        return false;
    }
}

bool GeosIntersectionNotEmpty(const Geometry* a, const Geometry* b) {
    if (!a || !b)
        return false;
    try {
        const std::unique_ptr<Geometry> common = a->intersection(b);
        // A part can itself be empty, so its points are counted. A shared edge or corner has
        // points and is enough for true.
        for (size_t i = 0; i < common->getNumGeometries(); ++i)
            if (common->getGeometryN(i)->getNumPoints() > 0)
                return true;
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Holds the null checks and exception handling for the four overlays below. Null means a missing
// input or a GEOS failure, while an overlay with nothing in it comes back as an empty geometry;
// callers have to tell the two apart. The caller owns the result.
template <typename Op> std::unique_ptr<Geometry> overlayOf(const Geometry* a, const Geometry* b, Op op) {
    if (!a || !b)
        return nullptr;
    try {
        return op(*a, b);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<Geometry> GeosUnion(const Geometry* a, const Geometry* b) {
    return overlayOf(a, b, [](const Geometry& x, const Geometry* y) { return x.Union(y); });
}

std::unique_ptr<Geometry> GeosIntersection(const Geometry* a, const Geometry* b) {
    return overlayOf(a, b, [](const Geometry& x, const Geometry* y) { return x.intersection(y); });
}

std::unique_ptr<Geometry> GeosDifference(const Geometry* a, const Geometry* b) {
    // Order matters: this is the part of a outside b.
    return overlayOf(a, b, [](const Geometry& x, const Geometry* y) { return x.difference(y); });
}

std::unique_ptr<Geometry> GeosSymDifference(const Geometry* a, const Geometry* b) {
    return overlayOf(a, b, [](const Geometry& x, const Geometry* y) { return x.symDifference(y); });
}

// Parts and rings run on without separators: a polygon gives its shell and then its holes, each
// with its closing point repeated. A caller that needs single rings has to pass them one by one.
// Coordinates are narrowed from double to float.
std::vector<float> GetGeosPoints(const Geometry& g) {
    std::vector<float> xyz;
    const std::unique_ptr<geos::geom::CoordinateSequence> coords = g.getCoordinates();
    xyz.reserve(coords->size() * 3);
    for (size_t i = 0; i < coords->size(); ++i) {
        const Coordinate& c = coords->getAt(i);
        xyz.push_back(static_cast<float>(c.x));
        xyz.push_back(static_cast<float>(c.y));
        xyz.push_back(0.0f);
    }
    return xyz;
}
