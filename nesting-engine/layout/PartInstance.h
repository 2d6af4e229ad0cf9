// One copy of a part type on the sheet (or one fixed obstacle), with its contact regions.
#pragma once

#include "nesting-engine/geometry/BoxList.h"
#include "nesting-engine/job/PartType.h"

#include <array>
#include <cstdint>
#include <random>

struct PartInstance {
    // Bits of the orientation word above the code.
    static constexpr uint32_t kCodeMask = 0xFFFF;
    static constexpr uint32_t kSingleOrientation = 1u << 16;
    static constexpr uint32_t kObstacleBit = 1u << 17;

    PartType* type = nullptr;                // not owned
    int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // bounding box at the current orientation and position
    uint32_t word = 0;                       // orientation code and flags
    uint32_t instanceKey = 0;                // client part id << 16 | copy
    uint32_t typeKey = 0;                    // type index << 16 | copy
    int32_t itemIndex = -1;
    int32_t sheetIndex = -1;  // -1 when not placed
    double baseAngle = 0.0;
    int32_t x = 0;  // reference point
    int32_t y = 0;
    std::uniform_int_distribution<int> orientationPick;
    std::mt19937_64 random{0};
    std::array<PackedPoint, 8> storedPositions{};  // where each box list was last brought
    std::array<BoxList, 8> contactLists;

    PartInstance(PartType* partType, int copy);

    int Orientation() const { return static_cast<int>(word & kCodeMask); }
    bool IsObstacle() const { return (word & kObstacleBit) != 0; }

    void SetOrientation(int code);
    void MoveTo(int code, int32_t px, int32_t py);
    void ShiftY(int32_t dy);
    // For the search: the orientation and its box only, box lists left behind.
    void SetOrientationBox(int code);
    // For the search: the reference point and the box only, box lists left behind.
    void TranslateBox(int64_t dx, int64_t dy);
    int RandomOrientation();

private:
    void SwitchBox(int code);
};
