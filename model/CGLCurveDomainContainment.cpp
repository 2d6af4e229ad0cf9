/*
 * Decides how a curve, another domain or a mouse action lies relative to one domain, whose area is
 * the outer curve minus its closed inner curves. The three curve queries run through
 * ClassifyAgainstDomain, which tests the outer curve first and then lets one inner curve settle
 * the answer. Adding an inner curve and comparing two domains build on IsInDomain. Mouse selection
 * reads m_curves directly and uses m_outerCurveGuid to tell the outer curve from the others.
 */
#include "model/CGLCurveDomain.h"

#include "drawframe/CGLDrawFrame.h"
#include "model/CurveHitFunctions.h"

#include <exception>

namespace {

// Click distance to an open outer curve, in window pixels.
constexpr float kOpenOutlinePickPixels = 10.0f;

// How the curve that decides among the inner curves answers in each query.
enum class InnerRule {
    InDomain,   // IsInDomain
    InDomain1,  // IsInDomain1
    Joint,      // IsJointWithDomainInner
};

}  // namespace

// The three classification queries share their steps; rule says where they differ.
static int ClassifyAgainstDomain(CGLCurveDomain& domain, CGLCurve& curve, bool strict, InnerRule rule) {
    if (domain.GetOuterCurveGuid().empty())
        return 0;
    CGLCurve& outer = domain.GetOuterCurve();
    // An open outer curve encloses no area, so nothing can count as inside it.
    if (outer.IsEmpty() || !outer.IsClosed())
        return 0;
    const int r = CGLCurve::CurveRelationship(outer, curve);
    // Code 4 stands for joined curves, neither apart nor nested. IsInDomain splits this case: a
    // closed curve gives -1, an open one 1, so an open line may run across the outer curve and
    // still be accepted.
    if (r == 4) {
        if (rule == InnerRule::InDomain)
            return curve.IsClosed() ? -1 : 1;
        return -1;
    }
    if (r != 1)
        return 0;

    const std::string outerId = domain.GetOuterCurveGuid();
    std::vector<CGLCurve*> inner;
    domain.GetAllCurve(inner);
    // The first inner curve that is not apart from the given curve decides, and later ones are not
    // looked at. With codes 0, 4, 1 the 4 decides: the joint query returns 1, and so does a
    // non-strict IsInDomain.
    for (CGLCurve* h : inner) {
        if (h->GetCurveGuid() == outerId)
            continue;
        const int code = CGLCurve::CurveRelationship(*h, curve);
        if (code == 0)
            continue;
        if (rule == InnerRule::Joint)
            return code == 4 ? 1 : 0;
        // The curve lies inside this inner curve, hence outside the fill. IsInDomain1 reports that
        // as 2, apart from the 0 for a curve outside the domain.
        if (code == 1)
            return rule == InnerRule::InDomain1 ? 2 : 0;
        // Strict refuses a joint with a closed hole but allows one with an open inner line, which
        // bounds no area.
        if (code == 4)
            return strict && h->IsClosed() ? 0 : 1;
        return strict ? 0 : 1;  // 2 or 3: the hole lies inside the curve or equals it
    }
    return 1;
}

int CGLCurveDomain::IsInDomain(CGLCurve& curve, bool strict) {
    return ClassifyAgainstDomain(*this, curve, strict, InnerRule::InDomain);
}

int CGLCurveDomain::IsInDomain1(CGLCurve& curve, bool strict) {
    return ClassifyAgainstDomain(*this, curve, strict, InnerRule::InDomain1);
}

int CGLCurveDomain::IsJointWithDomainInner(CGLCurve& curve) {
    return ClassifyAgainstDomain(*this, curve, false, InnerRule::Joint);
}

bool CGLCurveDomain::AddDomainInnerCurve(CGLCurve& curve, bool check) {
    // The strict result must be exactly 1, so -1 is refused along with 0. Callers that have
    // already classified the curve pass check as false.
    if (check && IsInDomain(curve, true) != 1)
        return false;
    m_curves.emplace(curve.GetCurveGuid(), curve);
    return true;
}

bool CGLCurveDomain::IsIntersectWithDomain(CGLCurveDomain& other) {
    CGLCurve& otherOuter = other.GetOuterCurve();
    CGLCurve& thisOuter = GetOuterCurve();
    if (otherOuter.IsEmpty() || thisOuter.IsEmpty())
        return false;
    const BoundBox& otherBox = otherOuter.GetGLCurveMinBox();
    const BoundBox& thisBox = thisOuter.GetGLCurveMinBox();
    if (otherBox.isEmpty() || thisBox.isEmpty() || (otherBox & thisBox).isEmpty())
        return false;
    // The outer curve with the smaller box is tested against the other domain. The other way
    // round, a small domain lying within a large one would give relation 2 and count as no
    // intersection. A result of -1 counts as a hit.
    if (thisBox.getArea() > otherBox.getArea())
        return IsInDomain(otherOuter, false) != 0;
    return other.IsInDomain(thisOuter, false) != 0;
}

bool CGLCurveDomain::IsClickSelectDomain(const CPoint& point, CGLDrawFrame* frame) {
    if (!frame)
        return false;
    auto outerIt = m_curves.find(m_outerCurveGuid);
    if (outerIt == m_curves.end())
        return false;
    CGLCurve& outer = outerIt->second;
    if (outer.IsClosed()) {
        if (!outer.IsPointInGLCurveInner(frame, point))
            return false;
        for (auto& [id, curve] : m_curves) {
            if (id != m_outerCurveGuid && curve.IsPointInGLCurveInner(frame, point))
                return false;
        }
        return true;
    }
    if (outer.IsEmpty())
        return false;
    std::vector<int> screen;
    // The distance is measured after projection to the window, so the pick tolerance stays the
    // same at any zoom.
    frame->WorldPtsToScreen(outer.GetGeomCurve().GetPolyLine(), screen);
    float dist = 0.0f;
    return IsPtNearScreenPolyline(point, screen, kOpenOutlinePickPixels, dist) == 1;
}

bool CGLCurveDomain::IsDragSelectDomain(const CPoint& a, const CPoint& b, CGLDrawFrame* frame) {
    if (!frame)
        return false;
    auto outerIt = m_curves.find(m_outerCurveGuid);
    if (outerIt == m_curves.end())
        return false;
    CGLCurve& outer = outerIt->second;
    if (!outer.IsClosed())
        return outer.IsRectIntersectionWithGLCurve(frame, a, b);
    if (!outer.IsRectIntersectionWithGLCurve(frame, a, b))
        return false;
    // A rectangle that lies wholly in a closed hole touches no fill, so it does not select the
    // domain.
    for (auto& [id, curve] : m_curves) {
        if (id != m_outerCurveGuid && curve.IsClosed() && curve.IsRectInGLCurveInner(frame, a, b))
            return false;
    }
    return true;
}

void CGLCurveDomain::GetOpenCurveSnapPt(std::vector<Position3D>& out) const {
    for (const auto& [id, curve] : m_curves) {
        if (curve.IsClosed())
            continue;
        out.push_back(curve.GetGeomCurve().GetStartPt());
        out.push_back(curve.GetGeomCurve().GetEndPt());
    }
}
