// A complete layout: where every instance is, its utilisation and its used length.
#pragma once

#include "nesting-engine/layout/PartInstance.h"

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

struct SolutionEntry {
    uint32_t orientation = 0;  // only the low 16 bits are used
    int32_t sheetIndex = -1;   // -1 when not placed
    int32_t x = 0;
    int32_t y = 0;
    double angle = 0.0;
};

constexpr int64_t kUnsetLength = std::numeric_limits<int64_t>::max();

struct Solution {
    std::unordered_map<uint32_t, SolutionEntry> entries;  // by instance key
    double value = 0.0;                                   // placed area / usable area, higher is better
    int64_t length = kUnsetLength;                        // largest right edge of the placed parts, smaller is better
    // The search keeps its strip's length in `length`, which may lie past the parts' right edge;
    // then this is that edge as measured (what a query reports).
    int64_t usedLength = kUnsetLength;

    void CaptureFrom(const std::vector<PartInstance*>& instances);
    // The used length to report: the measured edge when there is one, else `length`.
    int64_t ReportedLength() const { return usedLength != kUnsetLength ? usedLength : length; }
    // Orientations, positions and sheet indices; box lists are not moved.
    void ApplyTo(const std::vector<PartInstance*>& instances) const;
};

void InitSolution(Solution& solution, const std::vector<PartInstance*>& instances);

// a is better than b: a higher value by more than 1e-6, or values within 1e-6 and a shorter length.
bool IsBetter(double valueA, double lengthA, double valueB, double lengthB);
bool IsBetter(const Solution& a, const Solution& b);
