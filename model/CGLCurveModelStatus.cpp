/*
 * Applies offset, deletion and scaling to the selected groups of the model and works out which
 * groups conflict with one another or with the frame. The edit operations collect curves or
 * domains from the selected groups, let those objects do the geometry, and then bring selection,
 * history or status into line. Conflict marks come from a full pass over the groups or from
 * narrower passes over the selected groups and their neighbours. The methods nest, as when a
 * deletion calls UnSelectAllGroup, so GroupLock has to let the thread that owns it enter again.
 */
#include "model/CGLCurveModel.h"

#include "model/GroupStatusRefresh.h"

#include <cmath>

namespace {

bool BoxesMeet(const BoundBox& a, const BoundBox& b) {
    return !a.isEmpty() && !b.isEmpty() && !(a & b).isEmpty();
}

}  // namespace

// ---- offsets and point deletion ----

int CGLCurveModel::OffsetCurveOperation(double distance, bool positive, bool wholeCurves, bool holes) {
    if (selectMode == 0)
        return 0;
    GroupLock lock(*this);
    ExitAddCurvePt();
    // The flag alone sets the direction: a distance of -3 with positive set becomes 3.
    const double d = positive ? std::fabs(distance) : -std::fabs(distance);
    std::vector<CGLCurve*> curves;
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected())
            continue;
        if (!wholeCurves)
            group.GetWaitOperationCurve(curves);
        else if (holes)
            group.GetHoleCurve(curves);
        else
            group.GetOuterCurve(curves);
    }
    int done = 0;
    int zero = 0;
    int failed = 0;
    for (CGLCurve* curve : curves) {
        // A whole-curve offset must not pick up a leftover point selection; a partial offset needs
        // that selection and keeps it.
        if (wholeCurves) {
            curve->CancelEditCurve(true);
            curve->GetClickedPtIndices().clear();
        }
        const int r = curve->AcceptOffsetCurve(d, wholeCurves);
        done += r == 1;
        zero += r == 0;
        failed += r == -1;
    }
    pointClickCount = 0;
    pointClickCurve = -1;
    const int count = static_cast<int>(curves.size());
    if (done == count)
        return 1;
    if (zero == count)
        return 0;
    if (failed == count)
        return -1;
    return -2;
}

void CGLCurveModel::DeleteCurvePtOperation() {
    if (selectMode == 0)
        return;
    GroupLock lock(*this);
    bool anyLeft = false;
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected())
            continue;
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        // Ids are gathered first and removed after the loop, so delDomain does not change the
        // group while the domain pointers are in use.
        std::vector<std::string> deleted;
        for (CGLCurveDomain* domain : domains) {
            if (domain->DeleteCurvePtOperation() == -1)
                deleted.push_back(domain->GetDomainGuid());
            else
                anyLeft = true;
        }
        for (const std::string& domainId : deleted)
            group.delDomain(domainId);
    }
    if (!anyLeft)
        UnSelectAllGroup();
    AddHistory(0);
}

void CGLCurveModel::DeleteCurveSegOperation() {
    if (selectMode == 0)
        return;
    GroupLock lock(*this);
    ExitAddCurvePt();
    // Works from a list taken up front, so that groups added by AddDomainAsGroup during the loop
    // are not visited by this pass.
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    bool anyLeft = false;
    for (CGLCurveGroup* group : selected) {
        std::vector<CGLCurveDomain*> domains;
        group->GetAllDomain(domains);
        std::vector<std::string> deleted;
        for (CGLCurveDomain* domain : domains) {
            if (domain->IsEmpty())
                continue;
            std::vector<CGLCurve> pieces;
            const int r = domain->DeleteCurveSegOperation(pieces);
            if (r == -1) {
                deleted.push_back(domain->GetDomainGuid());
                continue;
            }
            anyLeft = true;
            if (r != 1)
                continue;
            for (CGLCurve& piece : pieces) {
                CGLCurveDomain own;
                std::vector<CGLCurve> noHoles;
                own.SetDomainCurve(piece, noHoles);
                own.UpdateDemainTriMesh(true);
                AddDomainAsGroup(own, false);
                piece.ClearGLCurve();
            }
        }
        for (const std::string& domainId : deleted)
            group->delDomain(domainId);
    }
    if (!anyLeft)
        UnSelectAllGroup();
    RemoveEmptyGroup();
    AddHistory(0);
    Repaint();
}

// ---- scaling ----

void CGLCurveModel::ScaleSelectedGroup(double sx, double sy, double cx, double cy) {
    GroupLock lock(*this);
    const Position3D centre(static_cast<float>(cx), static_cast<float>(cy), 0.0f, 1.0f);
    const Position3D factors(static_cast<float>(sx), static_cast<float>(sy), 1.0f, 1.0f);
    bool any = false;
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected())
            continue;
        any = true;
        group.Scale(centre, factors);
        group.UpdateAllDemainTriMesh();
        Position3D first = selectionBox.getFirstPt();
        Position3D second = selectionBox.getSecondPt();
        selectionBox = BoundBox(first.Scale(centre, factors), second.Scale(centre, factors));
    }
    if (!any)
        return;
    // Scaled groups can newly touch or part from others or cross the frame, so the status of every
    // group is recomputed before the history entry.
    UpadteAllGroupStatic();
    AddHistory(0);
}

// ---- status ----

void CGLCurveModel::UpadteAllGroupStatic() {
    std::vector<CGLCurveGroup*> groups;
    for (auto& [id, group] : groupMap)
        groups.push_back(&group);
    for (CGLCurveGroup* g : groups)
        g->SetGroupStatic(g->IsInCarFilmRect(frame) == -1 ? GroupStaticConflict : GroupStaticNormal);
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->isEmpty())
            continue;
        if (groups[i]->DomainCount() >= 2 && HasOverlappingDomains(*groups[i]))
            groups[i]->SetGroupStatic(GroupStaticConflict);
        // Starting at i + 1 tests each pair once, so four groups need at most six tests. The loop
        // goes on after a hit because every further partner has to be marked too.
        for (size_t j = i + 1; j < groups.size(); ++j) {
            if (!groups[j]->isEmpty() && groups[i]->IsGroupPartJoint(*groups[j])) {
                groups[i]->SetGroupStatic(GroupStaticConflict);
                groups[j]->SetGroupStatic(GroupStaticConflict);
            }
        }
    }
    Repaint();
}

void CGLCurveModel::UpdateSelectedGroupStatic() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    UpdateSelectedGroupStatusJoint(selected, this);
    UpdateSelectedGroupStatusPairs(selected);
}

// Adds each unselected group whose box meets that of a selected one. The test is coarse, so the
// entries are candidates that may not really touch.
void CGLCurveModel::GetNeighbourGroups(const std::vector<CGLCurveGroup*>& selected,
                                       std::map<std::string, CGLCurveGroup*>& neighbours) {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            continue;
        const BoundBox box = group.GetGroupMinBox();
        for (CGLCurveGroup* s : selected) {
            if (BoxesMeet(box, s->GetGroupMinBox())) {
                neighbours.emplace(id, &group);
                break;
            }
        }
    }
}

void CGLCurveModel::UpdateNeighbourGroupStatic() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    std::map<std::string, CGLCurveGroup*> neighbours;
    GetNeighbourGroups(selected, neighbours);
    for (auto& [id, neighbour] : neighbours) {
        const BoundBox box = neighbour->GetGroupMinBox();
        // Only an existing conflict is looked at again, so this pass can clear a mark but cannot
        // give one to a group that was normal.
        if (neighbour->GetGroupStatic() != GroupStaticConflict || box.isEmpty())
            continue;
        bool keeps = false;
        for (auto& [otherId, other] : groupMap) {
            if (other.IsSelected() || !BoxesMeet(box, other.GetGroupMinBox()))
                continue;
            if (neighbour->IsGroupPartJoint(other)) {
                keeps = true;
                break;
            }
        }
        if (!keeps)
            neighbour->SetGroupStatic(neighbour->IsInCarFilmRect(frame) == -1 ? GroupStaticConflict
                                                                              : GroupStaticNormal);
    }
}

// Returns false without starting anything when the calling thread owns the group lock, so callers
// must leave their GroupLock scope first.
bool CGLCurveModel::StartStatusThread() {
    // Joining the previous thread waits for the lock that this thread would hold.
    if (groupLockOwner.load() == std::this_thread::get_id())
        return false;
    return StartGroupStatusThread(&statusThreadModel, this, statusThread);
}

// ---- meshes and lists ----

void CGLCurveModel::UpdateAllDomainTriMesh() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap)
        group.UpdateAllDemainTriMesh();
}

void CGLCurveModel::UpdateAllDomainTriMeshPtAndGravity() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap)
        group.UpdateAllDemainTriMeshPtAndGravity();
}

// Appends without clearing out first. The pointers refer into groupMap and the lock ends on
// return, so a caller that goes on using them needs its own GroupLock around the whole use.
void CGLCurveModel::GetAllGroup(std::vector<CGLCurveGroup*>& out) {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap)
        out.push_back(&group);
}

void CGLCurveModel::GetSelectedGroup(std::vector<CGLCurveGroup*>& out) {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            out.push_back(&group);
    }
}

void CGLCurveModel::UnSelectAllGroup() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap)
        group.SetSelected(false);
    selectionBox = BoundBox();
    rotationCentreSet = false;
}
