#pragma once

#include "files/ImportPoint.h"

// An axis-aligned box of imported points, in single precision.
class ImportBox {
public:
    ImportBox() = default;
    ImportBox(const ImportPoint& a, const ImportPoint& b);

    float ExtentX() const { return maxX - minX; }
    float ExtentY() const { return maxY - minY; }
    float ExtentZ() const { return maxZ - minZ; }
    // Every extent within 1e-6.
    bool IsEmpty() const;
    // An empty operand leaves the other unchanged.
    ImportBox Union(const ImportBox& other) const;
    void Extend(const ImportPoint& p);

    float minX = 0.0f, minY = 0.0f, minZ = 0.0f;
    float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;
};
