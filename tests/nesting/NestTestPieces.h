// Piece records for the nesting client's tests, as the drawing exports them.
#pragma once

#include "model/BlockLoopWire.h"

#include <utility>
#include <vector>

namespace nesttest {

inline std::vector<Position3D> Loop(const std::vector<std::pair<float, float>>& xy) {
    std::vector<Position3D> points;
    for (const auto& [x, y] : xy)
        points.emplace_back(x, y, 0.0f, 1.0f);
    return points;
}

// A counter-clockwise rectangle from (x0, y0) to (x1, y1), closed by its first point.
inline std::vector<Position3D> RectLoop(float x0, float y0, float x1, float y1) {
    return Loop({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A piece of the outer loop, its box and the closed inner loops.
inline BlockLoopWire Piece(std::vector<Position3D> outer, std::vector<std::vector<Position3D>> inner = {}) {
    BlockLoopWire piece;
    piece.outerPts = std::move(outer);
    piece.box = BoundBox(piece.outerPts);
    for (auto& loop : inner)
        piece.innerLoops.emplace_back(true, std::move(loop));
    return piece;
}

}  // namespace nesttest
