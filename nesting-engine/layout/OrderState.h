// One candidate order of the constructive phase and what placing it gave.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

struct OrderState {
    std::vector<int32_t> order;                            // instance indices into the builder's instance list
    double value = 0.0;                                    // placed area / usable area
    int64_t length = std::numeric_limits<int64_t>::max();  // largest right edge of the placed parts
    int32_t placedCount = 0;
};
