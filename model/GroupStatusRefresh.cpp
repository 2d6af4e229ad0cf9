/*
 * Sets the conflict status of pieces that overlap each other or fail the film test, rebuilds their
 * meshes, and runs the whole refresh on a background thread. The status loops first prepare the
 * pieces on the calling thread, then share them between OpenMP threads that write only statuses.
 * The joint loop gives the selected pieces a fresh status; the pair loop builds on it, so it
 * belongs after the joint loop.
 */
#include "model/GroupStatusRefresh.h"

#include "model/CGLCurveGroup.h"
#include "model/CurveModelServices.h"

#include <exception>
#include <mutex>
#include <omp.h>

namespace {

void PrepareGroup(CGLCurveGroup& group) {
    std::vector<CGLCurveDomain*> domains;
    group.GetAllDomain(domains);
    for (CGLCurveDomain* domain : domains) {
        // The results of these getters are dropped on purpose: what counts is the repair and the
        // cached geometry that they leave behind.
        domain->GetOuterCurve();
        std::vector<CGLCurve*> curves;
        domain->GetAllCurve(curves);
        for (CGLCurve* curve : curves) {
            curve->GetGoesGeom();
            curve->GetGoesGeomMinBox();
        }
    }
}

}  // namespace

void PrepareGroupsForSharedReading(const std::vector<CGLCurveGroup*>& groups) {
    for (CGLCurveGroup* group : groups) {
        if (group)
            PrepareGroup(*group);
    }
}

void RefreshGroupMeshes(const std::vector<CGLCurveGroup*>& groups) {
    const int count = static_cast<int>(groups.size());
#pragma omp parallel for schedule(static)
    // Each iteration writes to its own piece, so the list must not name a piece twice. Null
    // entries are skipped.
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<size_t>(i)])
            groups[static_cast<size_t>(i)]->UpdateAllDemainTriMeshPtAndGravity();
    }
}

bool HasOverlappingDomains(CGLCurveGroup& group) {
    std::vector<CGLCurveDomain*> domains;
    group.GetAllDomain(domains);
    // Tests each unordered pair once and stops at the first hit; 4 domains need at most 6 tests.
    for (size_t i = 0; i < domains.size(); ++i) {
        for (size_t j = i + 1; j < domains.size(); ++j) {
            if (domains[i]->IsIntersectWithDomain(*domains[j]))
                return true;
        }
    }
    return false;
}

void UpdateSelectedGroupStatusJoint(const std::vector<CGLCurveGroup*>& selected, CurveModelServices* model) {
    if (!model)
        return;
    // The split goes by the pieces' own selected flag, not by the list passed in. The addresses
    // point into the map, which must not change until the loops end.
    std::vector<CGLCurveGroup*> unselected;
    for (auto& [id, group] : model->GetGroupMap()) {
        if (!group.IsSelected())
            unselected.push_back(&group);
    }
    PrepareGroupsForSharedReading(selected);
    PrepareGroupsForSharedReading(unselected);
    CGLDrawFrame* frame = model->GetDrawFrame();

    const int count = static_cast<int>(selected.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < count; ++i) {
        CGLCurveGroup* g = selected[static_cast<size_t>(i)];
        if (!g || g->GetGroupMinBox().isEmpty())
            continue;
        bool noted = false;
        if (g->DomainCount() >= 2 && HasOverlappingDomains(*g)) {
            g->SetGroupStatic(GroupStaticConflict);
            noted = true;
        }
        // No early exit after a hit: each unselected piece that overlaps has to be marked too.
        // Several threads may mark the same one, but they all write the same value.
        for (CGLCurveGroup* o : unselected) {
            if (g->IsGroupPartJoint(*o)) {
                g->SetGroupStatic(GroupStaticConflict);
                o->SetGroupStatic(GroupStaticConflict);
                noted = true;
            }
        }
        // Only a piece without any overlap gets here, so the film test cannot overwrite a conflict
        // with normal.
        if (!noted)
            g->SetGroupStatic(g->IsInCarFilmRect(frame) == -1 ? GroupStaticConflict : GroupStaticNormal);
    }
}

void UpdateSelectedGroupStatusPairs(const std::vector<CGLCurveGroup*>& selected) {
    PrepareGroupsForSharedReading(selected);
    // Which pieces take part is fixed before the loop, so the answer does not depend on
    // the order in which the threads get to the pairs.
    std::vector<char> open(selected.size(), 0);
    for (size_t i = 0; i < selected.size(); ++i)
        open[i] = selected[i] && selected[i]->GetGroupStatic() != GroupStaticConflict;

    const int count = static_cast<int>(selected.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < count; ++i) {
        if (!open[static_cast<size_t>(i)])
            continue;
        CGLCurveGroup* g = selected[static_cast<size_t>(i)];
        for (int j = i + 1; j < count; ++j) {
            if (!open[static_cast<size_t>(j)])
                continue;
            CGLCurveGroup* h = selected[static_cast<size_t>(j)];
            // The test uses the statuses noted above, not the current ones. If A overlaps B and B
            // overlaps C, B is still compared with C after A has marked it, so C is marked as
            // well.
            if (g->IsGroupPartJoint(*h)) {
                g->SetGroupStatic(GroupStaticConflict);
                h->SetGroupStatic(GroupStaticConflict);
            }
        }
    }
}

DWORD GroupStatusThreadProc(void* arg) {
    if (!arg)
        return 0;
    CurveModelServices* model = *static_cast<CurveModelServices**>(arg);
    if (!model)
        return 0;
    // Held for the whole refresh. The mutex is not recursive, so UpadteAllGroupStatic must not
    // lock it again.
    std::lock_guard<std::mutex> lock(model->GetGroupMutex());
    model->UpadteAllGroupStatic();
    return 1;
}

bool StartGroupStatusThread(CurveModelServices** slot, CurveModelServices* model, std::thread& handle) {
    // Waits for the previous refresh, which needs the group lock to finish; a caller holding that
    // lock would wait forever.
    if (handle.joinable())
        handle.join();
    // The slot changes only while no status thread runs.
    *slot = model;
    try {
        // The thread gets only the slot's address, so the slot must outlive it. The handle must be
        // joined before it is destroyed, or the program terminates.
        handle = std::thread([slot] { GroupStatusThreadProc(slot); });
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
