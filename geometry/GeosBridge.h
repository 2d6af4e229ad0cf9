#pragma once

// Builders of GEOS geometries from the model's point lists, and the predicates the
// model asks most. Only x and y reach GEOS; coordinates read back become (x, y, 0).
//
// Failures: the float-list ring builders answer null when GEOS refuses the ring, the
// predicates answer false and the overlays null on any GEOS error (a TopologyException
// on a self-crossing input, say); none of them throws. The other builders let GEOS's
// std::exception through: a line string of one point, a Position3D ring of one to
// three points or one that does not close. Their callers decide what that means.

#include <memory>
#include <vector>

#include "geometry/GeosRelate.h"
#include "geometry/Position3D.h"

namespace geos::geom {
class Geometry;
class GeometryFactory;
class LineString;
class LinearRing;
class Polygon;
}  // namespace geos::geom

// The one process-wide factory (GEOS's default: floating precision, SRID 0).
const geos::geom::GeometryFactory* GetGeosFactory();

// Point lists are flat x, y, z floats unless given as Position3D.
std::unique_ptr<geos::geom::LineString> CreateGeosLineString(const std::vector<float>& xyz);
void CreateGeosLineStringPtr(std::unique_ptr<geos::geom::LineString>& out, const std::vector<float>& xyz);

// The last point snaps onto the first within 0.001 (XY); null when GEOS refuses the ring.
std::unique_ptr<geos::geom::LinearRing> CreateGeosLinearRing(const std::vector<float>& xyz);
// The last point snaps onto the first within 0.001 (3D distance); GEOS refusals throw.
std::unique_ptr<geos::geom::LinearRing> CreateGeosLinearRing(const std::vector<Position3D>& pts);
// The points as they are; null when GEOS refuses the ring.
void CreateGeosLinearRingPtr(std::unique_ptr<geos::geom::LinearRing>& out, const std::vector<float>& xyz);
// Drops points within t of the last kept point or of the first, closes exactly on the
// first point; null with fewer than three distinct points left.
void CreateGeosLinearRingPtr(std::unique_ptr<geos::geom::LinearRing>& out, const std::vector<Position3D>& pts,
                             double t);

// Shell made by the caller; holes whose ring cannot be made are left out.
std::unique_ptr<geos::geom::Polygon> CreateGeosPolygon(const std::vector<std::vector<float>>& holes,
                                                       std::unique_ptr<geos::geom::LinearRing> shell);
std::unique_ptr<geos::geom::Polygon> CreateGeosPolygon(const std::vector<Position3D>& shell,
                                                       const std::vector<std::vector<Position3D>>& holes);
void CreateGeosPolygonPtr(std::unique_ptr<geos::geom::Polygon>& out, const std::vector<float>& shell,
                          const std::vector<std::vector<float>>& holes);
void CreateGeosPolygonPtr(std::unique_ptr<geos::geom::Polygon>& out, const std::vector<Position3D>& shell,
                          const std::vector<std::vector<Position3D>>& holes, double t);

// Rectangle of width 0.002 centred on the segment a-b; null when a equals b.
std::unique_ptr<geos::geom::Polygon> CreateGeosSegmentBand(const Position3D& a, const Position3D& b);

// A point on the boundary counts as inside.
bool IsPointInGeos(double x, double y, const geos::geom::Geometry* g);
bool GeosIntersects(const geos::geom::Geometry* a, const geos::geom::Geometry* b);
// True when the intersection has a component with at least one coordinate (touching counts).
bool GeosIntersectionNotEmpty(const geos::geom::Geometry* a, const geos::geom::Geometry* b);

// Overlays: the result, or null when an input is null or GEOS fails.
std::unique_ptr<geos::geom::Geometry> GeosUnion(const geos::geom::Geometry* a, const geos::geom::Geometry* b);
std::unique_ptr<geos::geom::Geometry> GeosIntersection(const geos::geom::Geometry* a, const geos::geom::Geometry* b);
std::unique_ptr<geos::geom::Geometry> GeosDifference(const geos::geom::Geometry* a, const geos::geom::Geometry* b);
std::unique_ptr<geos::geom::Geometry> GeosSymDifference(const geos::geom::Geometry* a, const geos::geom::Geometry* b);

// Coordinates of a geometry as flat (x, y, 0) floats, in sequence order.
std::vector<float> GetGeosPoints(const geos::geom::Geometry& g);
