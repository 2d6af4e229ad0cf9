#pragma once

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

#include <vector>

// The triangle mesh of one domain as the model hands it out: a plain value.
struct DemainTriMesh {
    // The outer curve's points, then those of the other closed curves in curve order.
    std::vector<Position3D> vertices;
    Vector3D normal{0.0f, 0.0f, 0.0f, 0.0f};
    // Three per triangle, into vertices.
    std::vector<int> indices;
    double area = 0.0;
};
