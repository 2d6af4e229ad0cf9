/*
 * Combines, cuts and sorts curves into new domains by way of GEOS polygons. The set operations
 * share one path: DomainPolygon turns a domain's curves into a polygon, a GEOS operation combines
 * it with another, and AppendDomainsOf turns each polygon of the result back into a domain.
 * Polygons carry neither colour nor open curves, so the colour is worked out beforehand and set on
 * the results, and open curves are put back separately by the union and the cut. Save2NewDomain
 * starts from loose curves instead and finds the nesting by area order and cover tests.
 */
#include "model/CGLCurveDomain.h"

#include "geometry/GeosBridge.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// Closing tolerance of the rings that the set operations build.
constexpr double kRingTolerance = 0.05;
// The cut retries with a doubled tolerance this many times in all.
constexpr int kCutAttempts = 5;
// Has to equal the text GetDomainClr returns for a domain without a colour, or MergedColour would
// take unset domains for coloured ones.
const char* const kBooleanNoColourText = "6";

// A set colour beats an unset one, and two different set colours cancel out: "1" with "6" gives
// "1", "1" with "1" gives "1", "1" with "3" gives "6".
std::string MergedColour(const CGLCurveDomain& a, const CGLCurveDomain& b) {
    const std::string ca = a.GetDomainClr();
    const std::string cb = b.GetDomainClr();
    const bool setA = ca != kBooleanNoColourText;
    const bool setB = cb != kBooleanNoColourText;
    if (setA && setB)
        return ca == cb ? ca : kBooleanNoColourText;
    if (setA)
        return ca;
    if (setB)
        return cb;
    return kBooleanNoColourText;
}

CGLCurve CurveFromPoints(const std::vector<float>& xyz) {
    return CGLCurve(GeomCurve(xyz));
}

// Appends a domain per polygon component of g; components that are not polygons or
// whose exterior ring has no coordinates yield none.
void AppendDomainsOf(const geos::geom::Geometry& g, std::vector<CGLCurveDomain>& out) {
    // A single polygon counts as one component of itself, so simple and multi-part results take
    // the same loop.
    for (std::size_t i = 0; i < g.getNumGeometries(); ++i) {
        const auto* polygon = dynamic_cast<const geos::geom::Polygon*>(g.getGeometryN(i));
        if (!polygon)
            continue;
        const std::vector<float> shell = GetGeosPoints(*polygon->getExteriorRing());
        if (shell.empty())
            continue;
        CGLCurveDomain domain;
        domain.SetDomainOuterCurve(CurveFromPoints(shell), true);
        for (std::size_t h = 0; h < polygon->getNumInteriorRing(); ++h) {
            const std::vector<float> hole = GetGeosPoints(*polygon->getInteriorRingN(h));
            if (hole.empty())
                continue;
            CGLCurve holeCurve = CurveFromPoints(hole);
            // No containment check is asked for, since an interior ring of a polygon already lies
            // within its shell.
            domain.AddDomainInnerCurve(holeCurve, false);
        }
        out.push_back(std::move(domain));
    }
}

}  // namespace

// The polygon of a domain: the shell from the outer curve (no repair), holes from the
// other curves that pass keepHole. Open curves that fail it go to aside when given.
static std::unique_ptr<geos::geom::Polygon> DomainPolygon(const std::map<std::string, CGLCurve>& curves,
                                                          const std::string& outerId, bool openAreHoles,
                                                          double tolerance, std::vector<CGLCurve>* aside) {
    // The shell stays empty when outerId matches no curve. The outline is taken as the shell
    // whether or not it is closed; only the other curves are sorted by IsClosed.
    std::vector<Position3D> shell;
    std::vector<std::vector<Position3D>> holes;
    for (const auto& [id, curve] : curves) {
        if (id == outerId)
            shell = curve.GetGeomCurve().GetPolyLine1();
        else if (curve.IsClosed() || openAreHoles)
            holes.push_back(curve.GetGeomCurve().GetPolyLine1());
        else if (aside)
            aside->push_back(curve);
    }
    std::unique_ptr<geos::geom::Polygon> polygon;
    CreateGeosPolygonPtr(polygon, shell, holes, tolerance);
    return polygon;
}

bool CGLCurveDomain::UnionCurveDomain(const CGLCurveDomain& a, const CGLCurveDomain& b,
                                      std::vector<CGLCurveDomain>& out) {
    const std::string colour = MergedColour(a, b);
    // out may already hold domains from earlier calls; those before this index are neither
    // recoloured nor given open curves.
    const std::size_t first = out.size();
    // Collects the open curves of both inputs, because either one's may end up in any of the
    // united pieces.
    std::vector<CGLCurve> openCurves;
    std::unique_ptr<geos::geom::Polygon> polygonA =
        DomainPolygon(a.m_curves, a.m_outerCurveGuid, false, kRingTolerance, &openCurves);
    if (!polygonA)
        return false;
    std::unique_ptr<geos::geom::Polygon> polygonB =
        DomainPolygon(b.m_curves, b.m_outerCurveGuid, false, kRingTolerance, &openCurves);
    if (!polygonB)
        return false;
    std::unique_ptr<geos::geom::Geometry> united = GeosUnion(polygonA.get(), polygonB.get());
    if (!united)
        return false;
    AppendDomainsOf(*united, out);
    if (out.size() == first)
        return false;
    for (std::size_t i = first; i < out.size(); ++i) {
        CGLCurveDomain& domain = out[i];
        if (domain.IsEmpty())
            continue;
        for (CGLCurve& open : openCurves) {
            // An open curve joins the first new domain that contains it and is then cleared, so
            // that later domains skip it. One that lies in none of them is dropped.
            if (open.IsEmpty() || domain.IsInDomain(open, false) != 1)
                continue;
            domain.AddDomainInnerCurve(open, false);
            open.ClearGLCurve();
        }
        domain.SetDomainClr(colour);
    }
    return true;
}

bool CGLCurveDomain::XorCurveDomain(const CGLCurveDomain& a, const CGLCurveDomain& b,
                                    std::vector<CGLCurveDomain>& out) {
    const std::string colour = MergedColour(a, b);
    std::unique_ptr<geos::geom::Polygon> polygonA =
        DomainPolygon(a.m_curves, a.m_outerCurveGuid, true, kRingTolerance, nullptr);
    if (!polygonA)
        return false;
    std::unique_ptr<geos::geom::Polygon> polygonB =
        DomainPolygon(b.m_curves, b.m_outerCurveGuid, true, kRingTolerance, nullptr);
    if (!polygonB)
        return false;
    std::unique_ptr<geos::geom::Geometry> x = GeosSymDifference(polygonA.get(), polygonB.get());
    if (!x)
        return false;
    // Gathered apart from out, so that only the domains made here receive the merged colour.
    std::vector<CGLCurveDomain> made;
    AppendDomainsOf(*x, made);
    for (CGLCurveDomain& domain : made) {
        domain.SetDomainClr(colour);
        out.push_back(std::move(domain));
    }
    return !out.empty();
}

bool CGLCurveDomain::IntersectionCurveDomain(const CGLCurveDomain& a, const CGLCurveDomain& b,
                                             std::vector<CGLCurveDomain>& out) {
    const std::string colour = MergedColour(a, b);
    const std::size_t first = out.size();
    std::unique_ptr<geos::geom::Polygon> polygonA =
        DomainPolygon(a.m_curves, a.m_outerCurveGuid, false, kRingTolerance, nullptr);
    std::unique_ptr<geos::geom::Polygon> polygonB =
        DomainPolygon(b.m_curves, b.m_outerCurveGuid, false, kRingTolerance, nullptr);
    std::unique_ptr<geos::geom::Geometry> common = GeosIntersection(polygonA.get(), polygonB.get());
    if (!common)
        return false;
    AppendDomainsOf(*common, out);
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].SetDomainClr(colour);
    // Inputs that share just an edge or a point have no polygon in common; nothing is appended and
    // the answer is false. With 2 domains in out before and 3 appended, indices 2 to 4 are
    // coloured.
    return out.size() > first;
}

bool CGLCurveDomain::CutCurveDomain(const Position3D& p1, const Position3D& p2, std::vector<CGLCurveDomain>& out) {
    // The boxes are a cheap way to turn down a line far from the domain before any GEOS geometry
    // is built.
    const BoundBox lineBox(std::vector<Position3D>{p1, p2});
    const BoundBox domainBox = GetDomainMinBox();
    if (lineBox.isEmpty() || domainBox.isEmpty() || (lineBox & domainBox).isEmpty())
        return false;
    // The cut subtracts a polygon because taking a bare line away from an area leaves it in one
    // piece. The strip under the band is therefore missing from the results.
    std::unique_ptr<geos::geom::Polygon> band = CreateGeosSegmentBand(p1, p2);
    if (!band)
        return false;
    CGLCurve& outer = GetOuterCurve();
    if (outer.IsEmpty() || !outer.IsClosed())
        return false;
    geos::geom::Geometry* outline = outer.GetGoesGeom();
    if (!outline)
        return false;
    // The band has to reach the outline's boundary; a segment wholly inside would only punch a
    // hole and separate nothing.
    if (!GeosIntersects(band.get(), outline->getBoundary().get()))
        return false;
    const std::string colour = GetDomainClr();

    std::vector<CGLCurve> openCurves;
    // Read after GetOuterCurve, which may have repaired the key.
    const std::string outerId = m_outerCurveGuid;
    double tolerance = kRingTolerance;
    // A GEOS failure retries with a doubled tolerance.
    for (int attempt = 0; attempt < kCutAttempts; ++attempt, tolerance *= 2.0) {
        // DomainPolygon appends to this list, so without the reset a retry would add each open
        // curve again.
        openCurves.clear();
        std::unique_ptr<geos::geom::Polygon> polygon = DomainPolygon(m_curves, outerId, false, tolerance, &openCurves);
        if (!polygon)
            return false;
        std::unique_ptr<geos::geom::Geometry> pieces = GeosDifference(polygon.get(), band.get());
        if (!pieces)
            continue;
        std::vector<CGLCurveDomain> made;
        AppendDomainsOf(*pieces, made);
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (i == 0) {
                // Open curves are rebuilt from their points and go to the first piece only, so
                // they are not duplicated across the pieces.
                for (const CGLCurve& open : openCurves) {
                    CGLCurve copy = CurveFromPoints(open.GetGeomCurve().GetPolyLine());
                    made[i].AddDomainInnerCurve(copy, false);
                }
            }
            made[i].SetDomainClr(colour);
            out.push_back(std::move(made[i]));
        }
        return !out.empty();
    }
    return false;
}

bool CGLCurveDomain::Save2NewDomain(std::vector<CGLCurve>& curves, std::vector<CGLCurveDomain>& out) {
    if (curves.empty())
        return false;
    if (curves.size() == 1) {
        CGLCurveDomain domain;
        domain.SetDomainOuterCurve(CurveFromPoints(curves.front().GetGeomCurve().GetPolyLine()), true);
        out.push_back(std::move(domain));
        return !out.empty();
    }

    // Work on copies so that a GEOS failure leaves the caller's list and out as they were.
    std::vector<CGLCurve> sorted = curves;
    // Largest first, so a curve comes before those it encloses and can claim them as holes. Equal
    // areas keep the caller's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CGLCurve& a, const CGLCurve& b) { return a.GetArea() > b.GetArea(); });
    // sorted loses a curve once it is used as outline or hole. working loses only outlines, so a
    // curve already taken as a hole still counts when deciding whether another lies deeper.
    std::vector<CGLCurve> working = sorted;
    std::vector<CGLCurveDomain> made;
    try {
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (sorted[i].IsEmpty())
                continue;
            // Copied first, because both list entries are cleared next while the box and the
            // outline are still needed.
            CGLCurve current = sorted[i];
            sorted[i].ClearGLCurve();
            working[i].ClearGLCurve();
            const BoundBox& box = current.GetGLCurveMinBox();
            geos::geom::Geometry* outline = current.GetGoesGeom();
            if (box.isEmpty() || !outline)
                continue;

            std::vector<CGLCurve> holes;
            for (std::size_t j = i + 1; j < sorted.size(); ++j) {
                CGLCurve& candidate = sorted[j];
                if (candidate.IsEmpty())
                    continue;
                const BoundBox& holeBox = candidate.GetGLCurveMinBox();
                if (holeBox.isEmpty() || (holeBox & box).isEmpty())
                    continue;
                geos::geom::Geometry* holeGeom = candidate.GetGoesGeom();
                if (!GeosCovers(outline, holeGeom))
                    continue;
                // A candidate is nested deeper if some other curve covers it without also covering
                // the outline. With A around B around C, A takes B as its hole; C is refused
                // because B lies between, and later becomes a domain of its own. A curve that
                // encloses the outline too does not come between them.
                bool nestedDeeper = false;
                for (std::size_t k = 0; k < working.size() && !nestedDeeper; ++k) {
                    if (k == i || k == j || working[k].IsEmpty())
                        continue;
                    const BoundBox& between = working[k].GetGLCurveMinBox();
                    if ((between & holeBox).isEmpty())
                        continue;
                    geos::geom::Geometry* betweenGeom = working[k].GetGoesGeom();
                    nestedDeeper = GeosCovers(betweenGeom, holeGeom) && !GeosCovers(betweenGeom, outline);
                }
                if (nestedDeeper)
                    continue;
                holes.push_back(candidate);
                // Cleared so that the outer loop does not turn this hole into a domain as well;
                // the copy in holes keeps its points.
                candidate.ClearGLCurve();
            }

            CGLCurveDomain domain;
            domain.SetDomainOuterCurve(CurveFromPoints(current.GetGeomCurve().GetPolyLine()), true);
            for (const CGLCurve& hole : holes) {
                CGLCurve holeCurve = CurveFromPoints(hole.GetGeomCurve().GetPolyLine());
                domain.AddDomainInnerCurve(holeCurve, false);
            }
            made.push_back(std::move(domain));
        }
    } catch (const std::exception&) {
        return false;
    }
    // Reached only when all curves have been sorted without an exception, so out never receives
    // part of a result.
    for (CGLCurveDomain& domain : made)
        out.push_back(std::move(domain));
    curves.clear();
    return !out.empty();
}
