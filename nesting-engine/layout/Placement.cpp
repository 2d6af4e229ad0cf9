#include "nesting-engine/layout/Placement.h"

#include "nesting-engine/geometry/BoxList.h"
#include "nesting-engine/layout/CollisionQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kLowestScore = std::numeric_limits<double>::lowest();
constexpr int32_t kNoPosition = std::numeric_limits<int32_t>::max();
// A later part of the greedy pass must beat the step's best by more than this.
constexpr double kGreedyTolerance = 1e-8;

void AddPairs(const CrossingBuffer& crossings, IntervalList& list) {
    for (size_t k = 0; k + 1 < crossings.size(); k += 2)
        list.Add(crossings[k], crossings[k + 1]);
}

int TypeIndex(const PartInstance& instance) {
    return static_cast<int>(instance.typeKey >> 16);
}

void Place(LayoutBuilder& builder, PartInstance& instance, int code, int32_t x, int32_t y) {
    instance.MoveTo(code, x, y);
    instance.sheetIndex = builder.occupancy->sheetIndex;
    builder.placed.push_back(&instance);
    builder.placedColumns.Add(&instance);
    builder.maxX = std::max(builder.maxX, instance.x1);
}

// Placement treats every type of one shape alike: memos and tries are kept per shape class.
size_t ShapeClassOf(const LayoutBuilder& builder, const PartInstance& instance) {
    const size_t type = static_cast<size_t>(TypeIndex(instance));
    return type < builder.shapeClass.size() ? static_cast<size_t>(builder.shapeClass[type]) : type;
}

// The sweep of one orientation; true when some candidate was accepted.
bool SweepOrientation(LayoutBuilder& builder, PartInstance& p, int64_t startX0, PackedPoint& localBest,
                      double& localScore, int64_t& columnX0) {
    const SheetModel& sheet = *builder.occupancy->sheet;
    const int64_t step = sheet.sweepStep;
    const int code = p.Orientation();
    p.MoveTo(code, static_cast<int32_t>(p.x + (startX0 - p.x0)), static_cast<int32_t>(p.y + (builder.sheetY0 - p.y0)));
    const int64_t top = builder.sheetY1 - p.y1;
    for (;;) {
        builder.candidates.clear();
        builder.vertical.Clear();
        builder.freeGaps.clear();
        auto consider = [&](PartInstance* g) {
            if (g->x0 < p.x1 + step && g->x1 >= p.x0 - step)
                builder.candidates.push_back(g);
            if (g->x1 > p.x0 && g->x0 < p.x1) {
                CrossingsAlongY(*builder.generator, p, *g, builder.crossings);
                AddPairs(builder.crossings, builder.vertical);
            }
        };
        for (PartInstance* g : *builder.obstacles)
            consider(g);
        if (builder.placedColumns.Size() == builder.placed.size()) {
            builder.placedColumns.ForEachNear(p.x0 - step, p.x1 + step, consider);
        } else {
            for (PartInstance* g : builder.placed)
                consider(g);
        }
        columnX0 = p.x0;

        if (builder.vertical.raw.empty()) {
            const bool bottom = EvaluateCandidate(builder, p, 0, localBest, localScore);
            const bool upper = EvaluateCandidate(builder, p, top, localBest, localScore);
            return bottom || upper;
        }
        builder.vertical.Merge(0, top);
        const auto& merged = builder.vertical.merged;
        for (size_t k = 0; k + 1 < merged.size() && merged[k].second <= top; ++k)
            builder.freeGaps.emplace_back(merged[k].second, merged[k + 1].first);
        if (builder.freeGaps.empty()) {
            p.MoveTo(code, static_cast<int32_t>(p.x + step), p.y);
            if (p.x1 < builder.sheetX1 + step)
                continue;
            return false;
        }
        bool accepted = false;
        for (const auto& [lo, hi] : builder.freeGaps) {
            accepted = EvaluateCandidate(builder, p, lo, localBest, localScore) || accepted;
            if (hi <= top)
                accepted = EvaluateCandidate(builder, p, hi, localBest, localScore) || accepted;
        }
        return accepted;
    }
}

// Whether the kept sweep still gives what a new sweep from startX0 would.
bool StillHolds(const LayoutBuilder& builder, const SweepResult& kept, int64_t startX0) {
    if (!builder.reuseSweeps || kept.trial != builder.trial || kept.columnX0 != startX0 ||
        kept.placedCount > builder.placed.size())
        return false;
    // Scores depend on the layout's right end only where a candidate reached past it.
    if (builder.maxX != kept.maxX && kept.evaluatedX1 > kept.maxX)
        return false;
    for (size_t k = kept.placedCount; k < builder.placed.size(); ++k) {
        const PartInstance& g = *builder.placed[k];
        if (g.x0 < kept.reachX1 && g.x1 >= kept.reachX0)
            return false;
    }
    return true;
}

}  // namespace

double ReferenceArea(const PartType& type) {
    return static_cast<double>(std::llabs(type.variants[0]->outline.area));
}

double LayoutValue(const std::vector<PartInstance*>& instances, const SheetModel& sheet) {
    double area = 0.0;
    for (const PartInstance* instance : instances) {
        if (instance->sheetIndex != -1 && !instance->IsObstacle())
            area += ReferenceArea(*instance->type);
    }
    return sheet.usableArea > 0 ? area / static_cast<double>(sheet.usableArea) : 0.0;
}

bool FindBestPosition(LayoutBuilder& builder, PartInstance& p) {
    builder.bestScore = kLowestScore;
    builder.bestX = kNoPosition;
    builder.bestY = kNoPosition;
    builder.bestOrientation = 0;
    const int entryOrientation = p.Orientation();
    const SheetModel& sheet = *builder.occupancy->sheet;
    const size_t typeIndex = ShapeClassOf(builder, p);
    bool found = false;
    for (int32_t code : p.type->orientations) {
        p.SetOrientation(code);
        const int64_t width = p.x1 - p.x0;
        if (width > builder.sheetX1 - builder.sheetX0 || p.y1 - p.y0 > builder.sheetY1 - builder.sheetY0)
            continue;
        std::vector<int64_t>& memo = builder.columnMemo[static_cast<size_t>(code)];
        if (typeIndex >= memo.size())
            continue;
        const int64_t limit = builder.sheetX1 + sheet.sweepStep - width;
        if (memo[typeIndex] >= limit)
            continue;
        PackedPoint localBest(kNoPosition, kNoPosition);
        double localScore = kLowestScore;
        SweepResult& kept = builder.sweeps[static_cast<size_t>(code & 7)][typeIndex];
        if (StillHolds(builder, kept, memo[typeIndex])) {
            localBest = kept.best;
            localScore = kept.score;
        } else {
            int64_t columnX0 = 0;
            builder.evaluatedX1 = std::numeric_limits<int64_t>::min();
            if (!SweepOrientation(builder, p, memo[typeIndex], localBest, localScore, columnX0)) {
                memo[typeIndex] = limit;
                kept.trial = 0;
                continue;
            }
            memo[typeIndex] = columnX0;
            // The sweep ended on its column and asked the copies within a step of it.
            kept = SweepResult{builder.trial,
                               columnX0,
                               p.x0 - sheet.sweepStep,
                               p.x1 + sheet.sweepStep,
                               builder.placed.size(),
                               builder.maxX,
                               builder.evaluatedX1,
                               localBest,
                               localScore};
        }
        found = true;
        if (localScore > builder.bestScore) {
            builder.bestScore = localScore;
            builder.bestX = localBest.x;
            builder.bestY = localBest.y;
            builder.bestOrientation = code;
        }
    }
    p.SetOrientation(entryOrientation);
    return found;
}

bool EvaluateCandidate(LayoutBuilder& builder, PartInstance& p, int64_t dy, PackedPoint& best, double& bestScore) {
    const SheetModel& sheet = *builder.occupancy->sheet;
    const int64_t step = sheet.sweepStep;
    p.ShiftY(static_cast<int32_t>(dy));

    int64_t slide = 0;
    builder.horizontal.Clear();
    for (PartInstance* g : builder.candidates) {
        if (g->y0 < p.y1 && g->y1 > p.y0) {
            CrossingsAlongX(*builder.generator, p, *g, builder.crossings);
            AddPairs(builder.crossings, builder.horizontal);
        }
    }
    if (!builder.horizontal.raw.empty()) {
        builder.horizontal.Merge(-step, 0);
        for (const auto& interval : builder.horizontal.merged) {
            if (interval.second > -step) {
                const int64_t end = interval.second;
                if (end < 0 && end >= builder.sheetX0 - p.x0)
                    slide = end;
                break;
            }
        }
    }
    if (p.x1 + slide > builder.sheetX1) {
        p.ShiftY(static_cast<int32_t>(-dy));
        return false;
    }
    const int code = p.Orientation();
    const int32_t columnX = p.x;
    p.MoveTo(code, static_cast<int32_t>(p.x + slide), p.y);

    const BoxList& own = p.contactLists[static_cast<size_t>(code)];
    const int64_t reach = sheet.contactDistance;
    int64_t contact = 0;
    for (const PartInstance* g : builder.candidates) {
        if (g->y0 <= p.y1 + reach && g->y1 >= p.y0 - reach)
            contact += BoxListOverlapArea(own, g->contactLists[static_cast<size_t>(g->Orientation())]);
    }
    contact += BoxListOverlapArea(own, sheet.edgeBands);

    const double c = static_cast<double>(contact) / std::pow(ReferenceArea(*p.type), 0.06);
    const double e =
        std::sqrt(static_cast<double>(std::max<int64_t>(0, p.x1 - builder.maxX)) / static_cast<double>(p.x1 - p.x0));
    const double score = c - e * c * 0.012;
    builder.evaluatedX1 = std::max(builder.evaluatedX1, p.x1);
    if (score > bestScore) {
        best = PackedPoint(p.x, p.y);
        bestScore = score;
    }
    p.MoveTo(code, columnX, static_cast<int32_t>(p.y - dy));
    return true;
}

void PlaceOrder(LayoutBuilder& builder, OrderState& state, unsigned prefixCount) {
    const size_t count = builder.instances.size();
    const size_t start = static_cast<size_t>(std::max(0, builder.startIndex));
    if (state.order.size() < count)
        state.order.resize(count, -1);

    ++builder.trial;
    builder.placed.clear();
    builder.placedColumns.Reset(builder.sheetX0, std::max<int64_t>(4 * builder.occupancy->sheet->sweepStep, 1000));
    builder.maxX = 0;
    for (size_t i = 0; i < count; ++i) {
        PartInstance& instance = *builder.instances[i];
        if (i >= start) {
            instance.sheetIndex = -1;
        } else if (instance.sheetIndex != -1) {
            instance.sheetIndex = builder.occupancy->sheetIndex;
            builder.placed.push_back(&instance);
            builder.placedColumns.Add(&instance);
            builder.maxX = std::max(builder.maxX, instance.x1);
        }
    }
    for (auto& memo : builder.columnMemo)
        std::fill(memo.begin(), memo.end(), 0);
    std::unordered_set<int32_t> remaining = builder.remaining;

    auto valid = [&](int32_t index) { return index >= 0 && static_cast<size_t>(index) < count; };
    size_t i = start;
    for (; i < std::min(count, start + prefixCount) && !builder.Interrupted(); ++i) {
        const int32_t index = state.order[i];
        if (!valid(index) || remaining.count(index) == 0)
            break;
        PartInstance& instance = *builder.instances[static_cast<size_t>(index)];
        if (!FindBestPosition(builder, instance))
            break;
        remaining.erase(index);
        Place(builder, instance, builder.bestOrientation, builder.bestX, builder.bestY);
    }

    for (; i < count && !builder.Interrupted(); ++i) {
        std::fill(builder.triedTypes.begin(), builder.triedTypes.end(), 0);
        int32_t chosen = -1;
        int chosenOrientation = 0;
        int32_t chosenX = 0, chosenY = 0;
        double stepBest = kLowestScore;
        // A shape is tried once a step: a later type of it would score the same and lose the tie.
        for (int32_t index : remaining) {
            PartInstance& instance = *builder.instances[static_cast<size_t>(index)];
            const size_t type = ShapeClassOf(builder, instance);
            if (type >= builder.triedTypes.size() || builder.triedTypes[type] != 0)
                continue;
            if (FindBestPosition(builder, instance) && builder.bestScore > stepBest + kGreedyTolerance) {
                chosen = index;
                chosenOrientation = builder.bestOrientation;
                chosenX = builder.bestX;
                chosenY = builder.bestY;
                stepBest = builder.bestScore;
            }
            builder.triedTypes[type] = 1;
        }
        if (chosen < 0)
            break;
        Place(builder, *builder.instances[static_cast<size_t>(chosen)], chosenOrientation, chosenX, chosenY);
        state.order[i] = chosen;
        remaining.erase(chosen);
    }
    for (int32_t index : remaining) {
        if (i >= state.order.size())
            break;
        state.order[i++] = index;
    }

    state.value = LayoutValue(builder.placed, *builder.occupancy->sheet);
    state.length = builder.maxX;
    state.placedCount = static_cast<int32_t>(builder.placed.size());
}
