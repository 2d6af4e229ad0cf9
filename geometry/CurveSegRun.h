#pragma once

#include <vector>

// A run of consecutive curve points with one selection flag, as the segmentation cuts them.
struct CurveSegRun {
    bool selected = false;
    std::vector<float> points;  // x, y, z per point
};
