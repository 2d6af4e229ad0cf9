#include "nesting-engine/layout/Solution.h"

namespace {

// Values closer than this are equal; the length decides.
constexpr double kValueTolerance = 1e-6;

}  // namespace

bool IsBetter(double valueA, double lengthA, double valueB, double lengthB) {
    if (valueA - valueB > kValueTolerance)
        return true;
    if (valueB - valueA > kValueTolerance)
        return false;
    return lengthA < lengthB;
}

bool IsBetter(const Solution& a, const Solution& b) {
    return IsBetter(a.value, double(a.length), b.value, double(b.length));
}

void InitSolution(Solution& solution, const std::vector<PartInstance*>& instances) {
    solution.value = 0.0;
    solution.length = kUnsetLength;
    solution.entries.clear();
    for (const PartInstance* instance : instances)
        solution.entries[instance->instanceKey] = SolutionEntry{};
}

void Solution::CaptureFrom(const std::vector<PartInstance*>& instances) {
    for (const PartInstance* instance : instances) {
        SolutionEntry& entry = entries[instance->instanceKey];
        entry.orientation = instance->word & PartInstance::kCodeMask;
        entry.sheetIndex = instance->sheetIndex;
        entry.x = instance->x;
        entry.y = instance->y;
        entry.angle = instance->baseAngle;
    }
}

void Solution::ApplyTo(const std::vector<PartInstance*>& instances) const {
    for (PartInstance* instance : instances) {
        auto found = entries.find(instance->instanceKey);
        if (found == entries.end())
            continue;
        const SolutionEntry& entry = found->second;
        instance->SetOrientationBox(static_cast<int>(entry.orientation & PartInstance::kCodeMask));
        instance->TranslateBox(int64_t(entry.x) - instance->x, int64_t(entry.y) - instance->y);
        instance->sheetIndex = entry.sheetIndex;
    }
}
