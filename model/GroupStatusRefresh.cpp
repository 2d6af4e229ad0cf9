#include "model/GroupStatusRefresh.h"

#include "model/CGLCurveGroup.h"
#include "model/CurveModelServices.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <omp.h>

namespace {

// z of a snapped point: just above the drawing plane.
constexpr float kSnapPointZ = 0.05f;

void PrepareGroup(CGLCurveGroup& group)
{
    std::vector<CGLCurveDomain*> domains;
    group.GetAllDomain(domains);
    for (CGLCurveDomain* domain : domains)
    {
        domain->GetOuterCurve();
        std::vector<CGLCurve*> curves;
        domain->GetAllCurve(curves);
        for (CGLCurve* curve : curves)
        {
            curve->GetGoesGeom();
            curve->GetGoesGeomMinBox();
        }
    }
}

}  // namespace

void PrepareGroupsForSharedReading(const std::vector<CGLCurveGroup*>& groups)
{
    for (CGLCurveGroup* group : groups)
    {
        if (group)
            PrepareGroup(*group);
    }
}

void RefreshGroupMeshes(const std::vector<CGLCurveGroup*>& groups)
{
    const int count = static_cast<int>(groups.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < count; ++i)
    {
        if (groups[static_cast<size_t>(i)])
            groups[static_cast<size_t>(i)]->UpdateAllDemainTriMeshPtAndGravity();
    }
}

static bool HasOverlappingDomains(CGLCurveGroup& group)
{
    std::vector<CGLCurveDomain*> domains;
    group.GetAllDomain(domains);
    for (size_t i = 0; i < domains.size(); ++i)
    {
        for (size_t j = i + 1; j < domains.size(); ++j)
        {
            if (domains[i]->IsIntersectWithDomain(*domains[j]))
                return true;
        }
    }
    return false;
}

void UpdateSelectedGroupStatusJoint(const std::vector<CGLCurveGroup*>& selected, CurveModelServices* model)
{
    if (!model)
        return;
    std::vector<CGLCurveGroup*> unselected;
    for (auto& [id, group] : model->GetGroupMap())
    {
        if (!group.IsSelected())
            unselected.push_back(&group);
    }
    PrepareGroupsForSharedReading(selected);
    PrepareGroupsForSharedReading(unselected);
    CGLDrawFrame* frame = model->GetDrawFrame();

    const int count = static_cast<int>(selected.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < count; ++i)
    {
        CGLCurveGroup* g = selected[static_cast<size_t>(i)];
        if (!g || g->GetGroupMinBox().isEmpty())
            continue;
        bool noted = false;
        if (g->DomainCount() >= 2 && HasOverlappingDomains(*g))
        {
            g->SetGroupStatic(GroupStaticConflict);
            noted = true;
        }
        for (CGLCurveGroup* o : unselected)
        {
            if (g->IsGroupPartJoint(*o))
            {
                g->SetGroupStatic(GroupStaticConflict);
                o->SetGroupStatic(GroupStaticConflict);
                noted = true;
            }
        }
        if (!noted)
            g->SetGroupStatic(g->IsInCarFilmRect(frame) == -1 ? GroupStaticConflict : GroupStaticNormal);
    }
}

void UpdateSelectedGroupStatusPairs(const std::vector<CGLCurveGroup*>& selected)
{
    PrepareGroupsForSharedReading(selected);
    // Which pieces take part is fixed before the loop, so the answer does not depend on
    // the order in which the threads get to the pairs.
    std::vector<char> open(selected.size(), 0);
    for (size_t i = 0; i < selected.size(); ++i)
        open[i] = selected[i] && selected[i]->GetGroupStatic() != GroupStaticConflict;

    const int count = static_cast<int>(selected.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < count; ++i)
    {
        if (!open[static_cast<size_t>(i)])
            continue;
        CGLCurveGroup* g = selected[static_cast<size_t>(i)];
        for (int j = i + 1; j < count; ++j)
        {
            if (!open[static_cast<size_t>(j)])
                continue;
            CGLCurveGroup* h = selected[static_cast<size_t>(j)];
            if (g->IsGroupPartJoint(*h))
            {
                g->SetGroupStatic(GroupStaticConflict);
                h->SetGroupStatic(GroupStaticConflict);
            }
        }
    }
}

void FindNearestSnapPoint(const std::vector<float>& xyz, const float r[3], float& best, Position3D& result,
                          bool& found)
{
    const int count = static_cast<int>(xyz.size() / 3);
    const float limit = best;
    int bestIndex = -1;
    // Each thread scans its share with its own best; the bests are then combined by the
    // same rule (smaller distance, then lower index), which is the serial answer.
#pragma omp parallel
    {
        float localBest = limit;
        int localIndex = -1;
#pragma omp for schedule(static)
        for (int i = 0; i < count; ++i)
        {
            const float dx = xyz[3 * static_cast<size_t>(i)] - r[0];
            const float dy = xyz[3 * static_cast<size_t>(i) + 1] - r[1];
            if (std::fabs(dx) > localBest || std::fabs(dy) > localBest)
                continue;
            const float d = std::sqrt(dx * dx + dy * dy + r[2] * r[2]);
            if (d < localBest)
            {
                localBest = d;
                localIndex = i;
            }
        }
#pragma omp critical(GroupSnapBest)
        {
            if (localIndex >= 0 && (bestIndex < 0 || localBest < best || (localBest == best && localIndex < bestIndex)))
            {
                best = localBest;
                bestIndex = localIndex;
            }
        }
    }
    if (bestIndex >= 0)
    {
        result = Position3D(xyz[3 * static_cast<size_t>(bestIndex)], xyz[3 * static_cast<size_t>(bestIndex) + 1],
                            kSnapPointZ, 1.0f);
        found = true;
    }
}

DWORD GroupStatusThreadProc(void* arg)
{
    if (!arg)
        return 0;
    CurveModelServices* model = *static_cast<CurveModelServices**>(arg);
    if (!model)
        return 0;
    std::lock_guard<std::mutex> lock(model->GetGroupMutex());
    model->UpadteAllGroupStatic();
    return 1;
}

bool StartGroupStatusThread(CurveModelServices** slot, CurveModelServices* model, std::thread& handle)
{
    if (handle.joinable())
        handle.join();
    // The slot changes only while no status thread runs.
    *slot = model;
    try
    {
        handle = std::thread([slot] { GroupStatusThreadProc(slot); });
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}
