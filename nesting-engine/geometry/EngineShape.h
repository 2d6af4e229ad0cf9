// The engine's own copy of a caller's part or sheet, in millimetres.
#pragma once

#include "nesting-engine/geometry/CurvePolygon.h"

#include <memory>
#include <vector>

struct nx_part;
class nx_strip_with_hole;

struct EngineShape {
    std::unique_ptr<CurvePolygon> outline;
    std::vector<std::unique_ptr<CurvePolygon>> holes;  // the sheet's defects for a sheet
    int id = 0;                                        // the part id; 0 for the sheet
    int quantity = 0;                                  // for the sheet: its sheet quantity
    double area = 0.0;                                 // mm², outline less holes
    int rotationMode = 0;                              // parts only
    float margins[4] = {0, 0, 0, 0};                   // sheet only: left, right, bottom, top
    double reserved = 0.0;                             // sheet only
    double barInterval = 0.0;                          // sheet only
    BoxD box;                                          // of the outline

    EngineShape() = default;
    EngineShape(const EngineShape& other);
    EngineShape& operator=(const EngineShape&) = delete;
};

EngineShape ConvertPart(const nx_part& part);
EngineShape ConvertSheet(const nx_strip_with_hole& sheet);

struct ShapePointLists {
    PointDList outline;
    std::vector<PointDList> holes;
};

ShapePointLists ShapePoints(const EngineShape& shape);
