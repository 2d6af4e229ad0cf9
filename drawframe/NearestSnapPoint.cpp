#include "drawframe/NearestSnapPoint.h"

#include <cmath>
#include <omp.h>

namespace {

// z of a snapped point: just above the drawing plane.
constexpr float kSnapPointZ = 0.05f;

}  // namespace

void FindNearestSnapPoint(const std::vector<float>& xyz, const float r[3], float& best, Position3D& result,
                          bool& found) {
    const int count = static_cast<int>(xyz.size() / 3);
    const float limit = best;
    int bestIndex = -1;
    // Each thread scans its share with its own best; the bests are then combined by the
    // same rule (smaller distance, then lower index), which is the serial answer.
#pragma omp parallel
    {
        float localBest = limit;
        int localIndex = -1;
#pragma omp for schedule(static)
        for (int i = 0; i < count; ++i) {
            const float dx = xyz[3 * static_cast<size_t>(i)] - r[0];
            const float dy = xyz[3 * static_cast<size_t>(i) + 1] - r[1];
            if (std::fabs(dx) > localBest || std::fabs(dy) > localBest)
                continue;
            const float d = std::sqrt(dx * dx + dy * dy + r[2] * r[2]);
            if (d < localBest) {
                localBest = d;
                localIndex = i;
            }
        }
#pragma omp critical(GroupSnapBest)
        {
            if (localIndex >= 0 &&
                (bestIndex < 0 || localBest < best || (localBest == best && localIndex < bestIndex))) {
                best = localBest;
                bestIndex = localIndex;
            }
        }
    }
    if (bestIndex >= 0) {
        result = Position3D(xyz[3 * static_cast<size_t>(bestIndex)], xyz[3 * static_cast<size_t>(bestIndex) + 1],
                            kSnapPointZ, 1.0f);
        found = true;
    }
}
