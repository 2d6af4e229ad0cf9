#include "nesting-engine/layout/ConstructiveDepth.h"

#include <algorithm>

int ConstructiveDepth(int n) {
    struct Band {
        int last;  // largest count of the band
        int divisor;
    };
    static constexpr Band kBands[] = {
        {20, 1}, {30, 2}, {40, 3}, {50, 5}, {60, 10}, {80, 20}, {100, 25}, {150, 30}, {200, 50}, {500, 100},
    };
    for (const Band& band : kBands) {
        if (n <= band.last)
            return std::max(1, n / band.divisor);
    }
    return 2;
}
