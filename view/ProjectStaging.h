#pragma once

#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"

#include <string>
#include <vector>

// A drawing read off to the side, in a model editor of its own without frame, before it
// replaces or joins the one a view shows: a file that cannot be read leaves the view as
// it was.
struct StagedProject {
    CGLCurveModel model;
    std::vector<CGLCurveGroup> carTypeGroups;  // moved out of model when asked
    bool legacy = false;                       // read in the older layout: no user texts, no box
    int equalCurves = 0;                       // duplicate curves deleted
};

enum class StagedMesh {
    None,
    PointsAndGravity,  // the stored triangles kept
    Full,
};

struct StageOptions {
    bool moveCarTypeGroups = false;
    bool removeEqualCurves = false;
    StagedMesh mesh = StagedMesh::None;
};

// Reads bytes as a project archive, else as the older layout (whose domains become
// groups); then moves the car-type groups aside, deletes duplicate curves in place and
// rebuilds the meshes as asked (a deletion rebuilds them fully). False when neither
// layout reads; never throws for damaged bytes.
bool StageProject(const std::string& bytes, const StageOptions& options, StagedProject& staged);
