// Collision queries between two placed instances through the no-fit polygon of their types:
// where the moving instance enters and leaves the other along a horizontal or vertical line,
// and how deep it lies inside.
#pragma once

#include "nesting-engine/layout/PartInstance.h"
#include "nesting-engine/nfp/NfpGenerator.h"

#include <cstdint>

// Clears out, then appends (enter, leave) pairs of offsets of p's reference point, relative to
// its position, along the horizontal (X) or vertical (Y) line through it. A pair whose NFP is
// missing from the store yields no pairs.
void CrossingsAlongX(const NfpGenerator& generator, const PartInstance& p, const PartInstance& g, CrossingBuffer& out);
void CrossingsAlongY(const NfpGenerator& generator, const PartInstance& p, const PartInstance& g, CrossingBuffer& out);

// 0 when p and g do not overlap; else a measure of their overlap in units squared, limited by
// the smaller width and height of their boxes.
int64_t PenetrationMeasure(const NfpGenerator& generator, const PartInstance& p, const PartInstance& g);
