/*
 * Classifies how two curves lie to each other with GEOS, after cheap bounding-box tests. Each
 * curve becomes a fresh polygon when closed or a line string when open, and CurveRelationship
 * turns box, area and cover tests into a code from 0 to 4. IsJoint and IsDisJoint compare that
 * code.
 */
#include "model/CGLCurve.h"

#include "geometry/GeosBridge.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>

#include <exception>
#include <memory>

namespace {

// A fresh geometry of the curve's points; the curve's own caches are not used.
std::unique_ptr<geos::geom::Geometry> BuildRelationGeometry(const CGLCurve& curve) {
    const std::vector<float>& points = curve.GetGeomCurve().GetPolyLine();
    try {
        if (curve.IsClosed()) {
            std::unique_ptr<geos::geom::LinearRing> ring = CreateGeosLinearRing(points);
            if (!ring)
                return nullptr;
            return CreateGeosPolygon({}, std::move(ring));
        }
        return CreateGeosLineString(points);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// 1 means a covers b, 2 means b covers a, 3 means equal areas with b covering a, 4 means any other
// contact. Empty curves and failed geometry give 0, the same as curves that do not meet.
int CGLCurve::CurveRelationship(CGLCurve& a, CGLCurve& b) {
    const BoundBox& boxA = a.GetGLCurveMinBox();
    const BoundBox& boxB = b.GetGLCurveMinBox();
    if (boxA.isEmpty() || boxB.isEmpty() || (boxA & boxB).isEmpty() || a.IsEmpty())
        return 0;
    std::unique_ptr<geos::geom::Geometry> geomA = BuildRelationGeometry(a);
    if (b.IsEmpty())
        return 0;
    std::unique_ptr<geos::geom::Geometry> geomB = BuildRelationGeometry(b);
    if (!geomA || !geomB)
        return 0;
    const float areaA = static_cast<float>(a.GetArea());
    const float areaB = static_cast<float>(b.GetArea());
    // Only the larger curve can cover the smaller, so the areas decide which way to ask.
    if (areaA > areaB) {
        if (boxB.isInRect(boxA) && GeosCovers(geomA.get(), geomB.get()))
            return 1;
    } else if (areaB > areaA) {
        if (boxA.isInRect(boxB) && GeosCovers(geomB.get(), geomA.get()))
            return 2;
    } else if (boxB.isInRect(boxA) && GeosCovers(geomB.get(), geomA.get())) {
        return 3;
    }
    return GeosIntersects(geomB.get(), geomA.get()) ? 4 : 0;
}

bool CGLCurve::IsJoint(CGLCurve& other) {
    return CurveRelationship(other, *this) == 4;
}

bool CGLCurve::IsDisJoint(CGLCurve& other) {
    return CurveRelationship(other, *this) == 0;
}
