// The cutting order of the pieces on the film (nearest piece, then nearest hole, from
// the blade), the film checks before cutting and the curvature of a loop.
#include "view/CGLDrawView.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/CircleThroughThreePoints.h"

#include "model/CGLCurveModel.h"

#include <algorithm>

namespace {

// Works out the order in which the pieces on the film are cut. The choice is greedy: from where
// the blade stands, the nearest unused piece wins, and the pieces nested in it and its holes go
// before its outer curve. Choosing also edits the model, because the chosen curves are rewritten
// to begin at the point where the blade enters them. The used flags in the candidate lists carry
// the progress from call to call, so a caller passes the same list again until the search returns
// false. The remaining methods test the groups lying on the film and compute the radii along a
// loop.
LoopStartFinder loopStartFinder = nullptr;  // set at start-up, read afterwards

// Entry codes of an open curve: entered at its first or at its last point.
constexpr int kEnterFirst = -3;
constexpr int kEnterLast = -4;
constexpr double kFarAway = 1e8;

// The curve's entry nearest to from when strictly nearer than best: best, code and the
// point where the blade stands after the cut are updated. True when it was nearer.
bool NearerEntry(const CGLCurve& curve, const Position3D& from, double& best, int& code, Position3D& point) {
    const std::vector<Position3D> points = curve.GetGeomCurve().GetPolyLine1();
    if (points.empty())
        return false;
    bool nearer = false;
    if (curve.IsClosed()) {
        // A closed polyline ends with a copy of its first point. The strict comparison keeps index
        // 0 for that position, as the copy is no nearer.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double d = from.distanceTo(points[i]);
            if (d < best) {
                best = d;
                code = static_cast<int>(i);
                point = points[i];
                nearer = true;
            }
        }
        return nearer;
    }
    const double toFirst = from.distanceTo(points.front());
    const double toLast = from.distanceTo(points.back());
    // A tie goes to the first point, so the curve keeps its direction.
    const bool lastNearer = toLast < toFirst;
    const double d = lastNearer ? toLast : toFirst;
    if (!(d < best))
        return false;
    best = d;
    code = lastNearer ? kEnterLast : kEnterFirst;
    // An open curve is cut through to its other end, so entering at the last point leaves the
    // blade at the first.
    point = lastNearer ? points.front() : points.back();
    return true;
}

// The vertex of the curve nearest to from (strictly nearer wins).
int NearestVertex(const CGLCurve& curve, const Position3D& from, Position3D& point) {
    const std::vector<Position3D> points = curve.GetGeomCurve().GetPolyLine1();
    double best = kFarAway;
    int index = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = from.distanceTo(points[i]);
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
            point = points[i];
        }
    }
    return index;
}

// Makes the curve start (and, closed, end) at its entry; outPt becomes the blade's
// position after the cut.
void RewriteFromEntry(CGLCurve& curve, int code, Vector3D& dir, Position3D& outPt) {
    std::vector<Position3D> p = curve.GetGeomCurve().GetPolyLine1();
    if (code == kEnterFirst || p.empty())
        return;
    std::vector<Position3D> list;
    if (code == kEnterLast) {
        list.assign(p.rbegin(), p.rend());
    } else {
        // p[n-1] repeats p[0], so the loop has n - 1 vertices.
        const int loop = std::max(1, static_cast<int>(p.size()) - 1);
        // Index n - 1 is the repeated first point and becomes 0: with 5 points, loop is 4 and code
        // 4 gives start 0.
        int start = code % loop;
        Position3D added(0.0f, 0.0f, 0.0f, 1.0f);
        // The finder may change start and dir. A result of 2 means that added is a new start point
        // on the edge after start; without a finder the nearest vertex is used.
        const int found = loopStartFinder ? loopStartFinder(p, start, dir, added) : 1;
        // Brings whatever index the finder left back into 0..loop-1; with loop 4, -1 becomes 3.
        start = ((start % loop) + loop) % loop;
        if (found == 2) {
            outPt = added;
            list.push_back(added);
            // With loop 4 and start 1 the list becomes added, p2, p3, p0, p1, added, so the loop
            // opens and closes at the new point.
            for (int i = start + 1; i < loop; ++i)
                list.push_back(p[static_cast<std::size_t>(i)]);
            for (int i = 0; i <= start; ++i)
                list.push_back(p[static_cast<std::size_t>(i)]);
            list.push_back(added);
        } else {
            outPt = p[static_cast<std::size_t>(start)];
            // With loop 4 and start 1 the list becomes p1, p2, p3, p0, p1.
            for (int i = start; i < loop; ++i)
                list.push_back(p[static_cast<std::size_t>(i)]);
            for (int i = 0; i < start; ++i)
                list.push_back(p[static_cast<std::size_t>(i)]);
            list.push_back(p[static_cast<std::size_t>(start)]);
        }
    }
    GeomCurve geometry = curve.GetGeomCurve();
    geometry.SetGeomCurve(list);
    curve.SetGeomCurve(geometry);
}

// A domain that can be cut: it has curves and its outer curve has points.
bool Cuttable(CGLCurveDomain* domain) {
    return domain && !domain->IsEmpty() && !domain->GetOuterCurve().IsEmpty();
}

}  // namespace

// The finder is shared by all views, since it is kept in a variable of the file. Null switches
// back to starting at the nearest vertex.
void CGLDrawView::SetLoopStartFinder(LoopStartFinder finder) {
    loopStartFinder = finder;
}

// On success outIndex is an index into domains, not into candidates. The pieces nested in the
// chosen one are appended to nestedOrder and must be cut before it.
bool CGLDrawView::getNearestCurve(const Position3D& from, Vector3D& dir, std::vector<std::pair<bool, int>>& candidates,
                                  std::vector<std::pair<double, CGLCurveDomain*>>& domains, Position3D& outPt,
                                  int& outIndex, std::vector<std::pair<double, CGLCurveDomain*>>& nestedOrder) {
    const auto domainAt = [&domains](int index) -> CGLCurveDomain* {
        return index >= 0 && static_cast<std::size_t>(index) < domains.size()
                   ? domains[static_cast<std::size_t>(index)].second
                   : nullptr;
    };
    double best = kFarAway;
    int code = 0;
    int winner = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        CGLCurveDomain* domain = domainAt(candidates[i].second);
        if (candidates[i].first || !Cuttable(domain))
            continue;
        if (NearerEntry(domain->GetOuterCurve(), from, best, code, outPt))
            winner = static_cast<int>(i);
    }
    if (winner < 0)
        return false;
    // Marked before the nested search, so the piece can't be collected as its own content.
    candidates[static_cast<std::size_t>(winner)].first = true;
    outIndex = candidates[static_cast<std::size_t>(winner)].second;
    CGLCurveDomain* chosen = domainAt(outIndex);
    Position3D cur = from;

    if (chosen->HasHole()) {
        std::vector<std::pair<bool, int>> nested;
        for (std::pair<bool, int>& candidate : candidates) {
            CGLCurveDomain* other = domainAt(candidate.second);
            if (candidate.first || other == chosen || !Cuttable(other))
                continue;
            if (chosen->IsInDomain1(other->GetOuterCurve(), false) == 2) {
                nested.emplace_back(false, candidate.second);
                // Taking the nested pieces out of the caller's list keeps them from being chosen
                // again at this level.
                candidate.first = true;
            }
        }
        for (std::size_t k = 0; k < nested.size(); ++k) {
            int index = -1;
            // The recursion appends deeper pieces first. If A holds B, and B holds C, nestedOrder
            // receives C, then B, and A itself is returned through outIndex.
            if (getNearestCurve(cur, dir, nested, domains, outPt, index, nestedOrder)) {
                cur = outPt;
                nestedOrder.push_back(domains[static_cast<std::size_t>(index)]);
            }
        }

        std::vector<CGLCurve*> holes;
        chosen->GetHoleCurve(holes);
        std::vector<std::pair<bool, CGLCurve*>> open;
        for (CGLCurve* hole : holes)
            open.emplace_back(false, hole);
        std::vector<CGLCurve> ordered;
        for (std::size_t k = 0; k < holes.size(); ++k) {
            Position3D end(0.0f, 0.0f, 0.0f, 1.0f);
            int index = -1;
            if (getNearestInnerCurve(cur, dir, open, end, index)) {
                // Copied after its start has been rewritten; the copy also keeps the geometry
                // while the holes are overwritten below.
                ordered.push_back(*open[static_cast<std::size_t>(index)].second);
                cur = end;
            }
        }
        // The order is applied when every hole was picked. Otherwise an empty hole would leave
        // ordered too short, and a geometry would be lost.
        if (!ordered.empty() && ordered.size() == holes.size()) {
            // The geometries move between the hole objects: if the holes were picked as 2, 0, 1,
            // hole 0 receives the geometry of hole 2.
            for (std::size_t k = 0; k < holes.size(); ++k)
                holes[k]->SetGeomCurve(ordered[k].GetGeomCurve());
        }
        // The nested calls have overwritten outPt, so the entry on the outer curve is looked up
        // again.
        code = NearestVertex(chosen->GetOuterCurve(), from, outPt);
    }

    CGLCurve& outer = chosen->GetOuterCurve();
    if (outer.IsEmpty())
        return false;
    RewriteFromEntry(outer, code, dir, outPt);
    return true;
}

// The same search for a plain list of curves. Here outIndex is an index into curves itself, and -1
// when nothing is left to pick.
bool CGLDrawView::getNearestInnerCurve(const Position3D& from, Vector3D& dir,
                                       std::vector<std::pair<bool, CGLCurve*>>& curves, Position3D& outPt,
                                       int& outIndex) {
    outIndex = -1;
    double best = kFarAway;
    int code = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        CGLCurve* curve = curves[i].second;
        if (curves[i].first || !curve || curve->IsEmpty())
            continue;
        if (NearerEntry(*curve, from, best, code, outPt))
            outIndex = static_cast<int>(i);
    }
    if (outIndex < 0)
        return false;
    curves[static_cast<std::size_t>(outIndex)].first = true;
    RewriteFromEntry(*curves[static_cast<std::size_t>(outIndex)].second, code, dir, outPt);
    return true;
}

// ---- film checks ----

std::vector<CGLCurveGroup> CGLDrawView::CopyGroupsInCarFilm() {
    // Needs a model; the callers check for it. The groups are copied, so what is done to the
    // result doesn't reach the model.
    std::vector<CGLCurveGroup> copies;
    std::vector<CGLCurveGroup*> groups;
    model->GetAllGroup(groups);
    for (CGLCurveGroup* group : groups) {
        if (group->IsInCarFilmRect(frame.get()) == 1)
            copies.push_back(*group);
    }
    return copies;
}

bool CGLDrawView::hasFilmLineGroupIntersection() {
    if (!model || model->outlineDomains.empty())
        return false;
    std::vector<CGLCurve*> outline;
    for (CGLCurveDomain& domain : model->outlineDomains)
        domain.GetAllCurve(outline);
    // pieces will point into these copies, so they must live until the comparison is over.
    std::vector<CGLCurveGroup> copies = CopyGroupsInCarFilm();
    std::vector<CGLCurve*> pieces;
    for (CGLCurveGroup& copy : copies)
        copy.GetAllCurve(pieces);
    for (CGLCurve* line : outline) {
        for (CGLCurve* piece : pieces) {
            const int relation = CGLCurve::CurveRelationship(*line, *piece);
            if (relation >= 2 && relation <= 4)
                return true;
        }
    }
    return false;
}

bool CGLDrawView::hasOverlap() {
    return model ? model->hasOverlap() : false;
}

bool CGLDrawView::HasGroupInCarFilm() {
    if (!model)
        return false;
    std::vector<CGLCurveGroup*> groups;
    model->GetAllGroup(groups);
    return std::any_of(groups.begin(), groups.end(),
                       [this](CGLCurveGroup* group) { return group->IsInCarFilmRect(frame.get()) == 1; });
}

// The values returned are radii, one for each point of the loop, whose last point is expected to
// repeat the first.
std::vector<float> CGLDrawView::CalcuteCurvature(const std::vector<Position3D>& loop) {
    if (loop.size() < 3)
        return {0.0f, 0.0f};
    // A working copy, because neighbours with the same X as the vertex are shifted below. A
    // shifted point keeps its new place for the following steps.
    std::vector<Position3D> p = loop;
    const std::size_t n = p.size();
    std::vector<float> radii;
    radii.reserve(n);
    double radius = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The point before p[0] is p[n-2], since p[n-1] is p[0] again; for a square given by 5
        // points that is p[3].
        const std::size_t prev = i == 0 ? n - 2 : i - 1;
        const std::size_t next = i + 1;
        if (p[prev].X() == p[i].X())
            p[prev] = Position3D(p[prev].X() - 0.0001f, p[prev].Y(), p[prev].Z(), 1.0f);
        if (p[next].X() == p[i].X())
            p[next] = Position3D(p[next].X() + 0.0001f, p[next].Y(), p[next].Z(), 1.0f);
        Position3D centre(0.0f, 0.0f, 0.0f, 1.0f);
        CircleThroughThreePoints(p[prev], p[i], p[next], centre, radius);
        radii.push_back(static_cast<float>(radius));
    }
    // The closing point gets the radius of the first, which brings the count to n.
    radii.push_back(radii.front());
    return radii;
}
