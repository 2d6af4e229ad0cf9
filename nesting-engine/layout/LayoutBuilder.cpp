#include "nesting-engine/layout/LayoutBuilder.h"

#include "nesting-engine/layout/NestEngine.h"
#include "nesting-engine/layout/ShapeClasses.h"

LayoutBuilder::LayoutBuilder(const NfpGenerator& nfps, SheetOccupancy& sheetOccupancy, NestEngine& engine,
                             int32_t start, int32_t end)
    : generator(&nfps), startIndex(start), endIndex(end), occupancy(&sheetOccupancy) {
    Build(engine.instances);
    if (start > 0) {
        engine.CopyBestInto(instances);
        for (PartInstance* instance : instances)
            BringBoxListToPosition(*instance);
    }
}

LayoutBuilder::LayoutBuilder(const NfpGenerator& nfps, SheetOccupancy& sheetOccupancy,
                             const std::vector<PartInstance*>& engineInstances, int32_t start, int32_t end)
    : generator(&nfps), startIndex(start), endIndex(end), occupancy(&sheetOccupancy) {
    Build(engineInstances);
}

void LayoutBuilder::Build(const std::vector<PartInstance*>& engineInstances) {
    ownedInstances.reserve(engineInstances.size());
    for (const PartInstance* source : engineInstances) {
        ownedInstances.push_back(
            std::make_unique<PartInstance>(source->type, static_cast<int>(source->typeKey & 0xFFFF)));
        instances.push_back(ownedInstances.back().get());
    }
    obstacles = &occupancy->obstacles;
    candidates.reserve(kCandidateRoom);
    crossings.reserve(kCrossingRoom);
    freeGaps.reserve(kFreeGapRoom);
    placed.reserve(kPlacedRoom);
    typeCount = generator->ShapeCount();
    std::vector<const PartType*> types;
    for (const PartInstance* instance : instances) {
        if (types.empty() || types.back() != instance->type)
            types.push_back(instance->type);
    }
    shapeClass = ShapeClasses(types, static_cast<size_t>(typeCount));
    for (auto& memo : columnMemo)
        memo.assign(static_cast<size_t>(typeCount), 0);
    triedTypes.assign(static_cast<size_t>(typeCount), 0);
    for (auto& results : sweeps)
        results.assign(static_cast<size_t>(typeCount), SweepResult{});
    const Box& bounds = occupancy->sheet->innerBox;
    sheetX0 = bounds.x0;
    sheetX1 = bounds.x1;
    sheetY0 = bounds.y0;
    sheetY1 = bounds.y1;
    remaining.max_load_factor(1.0f);
    remaining.rehash(8);
    for (int32_t index = startIndex; index < endIndex; ++index)
        remaining.insert(index);
}

void BringBoxListToPosition(PartInstance& instance) {
    const size_t code = static_cast<size_t>(instance.Orientation());
    PackedPoint& stored = instance.storedPositions[code];
    BoxListTranslate(instance.contactLists[code], int64_t(instance.x) - stored.x, int64_t(instance.y) - stored.y);
    stored = PackedPoint(instance.x, instance.y);
}
