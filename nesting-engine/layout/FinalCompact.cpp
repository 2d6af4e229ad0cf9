// The final compaction of the best layout: every placed part slides down, then left, as far as
// the other parts and the sheet's bars and defects let it, in three passes.
#include "nesting-engine/layout/NestEngine.h"

#include "nesting-engine/layout/CollisionQueries.h"
#include "nesting-engine/layout/IntervalList.h"
#include "nesting-engine/layout/Placement.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kPassCount = 3;
constexpr size_t kIntervalRoom = 256;

bool Placed(const PartInstance& instance) {
    return instance.sheetIndex != -1 && !instance.IsObstacle();
}

// The crossing pairs gathered in the work buffer as raw intervals, lower end first.
void FillIntervals(const CrossingBuffer& gathered, IntervalList& intervals) {
    intervals.Clear();
    for (size_t k = 0; k + 1 < gathered.size(); k += 2)
        intervals.Add(std::min(gathered[k], gathered[k + 1]), std::max(gathered[k], gathered[k + 1]));
}

// The upper end of the first merged block reaching at least `atLeast`; 0 when none does.
int64_t FirstBlockEnd(const IntervalList& intervals, int64_t atLeast) {
    for (const IntervalList::Interval& block : intervals.merged) {
        if (block.second >= atLeast)
            return block.second;
    }
    return 0;
}

}  // namespace

void NestEngine::FinalCompact() {
    if (!nfpGenerator)
        return;
    const NfpGenerator& generator = *nfpGenerator;

    std::vector<PartInstance*> parts;
    parts.reserve(compactionInstances.size());
    for (const auto& instance : compactionInstances)
        parts.push_back(instance.get());
    bestLayout.ApplyTo(parts);

    // What a move may run into: the other parts and the sheet's fixed obstacles.
    std::vector<PartInstance*> blockers = parts;
    if (occupancy)
        blockers.insert(blockers.end(), occupancy->obstacles.begin(), occupancy->obstacles.end());

    CrossingBuffer pairCrossings;
    IntervalList intervals(kIntervalRoom);
    auto gather = [&](PartInstance& p, PartInstance& g, bool alongY) {
        if (alongY)
            CrossingsAlongY(generator, p, g, pairCrossings);
        else
            CrossingsAlongX(generator, p, g, pairCrossings);
        workBuffer.insert(workBuffer.end(), pairCrossings.begin(), pairCrossings.end());
    };
    auto blocking = [](const PartInstance& g) { return g.sheetIndex != -1 || g.IsObstacle(); };

    for (int pass = 0; pass < kPassCount; ++pass) {
        std::stable_sort(parts.begin(), parts.end(), [](const PartInstance* a, const PartInstance* b) {
            return a->y0 != b->y0 ? a->y0 < b->y0 : a->x0 < b->x0;
        });
        for (PartInstance* p : parts) {
            if (!Placed(*p))
                continue;

            // Down, at most to the bottom edge.
            const int64_t downLimit = -p->y0;
            workBuffer.clear();
            for (PartInstance* g : blockers) {
                if (g != p && blocking(*g) && g->x1 > p->x0 && g->x0 < p->x1 && g->y0 < p->y1)
                    gather(*p, *g, true);
            }
            if (workBuffer.empty()) {
                p->TranslateBox(0, downLimit);
            } else {
                FillIntervals(workBuffer, intervals);
                intervals.Merge(downLimit, 0);
                const int64_t move = FirstBlockEnd(intervals, downLimit);
                if (move < 0 && move >= downLimit)
                    p->TranslateBox(0, move);
            }

            // Left, by at most its own width and never past the left edge.
            const int64_t leftLimit = std::max(-(p->x1 - p->x0), -p->x0);
            workBuffer.clear();
            for (PartInstance* g : blockers) {
                if (g != p && blocking(*g) && g->y1 > p->y0 && g->y0 < p->y1 && g->x1 >= p->x0 + leftLimit &&
                    g->x0 < p->x1)
                    gather(*p, *g, false);
            }
            if (workBuffer.empty()) {
                p->TranslateBox(leftLimit, 0);
            } else {
                FillIntervals(workBuffer, intervals);
                intervals.Merge(leftLimit, 0);
                const int64_t move = FirstBlockEnd(intervals, leftLimit + 1);
                if (move < 0 && move > -p->x0)
                    p->TranslateBox(move, 0);
            }
        }
    }
    workBuffer.clear();

    bestLayout.CaptureFrom(parts);

    // The moves changed the used length: measure the layout again from where the parts are now.
    int64_t length = std::numeric_limits<int64_t>::min();
    for (const PartInstance* p : parts) {
        if (Placed(*p))
            length = std::max(length, p->x1);
    }
    if (length == std::numeric_limits<int64_t>::min())
        return;
    bestLayout.value = LayoutValue(parts, *sheet);
    bestLayout.length = length;
    bestLayout.usedLength = length;
    bestValue = bestLayout.value;
    bestLength = double(length) * inverseScale;
}
