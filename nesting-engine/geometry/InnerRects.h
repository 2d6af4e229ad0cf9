// Approximation of a shape's interior by rows of rectangles (its contact region).
#pragma once

#include "nesting-engine/geometry/BoxList.h"
#include "nesting-engine/geometry/IntShape.h"
#include "nesting-engine/geometry/SlabIndex.h"

#include <cstdint>

// Columns and rows about step units wide (at least 5 of each across the shape's box).
BoxList BuildInnerRects(const IntShape& shape, const SlabIndex& index, int64_t step);

// The shape's slab index, then its rectangles with the step size / 4.
void PartInnerRects(const IntShape& shape, int64_t size, BoxList& list);
