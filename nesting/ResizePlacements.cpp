/*
 * Frees the old array before making the new one, so no earlier placement is carried over.
 */
#include "nesting/ResizePlacements.h"

#include <cstddef>
#include <cstdint>

void ResizePlacements(nx_result& result, int n) {
    delete[] result.placements;
    // Cleared before the allocation, so that a throwing new leaves no pointer to the freed array.
    result.placements = nullptr;
    result.count = n > 0 ? n : 0;
    result.capacity = result.count;
    if (n <= 0)
        return;
    result.placements = new nx_placement[static_cast<size_t>(n)];
    for (int k = 0; k < n; ++k)
        result.placements[k] = nx_placement{UINT32_MAX, -1, 0.0, 0.0, 0.0, 0};  // no part yet
}
