/*
 * Places a piece against the film and against other pieces, and sums its area. The contact tests
 * begin with bounding boxes and go on to the real shapes only where the boxes leave the answer
 * open. The area sum uses the film test when only pieces on the film are to count.
 */
#include "model/CGLCurveGroup.h"

#include "drawframe/CGLDrawFrame.h"
#include "geometry/GeosBridge.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/Polygon.h>

#include <exception>
#include <memory>

namespace {
constexpr float kEdgeAllowance = 0.01f;  // mm
}

int CGLCurveGroup::IsInCarFilmRect(CGLDrawFrame* frame) {
    if (!frame || !frame->GetCarFilmPts())
        return 0;
    const std::vector<Position3D>& outline = *frame->GetCarFilmPts();
    const BoundBox filmBox(outline);
    if (filmBox.isEmpty())
        return 0;
    const BoundBox pieceBox = GetGroupMinBox();
    if ((pieceBox & filmBox).isEmpty())
        return 0;
    // A piece laid flush with an edge (by the nesting, an alignment or a placement) may reach
    // past it by a rounding of its single-precision points: that much counts as on the film.
    const Position3D filmLow(filmBox.getFirstPt().X() - kEdgeAllowance, filmBox.getFirstPt().Y() - kEdgeAllowance,
                             filmBox.getFirstPt().Z(), 1.0f);
    const Position3D filmHigh(filmBox.getSecondPt().X() + kEdgeAllowance, filmBox.getSecondPt().Y() + kEdgeAllowance,
                              filmBox.getSecondPt().Z(), 1.0f);
    // With a film edge at x = 1000, a piece reaching 1000.005 is still inside, since the limit is
    // 1000.01.
    if (pieceBox.getFirstPt().isInRect(filmLow, filmHigh) && pieceBox.getSecondPt().isInRect(filmLow, filmHigh))
        return 1;

    std::vector<CGLCurve*> candidates;
    for (auto& [id, domain] : m_domains) {
        CGLCurve& outer = domain.GetOuterCurve();
        const BoundBox& box = outer.GetGLCurveMinBox();
        if (outer.IsEmpty() || box.isEmpty())
            continue;
        // The piece as a whole was not inside, so one domain that is inside proves a partial
        // position without any GEOS work.
        if (box.getFirstPt().isInRect(filmLow, filmHigh) && box.getSecondPt().isInRect(filmLow, filmHigh))
            return -1;
        if (!(box & filmBox).isEmpty())
            candidates.push_back(&outer);
    }

    // GEOS reports failures by exceptions; they end here as "no contact" and do not reach the
    // caller.
    try {
        const std::unique_ptr<geos::geom::Polygon> film = CreateGeosPolygon(outline, {});
        if (!film)
            return 0;
        for (CGLCurve* curve : candidates) {
            const geos::geom::Geometry* geometry = curve->GetGoesGeom();
            if (!geometry)
                continue;
            // Curves whose geometry is not a polygon, such as open lines, are tested by whether
            // their intersection with the film holds anything.
            if (geometry->getGeometryTypeId() == geos::geom::GEOS_POLYGON) {
                if (GeosIntersects(geometry, film.get()))
                    return -1;
            } else if (GeosIntersectionNotEmpty(film.get(), geometry)) {
                return -1;
            }
        }
    } catch (const std::exception&) {
        return 0;
    }
    return 0;
}

bool CGLCurveGroup::IsGroupPartJoint(CGLCurveGroup& other) {
    const BoundBox box = GetGroupMinBox();
    // Pieces whose boxes are apart are dismissed before the pairwise domain tests.
    if (box.isEmpty() || (box & other.GetGroupMinBox()).isEmpty())
        return false;
    for (auto& [id, domain] : m_domains) {
        if (domain.IsEmpty())
            continue;
        for (auto& [otherId, otherDomain] : other.m_domains) {
            if (!otherDomain.IsEmpty() && domain.IsIntersectWithDomain(otherDomain))
                return true;
        }
    }
    return false;
}

double CGLCurveGroup::GetArea(CGLDrawFrame* frame, bool inFilm) {
    if (m_domains.empty())
        return 0.0;
    // A piece partly on the film (-1) counts as 0.0 as well. Without inFilm the frame is not used
    // and may be null.
    if (inFilm && IsInCarFilmRect(frame) != 1)
        return 0.0;
    double sum = 0.0;
    for (auto& [id, domain] : m_domains)
        sum += domain.GetArea();
    return sum;
}
