#pragma once

#include "geometry/BoundBox.h"
#include "geometry/Position3D.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// One closed outline of a piece with its holes, names and colour: the form in which
// pieces leave and enter a drawing. Millimetres. A value type; copies take the whole
// tree of children.
struct BlockLoopWire {
    std::vector<Position3D> outerPts;
    std::vector<std::pair<bool, std::vector<Position3D>>> innerLoops;  // (closed, points) per hole
    BoundBox box{Position3D(0.0f, 0.0f, 0.0f, 1.0f), Position3D(0.0f, 0.0f, 0.0f, 1.0f)};
    double area = -1.0;  // the outer curve's area as the producer knows it; -1 unknown
    std::wstring displayName1;
    std::wstring displayName2;
    std::string colour;
    // Records that travel with this piece, keyed by the index of the hole in innerLoops
    // they lie in; an empty vector marks the hole as taken.
    std::map<int, std::vector<BlockLoopWire>> children;
};
