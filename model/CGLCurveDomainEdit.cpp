/*
 * Changes the curves of a domain: it fills joints with a new curve, deletes marked points or
 * segments, offsets curves and moves misplaced ones into domains of their own. The edits work on
 * m_curves, keyed by curve GUID, with m_outerCurveGuid naming the outer curve. Ids are gathered
 * before entries are removed, so that no loop runs over the map while it shrinks. Point deletion
 * and the joint test work on copies and write back only on success.
 */
#include "model/CGLCurveDomain.h"

#include <cmath>
#include <exception>

namespace {

std::vector<Position3D> PointsOf(const CGLCurve& curve) {
    return curve.GetGeomCurve().GetPolyLine1();
}

}  // namespace

// Accepts a curve only if it lies inside the outer curve and the first inner curve it is not apart
// from is joined to it. An open curve simply becomes another inner curve; a closed one is united
// with the domain, whose contents are then replaced by the result.
bool CGLCurveDomain::FillDomainInner(CGLCurve& curve) {
    if ((curve.GetGLCurveMinBox() & GetDomainMinBox()).isEmpty())
        return false;
    if (IsJointWithDomainInner(curve) != 1)
        return false;
    if (!curve.IsClosed())
        return AddDomainInnerCurve(curve, false);

    CGLCurveDomain patch;
    patch.SetDomainOuterCurve(curve, true);
    std::vector<CGLCurveDomain> results;
    if (!UnionCurveDomain(patch, *this, results) || results.size() != 1)
        return false;

    // From here on the old contents are given up, which is why the union has to have produced
    // exactly one domain before this point. The merged curves are held in results, apart from
    // m_curves.
    for (auto& [id, c] : m_curves)
        c.ClearGLCurve();
    m_curves.clear();
    m_outerCurveGuid.clear();
    m_triIndices.clear();
    m_pointList.clear();
    m_colourTexts.clear();
    m_meshVertices.clear();

    const CGLCurveDomain& merged = results.front();
    std::vector<CGLCurve> inner;
    merged.GetHoleCurve(inner);
    CGLCurve outer;
    merged.GetOuterCurve(outer);
    SetDomainCurve(outer, inner);
    SetDomainClr(merged.GetDomainClr());
    UpdateDemainTriMesh(true);
    return true;
}

int CGLCurveDomain::DeleteCurvePtOperation() {
    // Every curve is edited on a copy first, so that a refusal changes nothing.
    std::vector<std::pair<std::string, CGLCurve>> edited;
    for (const auto& [id, curve] : m_curves) {
        if (curve.IsEmpty())
            continue;
        CGLCurve copy = curve;
        copy.AcceptDeleteCurvePt();
        // A domain cannot do without its outer curve, so the whole operation is refused with -1.
        // An inner curve that loses its points is just removed further down.
        if (copy.IsEmpty() && id == m_outerCurveGuid)
            return -1;
        edited.emplace_back(id, std::move(copy));
    }
    for (auto& [id, copy] : edited) {
        if (copy.IsEmpty())
            RemoveInnerCurve(id);
        else
            m_curves.at(id) = std::move(copy);
    }
    return 1;
}

// Returns 0 without an outer curve and 1 otherwise, even if nothing was cut. The caller can tell
// the outcomes apart by pieces: it holds the loose curves if the outer curve was cut, and is empty
// if the domain lives on.
int CGLCurveDomain::DeleteCurveSegOperation(std::vector<CGLCurve>& pieces) {
    CGLCurve* outer = nullptr;
    GetOuterCurve(outer);
    if (!outer)
        return 0;
    const std::string outerId = outer->GetCurveGuid();

    std::vector<std::string> innerIds;
    for (const auto& [id, curve] : m_curves) {
        if (id != outerId && !curve.IsEmpty())
            innerIds.push_back(id);
    }

    // Once the outer curve is cut there is no area left, so the domain is dissolved. Inner curves
    // that were not cut themselves are handed over whole, so none of them is lost with the domain.
    if (outer->AcceptDeleteCurveSeg(pieces)) {
        for (const std::string& id : innerIds) {
            CGLCurve& inner = m_curves.at(id);
            if (!inner.AcceptDeleteCurveSeg(pieces))
                pieces.push_back(inner);
            RemoveInnerCurve(id);
        }
        auto outerIt = m_curves.find(outerId);
        if (outerIt != m_curves.end()) {
            outerIt->second.ClearGLCurve();
            m_curves.erase(outerIt);
        }
        ClearDomain();
        return 1;
    }

    for (const std::string& id : innerIds) {
        if (!m_curves.at(id).AcceptDeleteCurveSeg(pieces))
            continue;
        RemoveInnerCurve(id);
        // The pieces of a cut inner curve stay in the domain as inner curves. The list grows from
        // one inner curve to the next, and emplace skips pieces whose GUID is already stored.
        for (const CGLCurve& piece : pieces)
            m_curves.emplace(piece.GetCurveGuid(), piece);
    }
    for (CGLCurve& piece : pieces)
        piece.ClearGLCurve();
    pieces.clear();
    m_triIndices.clear();
    m_meshVertices.clear();
    return 1;
}

void CGLCurveDomain::OffsetCurveOperation(double distance, bool positive, bool whole, bool inner) {
    if (inner && m_curves.size() <= 1)
        return;
    // The flag alone sets the direction: a distance of -5 gives 5 with positive set and -5 without
    // it.
    const double offset = positive ? std::fabs(distance) : -std::fabs(distance);
    for (auto& [id, curve] : m_curves) {
        // The comparison picks the side to work on: with inner set the outer curve is skipped,
        // without it the inner curves are.
        if (curve.IsEmpty() || (id == m_outerCurveGuid) == inner)
            continue;
        if (whole) {
            // Offsetting the whole curve first drops its pending edit; otherwise only curves with
            // segment data are offset, and only in part.
            curve.CancelEditCurve(true);
            curve.AcceptOffsetCurve(offset, true);
        } else if (!curve.getGLCurveSegData().empty()) {
            curve.AcceptOffsetCurve(offset, false);
        }
    }
}

// Returns true only if two closed curves are joined, with the points of both added to joints and
// the domain left as it was. Otherwise it returns false, and curves that do not belong here may
// have moved to split as single-curve domains.
bool CGLCurveDomain::HasJointCurve(std::vector<CGLCurveDomain>& split, std::vector<std::vector<Position3D>>& joints) {
    // The moves run on a copy that replaces this domain only when every test answered.
    CGLCurveDomain work(*this);
    std::vector<CGLCurveDomain> moved;
    try {
        std::vector<CGLCurve*> all;
        work.GetAllCurve(all);
        if (all.size() < 2)
            return false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                if (all[i]->IsClosed() && all[j]->IsClosed() && CGLCurve::CurveRelationship(*all[j], *all[i]) == 4) {
                    joints.push_back(PointsOf(*all[i]));
                    joints.push_back(PointsOf(*all[j]));
                    return true;
                }
            }
        }

        // The curve is copied into its new domain before it is removed, and the id passed in must
        // not be the map's own key, which goes away with the entry.
        auto moveOut = [&](const std::string& id) {
            CGLCurveDomain single;
            single.SetDomainOuterCurve(work.m_curves.at(id), true);
            moved.push_back(std::move(single));
            work.RemoveInnerCurve(id);
        };

        CGLCurve& outer = work.GetOuterCurve();
        const std::string outerId = outer.GetCurveGuid();
        std::vector<std::string> stray;
        // A curve apart from the outer curve cannot be a hole of this domain, so it is set aside
        // to become a domain itself.
        for (auto& [id, curve] : work.m_curves) {
            if (curve.GetCurveGuid() != outerId && CGLCurve::CurveRelationship(curve, outer) == 0)
                stray.push_back(id);
        }
        for (const std::string& id : stray)
            moveOut(id);

        std::vector<CGLCurve*> holes;
        work.GetHoleCurve(holes);
        std::vector<std::string> holeIds;
        for (CGLCurve* h : holes)
            holeIds.push_back(h->GetCurveGuid());
        auto present = [&](const std::string& id) {
            auto it = work.m_curves.find(id);
            return it != work.m_curves.end() && !it->second.IsEmpty();
        };
        // Of two nested holes the inner one is moved out, since it marks an island within the
        // hole. If hole A contains B, relation 1 moves B; if B contains A, relation 2 moves A, and
        // the test in the loop condition then ends the pass for A.
        for (std::size_t i = 0; i < holeIds.size(); ++i) {
            for (std::size_t j = i + 1; j < holeIds.size() && present(holeIds[i]); ++j) {
                if (!present(holeIds[j]))
                    continue;
                const int r = CGLCurve::CurveRelationship(work.m_curves.at(holeIds[i]), work.m_curves.at(holeIds[j]));
                if (r == 1)
                    moveOut(holeIds[j]);
                else if (r == 2)
                    moveOut(holeIds[i]);
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    *this = work;
    // The moved domains reach the caller only after this domain has taken over the copy, so a
    // curve is not in both places if a test throws.
    for (CGLCurveDomain& domain : moved)
        split.push_back(std::move(domain));
    return false;
}
