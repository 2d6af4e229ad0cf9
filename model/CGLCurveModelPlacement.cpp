/*
 * Changes which curves, domains and groups the model holds: it places new curves, replaces or
 * empties the whole model, removes what is selected and deletes duplicates. It also switches
 * between group mode (selectMode 0) and point mode (selectMode 1). Leaving point mode is the
 * longest path: pending moves are accepted, degenerate curves deleted, open outer curves parted
 * from their holes and every domain checked before the mode changes. Steps that add or delete
 * groups make earlier pointer lists stale, so ids are collected first and the selection is fetched
 * again afterwards.
 */
#include "model/CGLCurveModel.h"

#include "geometry/CanBuildGeosPolygon.h"
#include "model/EqualCurveSearch.h"
#include "model/GroupStatusRefresh.h"

#include <geos/geom/Geometry.h>

namespace {

// Closed curves of at most this area are deleted when point mode is left.
constexpr double kDegenerateCurveArea = 1e-5;
// Closed curves of at most this area are specks that the duplicate search deletes.
constexpr double kSpeckArea = 0.0025;

// The pointers refer to curves inside the groups, so the list must be built anew after curves or
// groups were deleted.
std::vector<CGLCurve*> CurvesWithPoints(const std::vector<CGLCurveGroup*>& groups) {
    std::vector<CGLCurve*> curves;
    for (CGLCurveGroup* group : groups) {
        std::vector<CGLCurve*> all;
        group->GetAllCurve(all);
        for (CGLCurve* curve : all) {
            if (!curve->IsEmpty())
                curves.push_back(curve);
        }
    }
    return curves;
}

}  // namespace

// ---- placing curves ----

bool CGLCurveModel::AddGLCurve(CGLCurve& curve) {
    // Tries three places in turn: a group that takes the curve as an inner curve, then a single
    // domain that takes it, and last a new selected group. The second round starts only when every
    // group has refused in the first, and car type groups are passed over in both.
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (!group.IsCarTypeCurve() && group.AddInnerCurve2Group(curve))
            return true;
    }
    for (auto& [id, group] : groupMap) {
        if (group.IsCarTypeCurve())
            continue;
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            if (domain->FillDomainInner(curve))
                return true;
        }
    }
    std::vector<CGLCurve> noHoles;
    AddCurveAsDomain(curve, noHoles, true, true);
    return true;
}

// With absorb set, a closed curve swallows the single-curve domains lying inside it: drawing a
// frame around two lone circles gives one domain with two holes, and the circles' own domains are
// removed. Returns true when AddDomainAsGroup reports 1.
bool CGLCurveModel::AddCurveAsDomain(CGLCurve& curve, std::vector<CGLCurve>& holes, bool select, bool absorb) {
    GroupLock lock(*this);
    CGLCurveDomain domain;
    domain.SetDomainCurve(curve, holes);
    if (curve.IsClosed() && absorb) {
        // Holds the id and a copy of the curve, because RemoveDomain below takes away the domain
        // that the curve came from.
        struct Candidate {
            std::string domainGuid;
            CGLCurve outer;
        };
        std::vector<Candidate> candidates;
        for (auto& [id, group] : groupMap) {
            std::vector<CGLCurveDomain*> domains;
            group.GetAllDomain(domains);
            for (CGLCurveDomain* old : domains) {
                std::vector<std::string> curveIds;
                old->GetAllCurveGuid(curveIds);
                // Exactly one curve is required, so a domain that has holes of its own is never
                // absorbed.
                if (!curveIds.empty() && curveIds.size() <= 1)
                    candidates.push_back({old->GetDomainGuid(), old->GetOuterCurve()});
            }
        }
        for (Candidate& candidate : candidates) {
            // Tested against the domain as it stands, including the candidates already added as
            // holes.
            if (domain.IsInDomain(candidate.outer, true) != 1)
                continue;
            domain.AddDomainInnerCurve(candidate.outer, false);
            RemoveDomain(candidate.domainGuid);
        }
    }
    // The mesh is built after the last hole has gone in and before the domain is handed to its
    // group.
    domain.UpdateDemainTriMesh(true);
    const int added = AddDomainAsGroup(domain, select);
    domain.ClearDomain();
    return added == 1;
}

// ---- replacing and emptying ----

void CGLCurveModel::SetAllGroup(const GroupMap& groups) {
    GroupLock lock(*this);
    // Emptying the model first would empty the map handed in when it is the model's own.
    const GroupMap incoming = groups;
    // This also drops the saved car type groups, the reference polylines and any running
    // operation, not just the groups.
    ClearModel();
    groupMap = incoming;
    std::vector<CGLCurveGroup*> all;
    GetAllGroup(all);
    RefreshGroupMeshes(all);
    // Comes last because the box depends on the selection of the groups just taken over.
    selectionBox = GetSelectedMinBox();
}

void CGLCurveModel::ClearModel() {
    GroupLock lock(*this);
    // The groups are emptied in place, and their map entries stay until the exit calls and the
    // repaint below are done.
    for (auto& [id, group] : groupMap)
        group.ClearGroup();
    selectionBox = BoundBox();
    lassoPoints.clear();
    ExitClipboardOperation(true);
    ExitAddCurvePt();
    ExitOperation();
    ExitOperation();
    ExitDelFeatureOperation();
    referencePolylines.clear();
    referenceBoxes.clear();
    Repaint();
    for (auto& [id, group] : groupMap)
        group.SetSelected(false);
    // Reset once more after the exit calls and the deselecting, so the box ends up empty whatever
    // they left in it.
    selectionBox = BoundBox();
    rotationCentreSet = false;
    groupMap.clear();
    for (CGLCurveGroup& group : savedCarTypeGroups)
        group.ClearGroup();
    savedCarTypeGroups.clear();
}

// What gets removed depends on the mode: curve segments in point mode, features while
// groupOperation is 4, otherwise whole selected groups. Returns false when there was nothing to
// remove. withHistory matters only in the last two cases.
bool CGLCurveModel::RemoveSelectedGroup(bool withHistory) {
    GroupLock lock(*this);
    bool removed = false;
    if (selectMode == 1) {
        removed = IsCurveSegSelected();
        if (removed)
            DeleteCurvePtOperation();
    } else if (groupOperation == 4) {
        removed = DelFeatureOperation();
        if (removed) {
            UpadteAllGroupStatic();
            if (withHistory)
                AddHistory(0);
        }
    } else {
        // Ids are collected first so that groupMap is not changed while it is being walked.
        std::vector<std::string> ids;
        for (auto& [id, group] : groupMap) {
            if (group.IsSelected())
                ids.push_back(id);
        }
        for (const std::string& id : ids)
            RemoveGroup(id);
        removed = !ids.empty();
        if (removed) {
            UnSelectAllGroup();
            UpadteAllGroupStatic();
            if (withHistory)
                AddHistory(0);
        }
    }
    Repaint();
    return removed;
}

// ---- selection mode ----

int CGLCurveModel::SetSelectMode(int mode) {
    GroupLock lock(*this);
    // An empty model has nothing to edit, so the mode falls back to 0 whatever was asked for, and
    // 0 is returned.
    if (groupMap.empty()) {
        selectionBox = BoundBox();
        ClearOpenProjectCurve();
        selectMode = 0;
        Repaint();
        return 0;
    }
    if (selectMode == 0 && mode == 1) {
        // Point mode can't be entered while a group operation is running; nothing has been changed
        // at this point.
        if (groupOperation != 0)
            return 0;
        pointClickCount = 0;
        pointClickCurve = -1;
        std::vector<CGLCurveGroup*> selected;
        GetSelectedGroup(selected);
        // Each curve drops old edit state and is reduced before its points are offered for
        // editing.
        for (CGLCurve* curve : CurvesWithPoints(selected)) {
            curve->CancelEditCurve(true);
            curve->ReducePoint();
        }
        pointMoveX = 0.0;
        pointMoveY = 0.0;
        setOpenProjectCurve(true, false);
        markPoints.clear();
        jointPointLists.clear();
        selectMode = 1;
        Repaint();
        return 1;
    }
    // The check may refuse with -1 or -2, and selectMode then stays 1. Any other change of mode is
    // simply assigned below.
    if (selectMode == 1 && mode == 0)
        return LeavePointMode();
    selectMode = mode;
    Repaint();
    return 1;
}

// Returns true when there were waiting curves, even if no move was pending or accepted. A history
// entry is added only when at least one curve accepted its move. Without waiting curves
// pointMovePending is left as it is, so PointModeRelease clears it itself.
bool CGLCurveModel::AcceptWaitingPointMoves() {
    std::vector<CGLCurve*> waiting;
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            group.GetWaitOperationCurve(waiting);
    }
    if (waiting.empty())
        return false;
    if (pointMovePending) {
        bool accepted = false;
        // The call stands before the || so that every curve is asked. With the operands swapped,
        // the first success would keep the remaining curves from accepting their moves.
        for (CGLCurve* curve : waiting)
            accepted = curve->AcceptMoveCurvePt() || accepted;
        if (accepted) {
            pointMoveX = 0.0;
            pointMoveY = 0.0;
            AddHistory(0);
        }
    }
    pointMovePending = false;
    return true;
}

// An open outer curve can't enclose holes, so each of its holes becomes the outer curve of a new
// domain in a group of its own. The new groups are added with select false.
void CGLCurveModel::SplitOpenOuterDomains(const std::vector<CGLCurveGroup*>& selected) {
    for (CGLCurveGroup* group : selected) {
        if (group->isEmpty())
            continue;
        std::vector<CGLCurveDomain*> domains;
        group->GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            if (domain->GetOuterCurve().IsClosed() || !domain->HasHole())
                continue;
            // These are copies, so a hole can still be read while it is being removed from its old
            // domain.
            std::vector<CGLCurve> holes;
            domain->GetHoleCurve(holes);
            for (CGLCurve& hole : holes) {
                CGLCurveDomain own;
                own.SetDomainOuterCurve(hole, true);
                own.UpdateDemainTriMesh(true);
                AddDomainAsGroup(own, false);
                domain->RemoveInnerCurve(hole.GetCurveGuid());
            }
        }
    }
}

// Returns 1 when all domains pass, -1 for a closed curve that makes no polygon, with its point
// added to markPoints, and -2 when HasJointCurve reports true. It stops at the first failure, and
// domains handled before it keep their reduced points and new meshes.
int CGLCurveModel::CheckSelectedDomainsForGroupMode(const std::vector<CGLCurveGroup*>& selected) {
    for (CGLCurveGroup* group : selected) {
        if (group->isEmpty())
            continue;
        std::vector<CGLCurveDomain*> domains;
        group->GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            if (domain->IsEmpty())
                continue;
            std::vector<CGLCurve*> curves;
            domain->GetAllCurve(curves);
            for (CGLCurve* curve : curves) {
                Position3D badPoint(0.0f, 0.0f, 0.0f, 1.0f);
                if (curve->IsClosed() && !curve->IsEmpty() &&
                    !CanBuildGeosPolygon(curve->GetGeomCurve().GetPolyLine(), badPoint)) {
                    markPoints.push_back(badPoint);
                    return -1;
                }
            }
            std::vector<CGLCurveDomain> split;
            if (domain->HasJointCurve(split, jointPointLists))
                return -2;
            // Points are reduced only after both checks have passed, and before the mesh is built,
            // so the mesh matches the reduced curves.
            for (CGLCurve* curve : curves) {
                if (!curve->IsEmpty())
                    curve->ReducePoint();
            }
            domain->UpdateDemainTriMesh(true);
            // Each part that HasJointCurve handed back goes into a group of its own.
            for (CGLCurveDomain& part : split) {
                CGLCurveGroup piece;
                piece.AddDomain2Group(part);
                AddCurveGroup(piece, true);
            }
        }
    }
    return 1;
}

// Returns 1 on success and otherwise the code of the domain check. In that case selectMode stays 1
// and the marks remain, but moves already accepted, curves deleted and holes split off are not
// taken back.
int CGLCurveModel::LeavePointMode() {
    if (addPointActive == 1)
        ExitAddCurvePt();
    if (AcceptWaitingPointMoves())
        operationLine.reset();

    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    std::vector<std::string> degenerate;
    for (CGLCurve* curve : CurvesWithPoints(selected)) {
        // A closed square with sides of 0.003 has an area of 0.000009 and is deleted, while one
        // with sides of 0.004 has 0.000016 and stays.
        if (curve->IsClosed() && curve->GetGoesGeom() && curve->GetArea() <= kDegenerateCurveArea)
            degenerate.push_back(curve->GetCurveGuid());
    }
    for (const std::string& id : degenerate)
        DeleteCurveById(id);

    // The deletions may have changed the groups, so the selection is fetched again here and after
    // each later step that can add groups.
    selected.clear();
    GetSelectedGroup(selected);
    SplitOpenOuterDomains(selected);
    selected.clear();
    GetSelectedGroup(selected);
    const int checked = CheckSelectedDomainsForGroupMode(selected);
    if (checked != 1)
        return checked;

    selected.clear();
    GetSelectedGroup(selected);
    for (CGLCurve* curve : CurvesWithPoints(selected))
        curve->CancelEditCurve(true);
    RemoveEmptyGroup();
    selectionBox = GetSelectedMinBox();
    UpdateSelectedGroupStatic();
    ClearOpenProjectCurve();
    ShowTip(L"CSM_THETIPS");
    // Marks and joint lists are dropped only here, once the check has passed.
    markPoints.clear();
    jointPointLists.clear();
    pointClickCount = 0;
    pointClickCurve = -1;
    ExitAddCurvePt();
    selectMode = 0;
    Repaint();
    return 1;
}

// ---- duplicate curves ----

void CGLCurveModel::DeleteEqualHoles(std::vector<std::string>& equal) {
    // Looks for holes that coincide with the outer curve of their own domain. The hole is deleted
    // and the outer curve stays.
    for (auto& [id, group] : groupMap) {
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            if (domain->IsEmpty())
                continue;
            CGLCurve& outer = domain->GetOuterCurve();
            if (outer.IsEmpty())
                continue;
            std::vector<CGLCurve*> holes;
            domain->GetHoleCurve(holes);
            for (CGLCurve* hole : holes) {
                if (EqualCurves(outer, *hole))
                    equal.push_back(hole->GetCurveGuid());
            }
        }
    }
    for (const std::string& id : equal)
        DeleteCurveById(id);
}

void CGLCurveModel::DeleteEqualCurves(std::vector<std::string>& equal) {
    std::vector<CGLCurve*> curves;
    for (auto& [id, group] : groupMap)
        group.GetAllCurve(curves);
    // The result holds indices into curves, which are turned into ids before the first deletion,
    // while the pointers are still valid.
    const EqualCurveList found = FindEqualCurves(curves, kSpeckArea);
    std::vector<std::string> specks;
    for (size_t k : found.specks)
        specks.push_back(curves[k]->GetCurveGuid());
    for (size_t k : found.equal)
        equal.push_back(curves[k]->GetCurveGuid());
    for (const std::string& id : specks)
        DeleteCurveById(id);
    for (const std::string& id : equal)
        DeleteCurveById(id);
}

// Holes go first, so the general search no longer meets a hole together with its equal outer
// curve. Specks are deleted but not counted: two holes, three equal curves and four specks return
// 5.
int CGLCurveModel::delAllEqualGLCurveData() {
    GroupLock lock(*this);
    std::vector<std::string> equalHoles;
    DeleteEqualHoles(equalHoles);
    std::vector<std::string> equalCurves;
    DeleteEqualCurves(equalCurves);
    return static_cast<int>(equalHoles.size() + equalCurves.size());
}
