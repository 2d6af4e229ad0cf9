#include "nesting-engine/layout/SheetOccupancy.h"

SheetOccupancy::SheetOccupancy(const SheetModel& model, int slot)
    : sheet(&model), sheetIndex(model.sheetId << 16 | slot) {
    int item = 0;
    for (const auto& obstacle : model.obstacles) {
        auto instance = std::make_unique<PartInstance>(obstacle.get(), 0);
        instance->itemIndex = item++;
        auto centre = model.obstacleCentres.find(obstacle->index);
        if (centre != model.obstacleCentres.end())
            instance->MoveTo(0, centre->second.x, centre->second.y);
        instance->sheetIndex = sheetIndex;
        obstacles.push_back(instance.get());
        obstacleInstances.push_back(std::move(instance));
    }
}
