// A part type prepared for placement: its integer shapes in every orientation it may take, its
// contact regions and reference point. Obstacles (defects and bars) are part types too.
#pragma once

#include "nesting-engine/geometry/BoxList.h"
#include "nesting-engine/geometry/EngineShape.h"
#include "nesting-engine/geometry/IntShape.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Units every part's shape grows by, beyond half the gap, before the no-fit polygons are made,
// unless its outline and holes are straight and on the half-scale grid, which leaves it exact:
// the turn of rotation mode 3 parts, the rounding of curved and off-grid outlines and the
// conversion of positions back to millimetres each leave up to about 1.4 units, so the outlines
// as the caller places them keep 1 µm clear of each other, of obstacles and of the margins.
inline constexpr int64_t kRoundingAllowance = 4;

struct PartType {
    std::unique_ptr<IntShape> shape;  // grown by half the gap (and kRoundingAllowance), box centred on 0
    double area = 0.0;                // mm², outline less holes as the job gives it
    std::unique_ptr<IntShape> contactShape;
    std::unique_ptr<IntShape> contactShapeOriented;     // contactShape at the pre-rotation
    std::array<BoxList, 8> contactRegions;              // per orientation code; unused codes empty
    double appliedRotation = 0.0;                       // radians in [0, 2pi)
    std::array<std::unique_ptr<IntShape>, 8> variants;  // per orientation code; unused codes empty
    int32_t clientId = 0;
    int32_t index = 0;
    int32_t quantity = 0;
    std::vector<int32_t> orientations;  // allowed codes, ascending
    PackedPoint centreShift;
    uint8_t isObstacle = 0;
    int64_t netArea = 0;  // units²

    // Guards filling empty variants entries once the type is shared (NFP workers).
    std::mutex variantMutex;

    // The variant of the code, built from entry 0 without pieces when still empty.
    const IntShape& EnsureVariant(int code);
};

using Obstacle = PartType;

std::unique_ptr<PartType> BuildPartType(const EngineShape& part, int index, double scale, double halfGap,
                                        int64_t typicalSize, int64_t totalArea, int64_t usableWidth);

// contactSize: the sheet model's size unit (typical size * 5 / 4).
std::unique_ptr<Obstacle> BuildObstacle(const PointList& points, int index, int64_t contactSize);

void ReleasePartType(PartType& type);

// Adds the offset to every point and to the boxes of the outline and the holes.
void TranslateShape(IntShape& shape, PackedPoint offset);

// ((min + max) / 2) of the outline's box, truncated.
PackedPoint BoxCentre(const IntPolygon& ring);
