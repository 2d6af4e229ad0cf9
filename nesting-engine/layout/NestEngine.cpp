#include "nesting-engine/layout/NestEngine.h"

#include "nesting-engine/geometry/EngineShape.h"
#include "nesting-engine/log/EngineLog.h"
#include "nesting-engine/nxe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

constexpr size_t kWorkBufferSize = 1024;
// An elite layout of this value or less is still empty.
constexpr double kEmptyEliteValue = 0.01;

// T(R) of the reference point per orientation code, and the angle and mirror flag written.
PackedPoint TransformReference(PackedPoint r, int code) {
    switch (code) {
    case 1:
        return {-r.y, r.x};
    case 2:
        return {-r.x, -r.y};
    case 3:
        return {r.y, -r.x};
    case 4:
        return {r.x, -r.y};
    case 5:
        return {r.y, r.x};
    case 6:
        return {-r.x, r.y};
    case 7:
        return {-r.y, -r.x};
    default:
        return r;
    }
}

double AngleOffset(int code) {
    constexpr double kHalfPi = 1.5707963267948966;
    constexpr double kPi = 3.141592653589793;
    constexpr double kThreeHalfPi = 4.71238898038469;
    switch (code) {
    case 1:
        return kHalfPi;
    case 2:
        return kPi;
    case 3:
        return kThreeHalfPi;
    case 5:
        return -kHalfPi;
    case 6:
        return -kPi;
    case 7:
        return -kThreeHalfPi;
    default:
        return 0.0;
    }
}

}  // namespace

std::unique_ptr<NestEngine> NestEngine::Build(const nx_strip_with_hole& sheetRecord, int firstGroupCount,
                                              const std::vector<nx_part*>& parts, double gap) {
    std::unique_ptr<NestEngine> engine(new NestEngine);
    engine->gap = gap;
    engine->gapUnits = 2 * static_cast<int64_t>(std::trunc(500.0 * gap));
    engine->workBuffer.reserve(kWorkBufferSize);
    const double scale = double(engine->scale);

    const size_t first = static_cast<size_t>(std::clamp<int64_t>(firstGroupCount, 0, int64_t(parts.size())));

    std::vector<std::unique_ptr<EngineShape>> shapes;
    int64_t totalQuantity = 0;
    double boxAreaSum = 0.0;
    int64_t totalArea = 0;
    for (const nx_part* part : parts) {
        shapes.push_back(std::make_unique<EngineShape>(ConvertPart(*part)));
        const EngineShape& shape = *shapes.back();
        // Types without copies add nothing to the job's sizes.
        const int64_t quantity = std::max(0, shape.quantity);
        totalQuantity += quantity;
        const double boxArea = (shape.box.maxX - shape.box.minX) * (shape.box.maxY - shape.box.minY) * scale * scale;
        boxAreaSum += double(quantity) * boxArea;
        totalArea += static_cast<int64_t>(double(quantity) * shape.area * scale * scale);
    }
    if (totalQuantity == 0)
        return nullptr;

    // Largest first, the first group kept ahead of the rest.
    auto larger = [](const std::unique_ptr<EngineShape>& a, const std::unique_ptr<EngineShape>& b) {
        return a->area > b->area;
    };
    std::stable_sort(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(first), larger);
    std::stable_sort(shapes.begin() + static_cast<std::ptrdiff_t>(first), shapes.end(), larger);

    const int64_t typicalSize = static_cast<int64_t>(std::sqrt(boxAreaSum / double(totalQuantity)));
    const int64_t usableWidth =
        static_cast<int64_t>((sheetRecord.width - sheetRecord.margin_bottom - sheetRecord.margin_top) * 1000.0);
    for (size_t k = 0; k < shapes.size(); ++k) {
        engine->partTypes.push_back(
            BuildPartType(*shapes[k], static_cast<int>(k), scale, gap * 0.5, typicalSize, totalArea, usableWidth));
        engine->referencePoints[static_cast<int>(k)] = engine->partTypes.back()->centreShift;
    }

    const EngineShape sheetShape = ConvertSheet(sheetRecord);
    engine->sheet = BuildSheetModel(sheetShape, scale, gap, typicalSize);
    if (!engine->sheet)
        return nullptr;
    engine->sheet->NumberObstacles(static_cast<int>(engine->partTypes.size()));
    engine->sheet->BuildEdgeBands();
    engine->sheetOffsets[0] = PackedPoint(static_cast<int32_t>(-engine->sheet->edgeOffsets[0]),
                                          static_cast<int32_t>(-engine->sheet->edgeOffsets[2]));

    engine->occupancy = std::make_unique<SheetOccupancy>(*engine->sheet, 0);
    engine->nextInstanceNumber = static_cast<int>(engine->occupancy->obstacles.size());
    for (const auto& type : engine->partTypes) {
        for (int copy = 0; copy < type->quantity; ++copy) {
            engine->ownedInstances.push_back(std::make_unique<PartInstance>(type.get(), copy));
            engine->instances.push_back(engine->ownedInstances.back().get());
            engine->typeOfKey[engine->instances.back()->instanceKey] = type->index;
            ++engine->nextInstanceNumber;
            if (static_cast<size_t>(type->index) < first)
                ++engine->firstGroupCount;
        }
    }
    engine->instanceCount = static_cast<unsigned>(engine->instances.size());
    engine->partTypeCount = static_cast<unsigned>(parts.size());
    return engine;
}

NestEngine::~NestEngine() {
    nfpGenerator.reset();
    elites.clear();
    instances.clear();
    ownedInstances.clear();
    compactionInstances.clear();
    occupancy.reset();
    partTypes.clear();
    sheet.reset();
    WriteEngineLine("End!");
}

void NestEngine::SortElites() {
    std::stable_sort(
        elites.begin(), elites.end(),
        [](const std::unique_ptr<Solution>& a, const std::unique_ptr<Solution>& b) { return IsBetter(*b, *a); });
}

void NestEngine::CreateElites() {
    std::lock_guard<std::mutex> lock(mutex);
    elites.clear();
    for (size_t k = 0; k < kEliteCount; ++k) {
        elites.push_back(std::make_unique<Solution>());
        InitSolution(*elites.back(), instances);
    }
}

bool NestEngine::UpdateBest(const Solution& solution, bool alsoElite) {
    std::lock_guard<std::mutex> lock(mutex);
    if (alsoElite && !elites.empty() && IsBetter(solution, *elites.front())) {
        *elites.front() = solution;
        SortElites();
    }
    if (IsBetter(solution, bestLayout)) {
        bestLayout = solution;
        bestValue = solution.value;
        bestLength = double(solution.ReportedLength()) * inverseScale;
        return false;
    }
    return true;
}

bool NestEngine::TakeBestIfBetter(const Solution& than, Solution& solution) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!IsBetter(bestLayout, than))
        return false;
    solution = bestLayout;
    return true;
}

std::pair<double, int64_t> NestEngine::TakeElite(size_t index, Solution& solution) {
    // Read without the mutex: the elite layouts change only in a constructive phase, when no
    // search thread runs.
    if (elites.empty())
        return {0.0, kUnsetLength};
    const Solution* chosen = elites[std::min(index, elites.size() - 1)].get();
    if (chosen->value <= kEmptyEliteValue) {
        chosen = elites.back().get();
        if (chosen->value <= kEmptyEliteValue)
            return {0.0, kUnsetLength};
    }
    solution = *chosen;
    return {chosen->value, chosen->length};
}

void NestEngine::CopyBestInto(const std::vector<PartInstance*>& list) {
    std::lock_guard<std::mutex> lock(mutex);
    bestLayout.ApplyTo(list);
}

size_t NestEngine::UnplacedCount() {
    std::lock_guard<std::mutex> lock(mutex);
    // As a query sees it: a layout placing nothing is no layout.
    if (bestValue <= 0.0 || bestLayout.entries.empty())
        return instances.size();
    size_t unplaced = 0;
    for (const auto& [key, entry] : bestLayout.entries)
        unplaced += entry.sheetIndex == -1 ? 1 : 0;
    return unplaced;
}

std::vector<PartType*> NestEngine::NfpShapes() const {
    std::vector<PartType*> shapes;
    for (const auto& type : partTypes)
        shapes.push_back(type.get());
    for (const auto& obstacle : sheet->obstacles)
        shapes.push_back(obstacle.get());
    return shapes;
}

bool NestEngine::QueryInto(nx_result& result, bool finalize) {
    std::lock_guard<std::mutex> lock(mutex);
    // Before the run has placed anything there is no layout to give.
    if (bestValue <= 0.0 || bestLayout.entries.empty())
        return false;
    if (!IsBetter(bestValue, bestLength, result.value, result.length))
        return false;
    if (result.placements == nullptr || result.capacity < 0 ||
        bestLayout.entries.size() > static_cast<size_t>(result.capacity))
        return false;
    if (finalize)
        FinalCompact();

    std::set<int32_t> slots;
    int32_t count = 0;
    for (const auto& [key, entry] : bestLayout.entries) {
        nx_placement& placement = result.placements[count++];
        placement.id = key;
        placement.slot = entry.sheetIndex;
        if (entry.sheetIndex == -1)
            continue;
        const int code = static_cast<int>(entry.orientation & 7);
        auto type = typeOfKey.find(key);
        const PackedPoint reference = type == typeOfKey.end() ? PackedPoint() : referencePoints[type->second];
        const PackedPoint shifted = TransformReference(reference, code);
        auto sheetOffset = sheetOffsets.find(entry.sheetIndex >> 16);
        const PackedPoint offset = sheetOffset == sheetOffsets.end() ? PackedPoint() : sheetOffset->second;
        const int32_t x = static_cast<int32_t>(int64_t(entry.x) + offset.x - shifted.x);
        const int32_t y = static_cast<int32_t>(int64_t(entry.y) + offset.y - shifted.y);
        placement.x = x * inverseScale;
        placement.y = y * inverseScale;
        placement.angle = entry.angle + AngleOffset(code);
        placement.mirrored = code >= 4 ? 1 : 0;
        slots.insert(entry.sheetIndex);
    }
    result.count = count;
    result.sheets = static_cast<int32_t>(slots.size());
    result.value = bestValue;
    result.length = bestLength;
    return true;
}
