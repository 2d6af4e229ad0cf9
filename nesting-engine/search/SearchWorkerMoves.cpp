// Overlap minimisation: the pairwise overlaps, the line and window moves and the solves that
// drive them until nothing overlaps.
#include "nesting-engine/search/SearchWorker.h"

#include "nesting-engine/job/AllocationFaults.h"

#include <algorithm>

namespace {

constexpr int kFineRestarts = 5;
constexpr int kFinePasses = 6;
constexpr int kWindowLines = 5;  // lines each side of the one through the part
constexpr double kRaiseFraction = 1e-4;

bool OverlapX(const PartInstance& a, const PartInstance& b) {
    return a.x0 < b.x1 && b.x0 < a.x1;
}

bool OverlapY(const PartInstance& a, const PartInstance& b) {
    return a.y0 < b.y1 && b.y0 < a.y1;
}

bool Overlap(const PartInstance& a, const PartInstance& b) {
    return OverlapX(a, b) && OverlapY(a, b);
}

const IntPolygon& OrientationBox(const PartInstance& p, int code) {
    return p.type->variants[static_cast<size_t>(code)]->outline;
}

}  // namespace

void SearchWorker::ComputeOverlaps() {
    controller.ZeroOverlaps();
    totalOverlap = 0;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        const PartInstance& a = *items[i];
        for (size_t j = i + 1; j < n; ++j) {
            const PartInstance& b = *items[j];
            if ((a.IsObstacle() && b.IsObstacle()) || !Overlap(a, b))
                continue;
            const int64_t m = PenetrationMeasure(*generator, a, b);
            if (m <= 0)
                continue;
            const int64_t q = m + controller.Penalty(i, j);
            controller.Overlap(i, j) = controller.Overlap(j, i) = m;
            controller.Penalised(i, j) = controller.Penalised(j, i) = q;
            controller.Total(i) += q;
            controller.Total(j) += q;
            totalOverlap += q;
        }
    }
}

int SearchWorker::PickOverlappingItem() {
    overlapping.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!IsObstacleItem(i) && controller.Total(i) > 0)
            overlapping.push_back(static_cast<int32_t>(i));
    }
    if (overlapping.empty())
        return -1;
    const size_t c = overlapping.size();
    return overlapping[static_cast<size_t>(pickIndex[c](pickRandom[c]))];
}

void SearchWorker::DrawOrientation(PartInstance& p, int coin) {
    if (coin == 1)
        return;
    const int64_t length = StripLength(), height = stripY1 - stripY0;
    for (;;) {
        const int code = p.RandomOrientation();
        const IntPolygon& box = OrientationBox(p, code);
        if (box.maxX - box.minX <= length && box.maxY - box.minY <= height) {
            p.SetOrientationBox(code);
            return;
        }
    }
}

void SearchWorker::MoveInsideStrip(PartInstance& p) const {
    if (p.y0 < stripY0)
        p.TranslateBox(0, stripY0 - p.y0);
    else if (p.y1 > stripY1)
        p.TranslateBox(0, stripY1 - p.y1);
    if (p.x0 < stripX0)
        p.TranslateBox(stripX0 - p.x0, 0);
    else if (p.x1 > stripX1)
        p.TranslateBox(stripX1 - p.x1, 0);
}

bool SearchWorker::LineMoveX(int item) {
    return LineMove(item, false);
}

bool SearchWorker::LineMoveY(int item) {
    return LineMove(item, true);
}

bool SearchWorker::LineMove(int item, bool alongY) {
    PartInstance& p = *items[static_cast<size_t>(item)];
    const int64_t current = controller.Total(static_cast<size_t>(item));
    const int32_t oldX = p.x, oldY = p.y;
    const int oldCode = p.Orientation();
    DrawOrientation(p, lineOrientationCoin(lineOrientationRandom));
    MoveInsideStrip(p);

    // Where p enters and leaves each neighbour across its line.
    eventPool.clear();
    int32_t interval = 0;
    for (PartInstance* g : items) {
        if (g == &p || !(alongY ? OverlapX(p, *g) : OverlapY(p, *g)))
            continue;
        if (alongY)
            CrossingsAlongY(*generator, p, *g, crossings);
        else
            CrossingsAlongX(*generator, p, *g, crossings);
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const auto enter = static_cast<int32_t>(eventPool.size());
            const bool empty = crossings[k] == crossings[k + 1];
            eventPool.push_back({crossings[k], kEnter, interval, SweepEvent::kNotActive, enter + 1, g, empty});
            eventPool.push_back({crossings[k + 1], kLeave, interval, SweepEvent::kNotActive, enter, g, empty});
            if (++interval == SweepEvent::kStripInterval)
                ++interval;
        }
    }

    int64_t offset = 0;
    const bool found = alongY ? SweepY(p, current, offset) : SweepX(p, current, offset);
    if (found) {
        p.TranslateBox(alongY ? 0 : offset, alongY ? offset : 0);
        UpdateItemOverlaps(item);
        CheckMovedCopy(p);
    } else {
        p.SetOrientationBox(oldCode);
        p.TranslateBox(int64_t(oldX) - p.x, int64_t(oldY) - p.y);
    }
    eventPool.clear();
    eventList.clear();
    activeList.clear();
    return found;
}

bool SearchWorker::SweepX(PartInstance& p, int64_t budget, int64_t& bestOffset) {
    return Sweep(p, budget, false, bestOffset);
}

bool SearchWorker::SweepY(PartInstance& p, int64_t budget, int64_t& bestOffset) {
    return Sweep(p, budget, true, bestOffset);
}

bool SearchWorker::Sweep(PartInstance& p, int64_t budget, bool alongY, int64_t& bestOffset) {
    const int64_t startOffset = alongY ? stripY0 - p.y0 : stripX0 - p.x0;
    const int64_t endOffset = alongY ? stripY1 - p.y1 : stripX1 - p.x1;
    eventPool.push_back(
        {startOffset, kStripStart, SweepEvent::kStripInterval, SweepEvent::kNotActive, -1, nullptr, false});
    eventPool.push_back({endOffset, kStripEnd, SweepEvent::kStripInterval, SweepEvent::kNotActive, -1, nullptr, false});
    eventList.clear();
    for (SweepEvent& event : eventPool)
        eventList.push_back(&event);
    std::sort(eventList.begin(), eventList.end(),
              [](const SweepEvent* a, const SweepEvent* b) { return SweepBefore(a, b); });
    activeList.clear();

    const size_t code = static_cast<size_t>(p.Orientation());
    std::vector<OverlapRecord>& working = workingRecords[code];
    std::vector<OverlapRecord>& best = bestRecords[code];
    best.clear();
    const size_t self = static_cast<size_t>(p.itemIndex);
    int64_t bestCost = budget;
    bestOffset = 0;
    bool found = false;
    for (SweepEvent* event : eventList) {
        if (event->offset >= startOffset && event->offset <= endOffset) {
            const int64_t dx = alongY ? 0 : event->offset, dy = alongY ? event->offset : 0;
            p.TranslateBox(dx, dy);
            const SweepEvent* closing =
                event->kind == kLeave ? &eventPool[static_cast<size_t>(event->partner)] : nullptr;
            working.clear();
            int64_t sum = 0;
            for (const SweepEvent* open : activeList) {
                if (open == closing)
                    continue;
                const PartInstance& g = *open->neighbour;
                if (!(alongY ? OverlapY(p, g) : OverlapX(p, g)))
                    continue;
                const int64_t m = PenetrationMeasure(*generator, p, g);
                if (m == 0)
                    continue;
                working.push_back({m, g.itemIndex});
                sum += m + controller.Penalty(self, static_cast<size_t>(g.itemIndex));
                if (sum > bestCost)
                    break;
            }
            p.TranslateBox(-dx, -dy);
            if (sum == 0) {
                bestOffset = event->offset;
                best.clear();
                found = true;
                break;
            }
            if (sum < bestCost || (sum == bestCost && event->offset < bestOffset)) {
                bestCost = sum;
                bestOffset = event->offset;
                std::swap(working, best);
                found = true;
            }
        }
        if (event->kind == kEnter) {
            event->activePosition = static_cast<int32_t>(activeList.size());
            activeList.push_back(event);
        } else if (event->kind == kLeave) {
            SweepEvent& enter = eventPool[static_cast<size_t>(event->partner)];
            if (enter.activePosition != SweepEvent::kNotActive) {
                SweepEvent* last = activeList.back();
                activeList[static_cast<size_t>(enter.activePosition)] = last;
                last->activePosition = enter.activePosition;
                activeList.pop_back();
                enter.activePosition = SweepEvent::kNotActive;
            }
        }
    }
    return found;
}

bool SearchWorker::WindowMove(int item, int64_t radius) {
    PartInstance& p = *items[static_cast<size_t>(item)];
    const int64_t step = 2 * radius / 11;
    const int32_t oldX = p.x, oldY = p.y;
    const int oldCode = p.Orientation();
    DrawOrientation(p, windowOrientationCoin(windowOrientationRandom));
    MoveInsideStrip(p);

    const int64_t dxLow = std::max(stripX0 - p.x0, -radius), dxHigh = std::min(stripX1 - p.x1, radius);
    const int64_t dyLow = std::max(stripY0 - p.y0, -radius), dyHigh = std::min(stripY1 - p.y1, radius);
    const int64_t grownX0 = p.x0 + dxLow, grownX1 = p.x1 + dxHigh;
    const int64_t grownY0 = p.y0 + dyLow, grownY1 = p.y1 + dyHigh;
    neighbours.clear();
    for (PartInstance* g : items) {
        if (g != &p && grownX0 < g->x1 && g->x0 < grownX1 && grownY0 < g->y1 && g->y0 < grownY1)
            neighbours.push_back(g);
    }

    // Crossings along the lines through p and the lines step, 2 step ... away on either side.
    candidates.clear();
    const int64_t px = p.x, py = p.y;
    for (PartInstance* g : neighbours) {
        for (int line = 0; line <= 2 * kWindowLines; ++line) {
            const int64_t dy = line == 0 ? 0 : line <= kWindowLines ? -line * step : (line - kWindowLines) * step;
            if (dy < dyLow || dy > dyHigh || !(p.y0 + dy < g->y1 && g->y0 < p.y1 + dy))
                continue;
            p.TranslateBox(0, dy);
            CrossingsAlongX(*generator, p, *g, crossings);
            p.TranslateBox(0, -dy);
            for (int64_t dx : crossings) {
                if (dx >= dxLow && dx <= dxHigh)
                    candidates.emplace_back(static_cast<int32_t>(px + dx), static_cast<int32_t>(py + dy));
            }
        }
        for (int line = 0; line <= 2 * kWindowLines; ++line) {
            const int64_t dx = line == 0 ? 0 : line <= kWindowLines ? -line * step : (line - kWindowLines) * step;
            if (dx < dxLow || dx > dxHigh || !(p.x0 + dx < g->x1 && g->x0 < p.x1 + dx))
                continue;
            p.TranslateBox(dx, 0);
            CrossingsAlongY(*generator, p, *g, crossings);
            p.TranslateBox(-dx, 0);
            for (int64_t dy : crossings) {
                if (dy >= dyLow && dy <= dyHigh)
                    candidates.emplace_back(static_cast<int32_t>(px + dx), static_cast<int32_t>(py + dy));
            }
        }
    }

    const size_t code = static_cast<size_t>(p.Orientation());
    std::vector<OverlapRecord>& working = workingRecords[code];
    std::vector<OverlapRecord>& best = bestRecords[code];
    best.clear();
    int64_t bestCost = controller.Total(static_cast<size_t>(item));
    bool found = false;
    PackedPoint bestPosition;
    for (const PackedPoint candidate : candidates) {
        p.TranslateBox(int64_t(candidate.x) - p.x, int64_t(candidate.y) - p.y);
        working.clear();
        const int64_t sum = CostAgainst(p, neighbours, bestCost, working);
        if (sum <= bestCost) {
            bestCost = sum;
            bestPosition = candidate;
            std::swap(working, best);
            found = true;
        }
    }
    if (found) {
        p.TranslateBox(int64_t(bestPosition.x) - p.x, int64_t(bestPosition.y) - p.y);
        UpdateItemOverlaps(item);
        CheckMovedCopy(p);
    } else {
        p.SetOrientationBox(oldCode);
        p.TranslateBox(int64_t(oldX) - p.x, int64_t(oldY) - p.y);
    }
    return found;
}

int64_t SearchWorker::CostAgainst(PartInstance& p, const std::vector<PartInstance*>& against, int64_t limit,
                                  std::vector<OverlapRecord>& records) {
    const size_t self = static_cast<size_t>(p.itemIndex);
    int64_t sum = 0;
    for (const PartInstance* g : against) {
        if (!Overlap(p, *g))
            continue;
        const int64_t m = PenetrationMeasure(*generator, p, *g);
        if (m == 0)
            continue;
        records.push_back({m, g->itemIndex});
        sum += m + controller.Penalty(self, static_cast<size_t>(g->itemIndex));
        if (sum > limit)
            break;
    }
    return sum;
}

void SearchWorker::UpdateItemOverlaps(int item) {
    const size_t i = static_cast<size_t>(item);
    const int64_t before = controller.Total(i);
    for (size_t j = 0; j < items.size(); ++j) {
        if (controller.Overlap(i, j) == 0)
            continue;
        const int64_t q = controller.Penalised(i, j);
        controller.Total(i) -= q;
        controller.Total(j) -= q;
        controller.Overlap(i, j) = controller.Overlap(j, i) = 0;
        controller.Penalised(i, j) = controller.Penalised(j, i) = 0;
    }
    for (const OverlapRecord& record : bestRecords[static_cast<size_t>(items[i]->Orientation())]) {
        if (record.measure <= 0)
            continue;
        const size_t j = static_cast<size_t>(record.item);
        // A neighbour met twice counts once.
        if (controller.Overlap(i, j) != 0) {
            controller.Total(i) -= controller.Penalised(i, j);
            controller.Total(j) -= controller.Penalised(i, j);
        }
        const int64_t q = record.measure + controller.Penalty(i, j);
        controller.Overlap(i, j) = controller.Overlap(j, i) = record.measure;
        controller.Penalised(i, j) = controller.Penalised(j, i) = q;
        controller.Total(i) += q;
        controller.Total(j) += q;
    }
    totalOverlap += controller.Total(i) - before;
}

bool SearchWorker::FitStrip(int64_t length) {
    if (length <= lowerBound)
        return false;
    stripY1 -= stripY0;
    stripX0 = 0;
    stripX1 = length;
    stripY0 = 0;
    for (PartInstance* p : items) {
        if (p->IsObstacle())
            continue;
        if (p->x1 - p->x0 > length || p->y1 - p->y0 > stripY1) {
            bool fits = false;
            for (int32_t code : p->type->orientations) {
                p->SetOrientationBox(code);
                if (p->x1 - p->x0 <= length && p->y1 - p->y0 <= stripY1) {
                    fits = true;
                    break;
                }
            }
            if (!fits)
                return false;
        }
        if (p->y0 < 0)
            p->TranslateBox(0, -p->y0);
        else if (p->y1 > stripY1)
            p->TranslateBox(0, stripY1 - p->y1);
    }
    for (PartInstance* p : items) {
        if (p->IsObstacle())
            continue;
        if (p->x0 < 0)
            p->TranslateBox(-p->x0, 0);
        else if (p->x1 > length)
            p->TranslateBox(length - p->x1, 0);
    }
    return true;
}

void SearchWorker::RestartSolve() {
    controller.ZeroAll();
    controller.Advance();
    totalOverlap = 0;
}

bool SearchWorker::LineMoves(uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
        const int item = PickOverlappingItem();
        if (item < 0)
            return true;
        if (lineAxisCoin(lineAxisRandom) == 0)
            LineMoveX(item);
        else
            LineMoveY(item);
        if (totalOverlap == 0)
            return true;
    }
    return false;
}

bool SearchWorker::SolveAtLength(int64_t length, double budget) {
    const Stopwatch watch{std::chrono::steady_clock::now(), budget};
    if (budget < kMinimumBudget)
        return false;
    ++runCount;
    CheckAllocationFault(AllocationSite::Search);
    if (!FitStrip(length))
        return false;
    for (size_t restart = 0; restart < controller.MultiplierCount(); ++restart) {
        RestartSolve();
        for (uint32_t pass = 0; pass < passesPerSolve; ++pass) {
            ComputeOverlaps();
            if (LineMoves(movesPerPass)) {
                CaptureFree(length);
                return true;
            }
            UpdatePenalties();
            if (Stopped() || !watch.Left())
                return false;
        }
    }
    return false;
}

bool SearchWorker::ShrinkAndSolve(bool flag, int64_t length, double budget) {
    const Stopwatch watch{std::chrono::steady_clock::now(), budget};
    if (budget < kMinimumBudget)
        return false;
    ++runCount;
    CheckAllocationFault(AllocationSite::Search);
    while (!FitStrip(length)) {
        // Above the bound only a part that fits no orientation fails, and a longer strip
        // does not help it.
        if (length > lowerBound)
            return false;
        length += std::max<int64_t>(1, static_cast<int64_t>(double(StripLength()) * kRaiseFraction));
    }
    const uint32_t p = passesPerSolve;
    const size_t n = items.size();
    const uint32_t passes = flag && n < 50 ? 5 * p : n < 80 ? 7 * p / 2 : n < 150 ? 3 * p : 2 * p;

    RestartSolve();
    ComputeOverlaps();
    for (uint32_t k = 0; k < 3 * movesPerPass; ++k) {
        const int item = PickOverlappingItem();
        if (item >= 0)
            WindowMove(item, windowRadius / 2);
        if (item < 0 || totalOverlap == 0) {
            CaptureFree(length);
            return true;
        }
    }
    for (uint32_t pass = 0; pass < passes; ++pass) {
        ComputeOverlaps();
        if (LineMoves(movesPerPass * 5 / 4)) {
            CaptureFree(length);
            return true;
        }
        UpdatePenalties();
        if (Stopped() || !watch.Left())
            return false;
    }
    return false;
}

bool SearchWorker::FineShrink(double budget) {
    const Stopwatch watch{std::chrono::steady_clock::now(), budget};
    if (budget < kMinimumBudget)
        return false;
    ApplyTo(lastFree);
    // At least one unit, so that a very short strip still gets shorter.
    const int64_t step = std::max<int64_t>(1, StripLength() / 10000);
    int64_t length = currentLength - step;
    if (!FitStrip(length))
        return false;
    bool shrunk = false;
    for (;;) {
        bool reached = false;
        for (int restart = 0; restart < kFineRestarts && !reached; ++restart) {
            RestartSolve();
            for (int pass = 0; pass < kFinePasses; ++pass) {
                ComputeOverlaps();
                if (LineMoves(movesPerPass)) {
                    reached = true;
                    break;
                }
                UpdatePenalties();
                // A layout already captured is still reported, so that the caller offers it.
                if (Stopped() || !watch.Left())
                    return shrunk;
            }
        }
        if (!reached)
            return shrunk;
        CaptureFree(length);
        shrunk = true;
        length -= step;
        if (!FitStrip(length))
            return true;
    }
}
