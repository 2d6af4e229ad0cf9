// Part types of one shape: types whose outlines, holes, orientations and contact regions are
// the same place alike, so placement searches one of them for all.
#pragma once

#include "nesting-engine/job/PartType.h"

#include <cstdint>
#include <vector>

// For each index 0 .. count-1 the smallest index of a type among types with the same shape, the
// index itself for an obstacle or an index no type has.
std::vector<int32_t> ShapeClasses(const std::vector<const PartType*>& types, size_t count);
