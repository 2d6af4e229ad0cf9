// A drawing's bytes as a view opens them: read into a model of its own as a project
// archive, else in the older layout, the car-type groups moved aside, duplicate curves
// deleted and the meshes rebuilt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "view/ProjectStaging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (StagedMesh mesh : {StagedMesh::Full, StagedMesh::PointsAndGravity}) {
        StagedProject staged;
        StageOptions options;
        options.moveCarTypeGroups = mesh == StagedMesh::Full;
        options.removeEqualCurves = true;
        options.mesh = mesh;
        if (!StageProject(bytes, options, staged))
            continue;
        for (const CGLCurveGroup& group : staged.carTypeGroups) {
            if (!group.IsCarTypeCurve() || staged.model.GetGroupMap().count(group.GetGroupGuid()))
                std::abort();
        }
        if (staged.equalCurves < 0)
            std::abort();
    }
    return 0;
}
