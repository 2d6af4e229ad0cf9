// The sheet with its fixed obstacles as placed instances.
#pragma once

#include "nesting-engine/job/SheetModel.h"
#include "nesting-engine/layout/PartInstance.h"

#include <memory>
#include <vector>

struct SheetOccupancy {
    const SheetModel* sheet = nullptr;                             // not owned
    int32_t sheetIndex = 0;                                        // sheet id << 16 | slot
    std::vector<std::unique_ptr<PartInstance>> obstacleInstances;  // in the sheet's order
    std::vector<PartInstance*> obstacles;                          // views of the above

    SheetOccupancy(const SheetModel& model, int slot);
};
