/*
 * Holds a map of pieces and refreshes their conflict status and meshes, serving the status thread
 * through CurveModelServices. SetAllGroup, UpdateSelectedGroupStatic and RemoveGroup lock
 * groupMutex themselves; UpadteAllGroupStatic does not, so its caller has to hold the lock when
 * other threads use the map. The refreshes gather pointers into the map, which must not lose
 * pieces until they finish.
 */
#pragma once

#include "model/CGLCurveGroup.h"
#include "model/CurveModelServices.h"
#include "model/GroupStatusRefresh.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CGLDrawFrame;

// A small model editor for the tests: the piece map, the frame, the status-thread slot
// and handle, and the status and mesh refreshes the curve model serves.
class CGLCurveModel : public CurveModelServices
{
public:
    CGLCurveModel() = default;
    CGLCurveModel(const CGLCurveModel&) = delete;
    CGLCurveModel& operator=(const CGLCurveModel&) = delete;
    ~CGLCurveModel()
    {
        // Destroying a joinable std::thread ends the program, and the worker may still be using
        // the slot, map and mutex, so the wait comes before the members go.
        if (statusThread.joinable())
            statusThread.join();
    }

    GroupMap& GetGroupMap() override { return groupMap; }
    CGLDrawFrame* GetDrawFrame() override { return frame; }
    std::mutex& GetGroupMutex() override { return groupMutex; }

    void UpadteAllGroupStatic() override
    {
        std::vector<CGLCurveGroup*> groups;
        for (auto& [id, group] : groupMap)
            groups.push_back(&group);
        // Resets each status before the overlap checks, which only add conflicts. Just -1, a
        // crossed border, conflicts here; wholly inside or outside is normal.
        for (CGLCurveGroup* g : groups)
            g->SetGroupStatic(g->IsInCarFilmRect(frame) == -1 ? GroupStaticConflict : GroupStaticNormal);
        for (size_t i = 0; i < groups.size(); ++i)
        {
            std::vector<CGLCurveDomain*> domains;
            groups[i]->GetAllDomain(domains);
            for (size_t a = 0; a < domains.size(); ++a)
                for (size_t b = a + 1; b < domains.size(); ++b)
                    if (domains[a]->IsIntersectWithDomain(*domains[b]))
                        groups[i]->SetGroupStatic(GroupStaticConflict);
            // Starting at i + 1 tests each pair once, 0-1, 0-2 and 1-2 for three pieces, so a hit
            // must mark both.
            for (size_t j = i + 1; j < groups.size(); ++j)
            {
                if (groups[i]->IsGroupPartJoint(*groups[j]))
                {
                    groups[i]->SetGroupStatic(GroupStaticConflict);
                    groups[j]->SetGroupStatic(GroupStaticConflict);
                }
            }
        }
        ++repaints;
    }

    // Replaces the pieces and refreshes every mesh in parallel.
    void SetAllGroup(const GroupMap& groups)
    {
        std::lock_guard<std::mutex> lock(groupMutex);
        groupMap = groups;
        // Gathered after the assignment, which may discard the old elements.
        std::vector<CGLCurveGroup*> all;
        for (auto& [id, group] : groupMap)
            all.push_back(&group);
        RefreshGroupMeshes(all);
    }

    // The status refresh of the selected pieces: the two parallel loops.
    void UpdateSelectedGroupStatic()
    {
        // Held across both passes, so RemoveGroup cannot erase a piece whose pointer is in use.
        std::lock_guard<std::mutex> lock(groupMutex);
        std::vector<CGLCurveGroup*> selected;
        for (auto& [id, group] : groupMap)
            if (group.IsSelected())
                selected.push_back(&group);
        UpdateSelectedGroupStatusJoint(selected, this);
        UpdateSelectedGroupStatusPairs(selected);
    }

    bool StartStatusThread()
    {
        return StartGroupStatusThread(&statusThreadModel, this, statusThread);
    }

    void RemoveGroup(const std::string& id)
    {
        std::lock_guard<std::mutex> lock(groupMutex);
        groupMap.erase(id);
    }

    GroupMap groupMap;                                // guarded by groupMutex
    CGLDrawFrame* frame = nullptr;
    CurveModelServices* statusThreadModel = nullptr;  // the status thread's argument slot
    std::thread statusThread;
    std::mutex groupMutex;
    std::atomic<int> repaints{0};
};
