/*
 * Runs covers and equals on geometries that are first brought into valid form. The pointer
 * functions go through RelateValid, which passes both inputs to GeosRelatable and compares the
 * forms it gets; the reference functions skip that step and catch the GEOS error themselves.
 */
#include "geometry/GeosRelate.h"

#include <geos/geom/Geometry.h>
#include <geos/operation/valid/MakeValid.h>

#include <exception>

using geos::geom::Geometry;

const Geometry* GeosRelatable(const Geometry* g, std::unique_ptr<Geometry>& holder) {
    holder.reset();
    if (!g)
        return nullptr;
    try {
        if (g->isValid())
            return g;
        holder = geos::operation::valid::MakeValid().build(g);
        return holder.get();
    } catch (const std::exception&) {
        holder.reset();
        return nullptr;
    }
}

std::unique_ptr<Geometry> GeosMakeRelatable(std::unique_ptr<Geometry> g) {
    std::unique_ptr<Geometry> made;
    const Geometry* valid = GeosRelatable(g.get(), made);
    // Null input makes both pointers null, so the null g goes back; when GeosRelatable fails,
    // valid is null but g is not, and the empty made is returned.
    if (valid == g.get())
        return g;
    return made;
}

namespace {

template <typename Relate> bool RelateValid(const Geometry* a, const Geometry* b, Relate relate) {
    std::unique_ptr<Geometry> heldA;
    std::unique_ptr<Geometry> heldB;
    // heldA and heldB own the made-valid forms, so they must outlive the relate call.
    const Geometry* validA = GeosRelatable(a, heldA);
    const Geometry* validB = GeosRelatable(b, heldB);
    if (!validA || !validB)
        return false;
    return relate(*validA, *validB);
}

}  // namespace

bool GeosCoversRelatable(const Geometry& a, const Geometry& b) {
    try {
        return a.covers(&b);
    } catch (const std::exception&) {
        return false;
    }
}

bool GeosEqualsRelatable(const Geometry& a, const Geometry& b) {
    try {
        return a.equals(&b);
    } catch (const std::exception&) {
        return false;
    }
}

bool GeosCovers(const Geometry* a, const Geometry* b) {
    return RelateValid(a, b, GeosCoversRelatable);
}

bool GeosEquals(const Geometry* a, const Geometry* b) {
    return RelateValid(a, b, GeosEqualsRelatable);
}
