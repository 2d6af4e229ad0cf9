#pragma once

#include "nesting-engine/nxe.h"

// Gives the result record room for n placements: count and capacity := n, and the record's
// placement array (owned by the record's owner, allocated with new[]) replaced by n records
// of id -1, slot -1, x 0, y 0, angle 0, not mirrored. n of 0 or less leaves no array.
void ResizePlacements(nx_result& result, int n);
