#pragma once

#include "geometry/Position3D.h"

#include <cstdint>

// What the plotter generators get per curve of the cut: the upper corner of its box and
// its place in the curve list they are handed.
struct BoxRecord {
    // (max x, max y, 0, 1); kEmptyBoxCorner for a curve with an empty box.
    Position3D corner;
    std::int32_t index = 0;
};

inline const Position3D kEmptyBoxCorner{1000000.0f, 1000000.0f, 1000000.0f, 1.0f};
