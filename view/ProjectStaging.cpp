/*
 * Builds a project from bytes in a separate model, trying the archive layout first and the legacy
 * one second. The readers turn standard exceptions into false. After a false result staged may be
 * partly filled, so the caller should discard it.
 */
#include "view/ProjectStaging.h"

#include "model/OldCurveModel.h"
#include "model/archive/ArchiveStream.h"

#include <exception>
#include <sstream>

namespace {

bool ReadArchive(const std::string& bytes, CGLCurveModel& model) {
    try {
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        ArchiveReader reader(in);
        model.LoadArchive(reader);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadLegacy(const std::string& bytes, CGLCurveModel& model) {
    try {
        OldCurveModel old;
        std::vector<CGLCurveDomain> domains;
        if (!LoadOldProjectString(&old, bytes, domains))
            return false;
        for (CGLCurveDomain& domain : domains) {
            model.AddDomainAsGroup(domain, false);
            domain.ClearDomain();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Copies the groups out first and removes them by id afterwards, so the map is not changed while
// it is iterated.
void MoveCarTypeGroups(CGLCurveModel& model, std::vector<CGLCurveGroup>& out) {
    std::vector<std::string> ids;
    for (const auto& [id, group] : model.GetGroupMap()) {
        if (group.IsCarTypeCurve()) {
            out.push_back(group);
            ids.push_back(id);
        }
    }
    for (const std::string& id : ids)
        model.RemoveGroup(id);
}

}  // namespace

bool StageProject(const std::string& bytes, const StageOptions& options, StagedProject& staged) {
    if (bytes.empty())
        return false;
    if (!ReadArchive(bytes, staged.model)) {
        if (!ReadLegacy(bytes, staged.model))
            return false;
        // The options apply to archives only: a legacy project returns here without the move,
        // deletion or mesh steps.
        staged.legacy = true;
        return true;
    }
    try {
        // Moved before the deletion, so duplicates are sought only in what stays in the model.
        if (options.moveCarTypeGroups)
            MoveCarTypeGroups(staged.model, staged.carTypeGroups);
        if (options.removeEqualCurves)
            staged.equalCurves = staged.model.delAllEqualGLCurveData();
        // With PointsAndGravity, three deleted curves lead to the full rebuild and none to the
        // lighter one; None skips both even after a deletion.
        if (options.mesh == StagedMesh::Full || (options.mesh != StagedMesh::None && staged.equalCurves > 0))
            staged.model.UpdateAllDomainTriMesh();
        else if (options.mesh == StagedMesh::PointsAndGravity)
            staged.model.UpdateAllDomainTriMeshPtAndGravity();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
