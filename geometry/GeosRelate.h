#pragma once

// Relate predicates (covers, topological equality) that stay sound on invalid input.
// GEOS's relate builds a topology graph that a self-crossing or collapsed ring can make
// throw (a TopologyException) or answer wrongly (a ring traced twice covers nothing), so an
// invalid geometry is made valid first; none of these throws.

#include <memory>

namespace geos::geom {
class Geometry;
}  // namespace geos::geom

// g itself when it is valid, else its made-valid form, kept in holder; null when g is null
// or GEOS can make nothing of it.
const geos::geom::Geometry* GeosRelatable(const geos::geom::Geometry* g, std::unique_ptr<geos::geom::Geometry>& holder);

// An owned geometry fit for relates: g moved back when valid, else its made-valid form.
std::unique_ptr<geos::geom::Geometry> GeosMakeRelatable(std::unique_ptr<geos::geom::Geometry> g);

// The same relates on geometries already made relatable (GeosRelatable), for callers that
// compare one geometry with many and validate each once; false on a GEOS error.
bool GeosCoversRelatable(const geos::geom::Geometry& a, const geos::geom::Geometry& b);
bool GeosEqualsRelatable(const geos::geom::Geometry& a, const geos::geom::Geometry& b);

// a covers b, on valid forms of both; false for null input or a GEOS error.
bool GeosCovers(const geos::geom::Geometry* a, const geos::geom::Geometry* b);
// a and b are topologically equal, on valid forms of both; false for null input or an error.
bool GeosEquals(const geos::geom::Geometry* a, const geos::geom::Geometry* b);
