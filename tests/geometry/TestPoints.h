#pragma once

#include <utility>
#include <vector>

#include "geometry/Position3D.h"

// Point-list literals shared by the geometry tests.

// Flat x, y, z triples, as the curve and bridge functions take them.
inline std::vector<float> flat(const std::vector<std::pair<float, float>>& xy, float z = 0.0f) {
    std::vector<float> out;
    out.reserve(xy.size() * 3);
    for (const auto& [x, y] : xy) {
        out.push_back(x);
        out.push_back(y);
        out.push_back(z);
    }
    return out;
}

inline std::vector<Position3D> points(const std::vector<std::pair<float, float>>& xy) {
    std::vector<Position3D> out;
    out.reserve(xy.size());
    for (const auto& [x, y] : xy)
        out.emplace_back(x, y, 0.0f, 1.0f);
    return out;
}
