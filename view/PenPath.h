#pragma once

#include "geometry/Position3D.h"

#include <string>
#include <vector>

// One path of the pen tool: anchors and handles in the order A0, H0out, H1in, A1, H1out,
// H2in, A2, ...: anchor k at 3k, its outgoing handle at 3k + 1, the incoming handle of
// anchor k + 1 at 3k + 2. An open path ends with its last anchor's outgoing handle, a
// closed one with A0's incoming handle.
struct PenPath {
    std::vector<Position3D> controlPoints;
    std::vector<Position3D> sampledPoints;  // the path sampled into a polyline
    bool closed = false;
};

// The pen's snapshot: u64 path count; per path its control points and sampled points
// (u64 count, then x, y, z as float32 each) and the closed flag (1 byte); then the
// current path as int32. Little-endian.
std::string SavePenPaths(const std::vector<PenPath>& paths, int currentPath);
// False, with paths and currentPath untouched, when the bytes cannot be read or the
// current path is not one of them.
bool LoadPenPaths(const std::string& data, std::vector<PenPath>& paths, int& currentPath);
