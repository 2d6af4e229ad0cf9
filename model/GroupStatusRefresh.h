#pragma once

#include "platform/win32/WinDef.h"

#include <thread>
#include <vector>

class CGLCurveGroup;
class CurveModelServices;

// The parallel loops of the model editor over pieces, and the status thread.
// The loops read shared pieces from several threads; they first build every lazy cache
// and repair every outer curve on the calling thread, so that the parallel part only
// reads the curves and writes the pieces' atomic statuses. The caller holds the model's
// group lock around each of them (see CurveModelServices).

// Repairs the outer curve of every domain and builds every curve's cached geometries.
void PrepareGroupsForSharedReading(const std::vector<CGLCurveGroup*>& groups);

// Rebuilds the mesh vertices and centres of every piece, one thread per piece.
void RefreshGroupMeshes(const std::vector<CGLCurveGroup*>& groups);

// Whether two of the piece's domains intersect.
bool HasOverlappingDomains(CGLCurveGroup& group);

// First status loop over the selected pieces: overlapping domains, overlap with the
// model's unselected pieces (both then 2), else the film test.
void UpdateSelectedGroupStatusJoint(const std::vector<CGLCurveGroup*>& selected, CurveModelServices* model);

// Second status loop: every pair of selected pieces that both were not 2 when the loop
// began and that overlap become 2.
void UpdateSelectedGroupStatusPairs(const std::vector<CGLCurveGroup*>& selected);

// The status thread: arg points at a slot that holds the model's address. 0 for a null
// argument or slot; otherwise runs UpadteAllGroupStatic under the model's group lock, 1.
DWORD GroupStatusThreadProc(void* arg);

// Joins the thread that handle held, so two refreshes never run side by side, then
// points slot at model and starts GroupStatusThreadProc on slot. Call without holding
// the group lock. False when the thread could not be created.
bool StartGroupStatusThread(CurveModelServices** slot, CurveModelServices* model, std::thread& handle);
