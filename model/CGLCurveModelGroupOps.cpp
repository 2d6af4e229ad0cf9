/*
 * Edits whole pieces: mirrors and cuts them along a two-point line, adds points to their curves,
 * merges and splits them, and combines them by union or exclusive-or. The Enter and Exit methods
 * only switch the mode and the operation line; the methods that take two points do the geometry
 * afterwards. GetSelectedGroup hands out pointers into groupMap, so ids and domains are copied out
 * before groups are removed. The two boolean operations work on copies, and ApplyBooleanResult
 * changes the drawing only once they have succeeded.
 */
#include "model/CGLCurveModel.h"

#include <algorithm>
#include <exception>

// ---- two-point operations ----

void CGLCurveModel::EnterMirrorSelectedCurveDomain() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.empty())
        return;
    // The mouse and key handlers branch on this number: 1 is mirroring, 2 pasting, 3 cutting and 4
    // feature removal, with 0 for none.
    groupOperation = 1;
    NewOperationLine();
    ShowTip(L"CSM_MirrorTIPS");
}

void CGLCurveModel::EnterCutCurveDomain() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.empty())
        return;
    groupOperation = 3;
    NewOperationLine();
    ShowTip(L"CSM_CutDomainTIPS");
}

void CGLCurveModel::ExitOperation() {
    operationLine.reset();
    groupOperation = 0;
    ShowTip(L"CSM_THETIPS");
}

void CGLCurveModel::MirrorSelectedGroup(const Position3D& p1, const Position3D& p2) {
    GroupLock lock(*this);
    // All copies are taken before the first is added, so the walk over groupMap never meets a
    // group added here.
    std::vector<CGLCurveGroup> copies;
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected())
            copies.push_back(group);
    }
    for (CGLCurveGroup& copy : copies) {
        // groupMap is keyed by group id, so a copy needs an id of its own before it is added
        // beside its original.
        copy.RenameGroupGuid();
        copy.Mirror(p1, p2);
        copy.UpdateAllDemainTriMesh();
        AddCurveGroup(copy, true);
    }
}

// What lands in `pieces` is not added to the drawing here; CutDomainClick makes groups of it.
// Groups left without curves are removed after the loop, when their pointers are no longer used.
void CGLCurveModel::CutCurveDomainByLine(const Position3D& p1, const Position3D& p2,
                                         std::vector<CGLCurveDomain>& pieces) {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    std::vector<std::string> emptied;
    for (CGLCurveGroup* group : selected) {
        group->CutCurveDomain(p1, p2, pieces);
        if (group->isEmpty())
            emptied.push_back(group->GetGroupGuid());
    }
    if (emptied.empty())
        return;
    UnSelectAllGroup();
    for (const std::string& id : emptied)
        RemoveGroup(id);
}

// ---- adding points ----

void CGLCurveModel::EnterAddCurvePt() {
    GroupLock lock(*this);
    if (selectMode == 0)
        return;
    addPointActive = 1;
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.empty())
        return;
    AcceptWaitingPointMoves();
    NewOperationLine();
    ShowTip(L"CSM_AddPtTIPS");
}

void CGLCurveModel::ExitAddCurvePt() {
    operationLine.reset();
    addPointActive = 0;
    ShowTip(L"CSM_THETIPS");
}

// Works in place, since GetAllCurve yields pointers to the groups' own curves. The click handler
// writes the history entry, not this method.
void CGLCurveModel::AddCurvePtOnSelected(const Position3D& p1, const Position3D& p2) {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    for (CGLCurveGroup* group : selected) {
        std::vector<CGLCurve*> curves;
        group->GetAllCurve(curves);
        for (CGLCurve* curve : curves)
            curve->AddCurvePt(p1, p2);
    }
}

// ---- merge and split ----

int CGLCurveModel::MergeSelectedCurveGroup() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.size() == 1)
        return -1;
    // The domains are copied while their groups still exist. A group in conflict ends the merge
    // with -2 in this same loop, before the first RemoveGroup, so the drawing stays as it was.
    std::vector<CGLCurveDomain> domains;
    for (CGLCurveGroup* group : selected) {
        if (group->GetGroupStatic() == GroupStaticConflict)
            return -2;
        group->GetAllDomain(domains);
    }
    std::vector<std::string> ids;
    for (CGLCurveGroup* group : selected)
        ids.push_back(group->GetGroupGuid());
    for (const std::string& id : ids)
        RemoveGroup(id);

    CGLCurveGroup merged;
    merged.SetGroupCurve(domains);
    if (!merged.isEmpty() && !groupMap.count(merged.GetGroupGuid())) {
        groupMap.emplace(merged.GetGroupGuid(), merged);
        InsertSelected(merged);
    }
    selectionBox = BoundBox();
    AddHistory(0);
    return 0;
}

void CGLCurveModel::SplitSelectedCurveGroup() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    std::vector<CGLCurveDomain> domains;
    std::vector<std::string> ids;
    for (CGLCurveGroup* group : selected) {
        group->GetAllDomain(domains);
        ids.push_back(group->GetGroupGuid());
    }
    for (const std::string& id : ids)
        RemoveGroup(id);
    bool added = false;
    for (const CGLCurveDomain& domain : domains) {
        CGLCurveGroup piece;
        piece.SetGroupCurve({domain});
        // The call stands left of the || so that it runs for each domain; the other way round it
        // would be skipped after the first success. Two groups with 3 and 2 domains give up to 5
        // new groups.
        added = AddCurveGroup(piece, true) || added;
    }
    if (added) {
        selectionBox = BoundBox();
        AddHistory(0);
    }
}

// ---- union and exclusive-or: computed on copies of the selected pieces' domains ----

namespace {

// Copies of the domains of the pieces, piece by piece, and pointers to the copies.
void CopyDomains(const std::vector<CGLCurveGroup*>& pieces, std::vector<CGLCurveDomain>& copies,
                 std::vector<CGLCurveDomain*>& pointers) {
    for (CGLCurveGroup* piece : pieces)
        piece->GetAllDomain(copies);
    // Pointers are taken only when the vector has stopped growing, because growth can move the
    // copies and leave earlier pointers dangling.
    for (CGLCurveDomain& copy : copies)
        pointers.push_back(&copy);
}

// A copy that still has curves and whose outer curve is open: a cut line or another
// open curve inside a piece.
bool IsOpenDomain(CGLCurveDomain& domain) {
    return !domain.IsEmpty() && !domain.GetOuterCurve().IsClosed();
}

}  // namespace

// An open domain goes to the first domain found to contain it: it is cleared then, and later ones
// skip it as empty. `into` may hold the open domains too, and the id test keeps a domain from
// absorbing itself.
void CGLCurveModel::AbsorbOpenDomains(std::vector<CGLCurveDomain*>& into, const std::vector<CGLCurveDomain*>& open,
                                      bool rebuildMesh) {
    for (CGLCurveDomain* r : into) {
        if (r->IsEmpty())
            continue;
        bool absorbed = false;
        for (CGLCurveDomain* o : open) {
            if (o->IsEmpty() || r->GetDomainGuid() == o->GetDomainGuid())
                continue;
            // Taken when it lies in r: the strict test answers as the loose one here.
            CGLCurve& outer = o->GetOuterCurve();
            if (r->IsInDomain(outer, false) != 1)
                continue;
            // `outer` refers into `o`, so it has to be added before `o` is cleared.
            r->AddDomainInnerCurve(outer, false);
            o->ClearDomain();
            absorbed = true;
        }
        if (absorbed && rebuildMesh)
            r->UpdateDemainTriMesh(true);
    }
}

// `copies` must still be in the order CopyDomains made them, since they are matched to the pieces
// by position alone. For pieces with 2 and 1 domains, copies[0] and copies[1] belong to the first
// and copies[2] to the second. A copy that still has curves replaces its domain.
int CGLCurveModel::ApplyBooleanResult(std::vector<CGLCurveGroup*>& selected, std::vector<CGLCurveDomain>& copies,
                                      std::vector<CGLCurveDomain>& results, bool united) {
    // The copies are written back piece by piece: emptied ones leave their pieces.
    size_t next = 0;
    std::vector<std::string> emptiedPieces;
    for (CGLCurveGroup* piece : selected) {
        std::vector<std::string> ids;
        piece->GetAllDomainGuid(ids);
        for (const std::string& id : ids) {
            CGLCurveDomain& copy = copies[next++];
            piece->delDomain(id);
            if (!copy.IsEmpty())
                piece->AddDomain2Group(copy);
        }
        if (piece->isEmpty())
            emptiedPieces.push_back(piece->GetGroupGuid());
    }
    for (const std::string& id : emptiedPieces)
        RemoveGroup(id);

    for (CGLCurveDomain& result : results) {
        if (result.IsEmpty())
            continue;
        if (united) {
            CGLCurveGroup piece;
            result.UpdateDemainTriMesh(true);
            piece.AddDomain2Group(result);
            AddCurveGroup(piece, false);
        } else {
            AddDomainAsGroup(result, false);
        }
        result.ClearDomain();
    }
    UpadteAllGroupStatic();
    return 1;
}

// Returns -1 for fewer than two pieces, 0 when nothing was changed or an exception was caught, and
// 1 once the results are in the drawing.
int CGLCurveModel::UnionCurveDomain() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.size() < 2)
        return -1;
    std::vector<CGLCurveDomain> copies;
    std::vector<CGLCurveDomain*> domains;
    std::vector<CGLCurveDomain> results;
    try {
        CopyDomains(selected, copies, domains);
        // Noted before the union, so that a domain that was empty from the start does not pass for
        // a consumed one.
        std::vector<char> hadCurves;
        for (const CGLCurveDomain& copy : copies)
            hadCurves.push_back(!copy.IsEmpty());
        if (!CGLCurveGroup::UnionCurveGroup(domains, results, false))
            return 0;
        // Results that consumed no input are the inputs themselves, handed back when
        // every pairwise union failed: nothing was united.
        bool consumed = false;
        for (size_t i = 0; i < copies.size(); ++i)
            consumed = consumed || (hadCurves[i] && copies[i].IsEmpty());
        if (!consumed)
            results.clear();
        // Gathered after the union, which may have emptied some of the copies.
        std::vector<CGLCurveDomain*> open;
        for (CGLCurveDomain* d : domains) {
            if (IsOpenDomain(*d))
                open.push_back(d);
        }
        if (!results.empty()) {
            std::vector<CGLCurveDomain*> into;
            for (CGLCurveDomain& r : results)
                into.push_back(&r);
            AbsorbOpenDomains(into, open, false);
        } else if (!open.empty()) {
            // Nothing was united, but an open curve may still lie inside another piece and become
            // its inner curve. The mesh is rebuilt here because ApplyBooleanResult does that only
            // for `results`.
            AbsorbOpenDomains(domains, open, true);
        } else {
            return 0;
        }
    } catch (const std::exception&) {
        return 0;
    }
    return ApplyBooleanResult(selected, copies, results, true);
}

int CGLCurveModel::XorCurveDomain() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (selected.size() < 2)
        return -1;
    std::vector<CGLCurveDomain> copies;
    std::vector<CGLCurveDomain*> domains;
    std::vector<CGLCurveDomain> results;
    try {
        CopyDomains(selected, copies, domains);
        // Only the pointers are sorted; the copies must keep their order for ApplyBooleanResult.
        std::vector<CGLCurveDomain*> sorted = domains;
        std::sort(sorted.begin(), sorted.end(), DomainOuterAreaGreater);
        if (!CGLCurveGroup::XorCurveGroup(sorted, results))
            return 0;
    } catch (const std::exception&) {
        return 0;
    }
    return ApplyBooleanResult(selected, copies, results, false);
}
