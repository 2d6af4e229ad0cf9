#pragma once

#include "model/DemainTriMesh.h"

#include <cstdint>
#include <string>
#include <vector>

// The meshes of one pattern piece as the model hands them out: a plain value.
struct GroupTriMesh {
    std::string name;  // never filled by the model
    std::string groupGuid;
    std::uint32_t colour = 0;
    // Sum of the domain areas.
    double area = 0.0;
    // One per domain, in the piece's domain order.
    std::vector<DemainTriMesh> domainMeshes;
};
