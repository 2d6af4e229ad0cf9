// The engine's picture of the film roll: the inner region parts may lie in, its obstacles
// (support bars and defects), the usable area and the edge bands. Engine units, with the inner
// region's lower-left corner at the origin.
#pragma once

#include "nesting-engine/geometry/BoxList.h"
#include "nesting-engine/geometry/EngineShape.h"
#include "nesting-engine/job/PartType.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SheetModel {
    // Half the gap less the margin, per side: left, right, bottom, top.
    int64_t edgeOffsets[4] = {0, 0, 0, 0};
    PointList rectangle;                               // the inner region, counter-clockwise from (0, 0)
    std::vector<PointList> defectOutlines;             // inner-region coordinates
    std::vector<Obstacle*> bars;                       // views into obstacles
    std::vector<Obstacle*> defects;                    // views into obstacles
    std::vector<std::unique_ptr<Obstacle>> obstacles;  // owned: the bars, then the defects
    int sheetId = 0;
    Box innerBox;
    int sheetQuantity = 1;
    std::unordered_map<int, PackedPoint> obstacleCentres;  // by obstacle index
    int64_t innerArea = 0;
    int64_t usableArea = 0;
    int64_t sizeUnit = 0;  // 5/4 of the typical part size
    int64_t contactDistance = 0;
    int64_t twoTenthsUnit = 0;
    int64_t sweepStep = 0;
    BoxList edgeBands;  // bottom, left, top, right

    // Moves the obstacles' indices past the part types; returns the count plus the obstacles.
    int NumberObstacles(int partTypeCount);
    void BuildEdgeBands();
};

// Null when the margins leave no inner region.
std::unique_ptr<SheetModel> BuildSheetModel(const EngineShape& sheet, double scale, double gap, int64_t typicalSize);
