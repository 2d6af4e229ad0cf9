/*
 * Improves one thread's layout on one sheet: it takes a starting layout from the engine, inserts
 * the parts still missing, then shortens the strip until time runs out or the run is stopped. Run
 * leads through CollectItems, PrepareSearch, InsertUnplaced and Compact. The worker moves its own
 * part copies; lastFree holds its latest overlap-free layout, which Offer hands to the engine and
 * to which failed insertions and disruptions return. Any change to the item list needs
 * PrepareSearch before the next solve, because matrix rows, random pickers and search parameters
 * depend on that list.
 */
#include "nesting-engine/search/SearchWorker.h"

#include "nesting-engine/layout/NestEngine.h"
#include "nesting-engine/layout/Placement.h"
#include "nesting-engine/log/EngineLog.h"
#include "nesting-engine/search/LayoutInvariant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>

namespace {

// Initial room of the move buffers; they grow when a layout needs more.
constexpr size_t kNeighbourRoom = 2048;
constexpr size_t kCandidateRoom = 4096;
constexpr size_t kCrossingRoom = 1024;
constexpr size_t kRecordRoom = 4096;
constexpr size_t kEventPoolRoom = 8192;
constexpr size_t kEventListRoom = 4096;
constexpr size_t kActiveRoom = 512;

// Compact reseeds with its own base, so its random streams do not depend on how many draws the
// insertion used up.
constexpr uint64_t kConstructionSeed = 5489;
constexpr uint64_t kCompactionSeed = 0;
constexpr int kMultiplierCount = 5;
// Taken off the shrink fraction on each turn of ShrinkAmount while the strip would become shorter
// than lowerBound.
constexpr double kShrinkLowering = 5e-5;
// Layouts of more items than this run the fine shrinking more often.
constexpr size_t kManyItems = 120;
// Fine phases in a row that leave the length where it was before a disruption is tried.
constexpr int kStallsBeforeDisruption = 2;
// Draws of a pair to exchange before a disruption gives up; each copy is the largest of a few.
constexpr int kDisruptionDraws = 16;
constexpr int kDisruptionTournament = 3;
// How much longer than the last overlap-free layout a disruption is solved, in shrink fractions.
constexpr double kDisruptionRoom = 3.0;
// Solves of a disruption, each with twice the room of the one before.
constexpr int kDisruptionWidenings = 4;
// Fine phases a disrupted thread searches its own way before it takes the best again.
constexpr int kExplorationPhases = 3;

// Thread 0 keeps the base seeds; every other slot gets its own stream, the same on every run of
// the job with the same thread count, so that workers starting from equal layouts search apart.
uint64_t SlotSeed(uint64_t base, int32_t slot) {
    if (slot <= 0)
        return base;
    // These are the splitmix64 mixing steps. They scatter the evenly spaced inputs of neighbouring
    // slots, and the arithmetic is meant to wrap in 64 bits.
    uint64_t z = base + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(slot);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void WriteLine(const std::string& line) {
    WriteEngineLine(line);
}

int64_t BoxWidth(const PartType& type, int code) {
    const IntPolygon& box = type.variants[static_cast<size_t>(code)]->outline;
    return box.maxX - box.minX;
}

int64_t BoxHeight(const PartType& type, int code) {
    const IntPolygon& box = type.variants[static_cast<size_t>(code)]->outline;
    return box.maxY - box.minY;
}

}  // namespace

SearchWorker::SearchWorker(NestEngine& nestEngine, const NfpGenerator& nfps,
                           const std::vector<PartInstance*>& engineInstances, SheetOccupancy& sheetOccupancy, int count,
                           int index, const std::atomic<uint8_t>& stop)
    : engine(&nestEngine), generator(&nfps), occupancy(&sheetOccupancy), threadIndex(index),
      obstacles(&sheetOccupancy.obstacles), controller(kMultiplierCount), stopFlag_(&stop) {
    // A negative count is taken as zero, and a count beyond the list is cut to its size.
    const size_t partCount = std::min(engineInstances.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < partCount; ++i) {
        const PartInstance* instance = engineInstances[i];
        // The worker owns its copies, so moving them does not disturb the engine's instances or
        // other threads. The low 16 bits of typeKey are passed on; the bits above them are what
        // CollectItems groups by.
        ownedParts.push_back(
            std::make_unique<PartInstance>(instance->type, static_cast<int>(instance->typeKey & 0xFFFF)));
        parts.push_back(ownedParts.back().get());
    }

    const Box& sheetBox = occupancy->sheet->innerBox;
    stripX0 = sheetBox.x0;
    stripX1 = sheetBox.x1;
    stripY0 = sheetBox.y0;
    stripY1 = sheetBox.y1;
    sheetLength = sheetBox.x1 - sheetBox.x0;

    // The narrowest way each part can stand across the sheet; the widest of those bounds the strip.
    const int64_t sheetHeight = stripY1 - stripY0;
    // Only orientations that fit the sheet's height count. On a sheet 100 high, a part of 120 by
    // 80 can lie 120 wide but cannot be turned to stand 80 wide, so its narrowest width is 120.
    // The value -1 means that no orientation fits.
    for (const PartInstance* part : parts) {
        int64_t narrowest = -1;
        for (int32_t code : part->type->orientations) {
            if (BoxHeight(*part->type, code) <= sheetHeight) {
                const int64_t width = BoxWidth(*part->type, code);
                narrowest = narrowest < 0 ? width : std::min(narrowest, width);
            }
        }
        // A part as wide as the sheet or wider is left out, as is one that fits in no orientation,
        // so neither can push the bound up to the full sheet length.
        if (narrowest >= 0 && narrowest < sheetLength)
            lowerBound = std::max(lowerBound, narrowest);
    }

    InitSolution(snapshot, parts);
    InitSolution(lastFree, parts);

    const size_t itemRoom = obstacles->size() + parts.size();
    // Sized for the obstacles plus every part at once, so that the later Resize in PrepareSearch,
    // which covers only the items then present, need not reallocate while the obstacles stay the
    // same.
    controller.Resize(itemRoom);
    items.reserve(itemRoom);
    placed.reserve(parts.size());
    unplaced.reserve(parts.size());
    overlapping.reserve(itemRoom);
    partSizes.reserve(parts.size());
    // One more than the item room, because these lists are indexed by the number of choices
    // itself, from 1 up to the item count.
    pickRandom.reserve(itemRoom + 1);
    pickIndex.reserve(itemRoom + 1);
    neighbours.reserve(kNeighbourRoom);
    candidates.reserve(kCandidateRoom);
    crossings.reserve(kCrossingRoom);
    for (size_t code = 0; code < 8; ++code) {
        workingRecords[code].reserve(kRecordRoom);
        bestRecords[code].reserve(kRecordRoom);
    }
    eventPool.reserve(kEventPoolRoom);
    eventList.reserve(kEventListRoom);
    activeList.reserve(kActiveRoom);

    const uint64_t seed = SlotSeed(kConstructionSeed, threadIndex);
    lineOrientationRandom.seed(seed);
    windowOrientationRandom.seed(seed);
    lineAxisRandom.seed(seed);
    shrinkRandom.seed(seed);
    controller.Reseed(seed);
}

// Either the stop flag or a failed run ends the search. Relaxed loads are enough because the
// answer only decides whether to go on, and no other data is read on the strength of it.
bool SearchWorker::Stopped() const {
    return stopFlag_->load(std::memory_order_relaxed) != 0 || engine->runFailed.load(std::memory_order_relaxed) != 0;
}

SearchWorker::~SearchWorker() {
    try {
        std::ostringstream line;
        line << " thread " << threadIndex << " Total runs " << runCount;
        WriteLine(line.str());
    } catch (const std::exception&) {
        // Out of memory: the line is left out rather than the process ended.
    }
}

// The stopwatch starts before the elite layout is fetched, so fetching and inserting both come out
// of the same budget that compaction then gets the rest of.
void SearchWorker::Run(double budget) {
    const Stopwatch watch{std::chrono::steady_clock::now(), budget};
    const auto [value, length] = engine->TakeElite(static_cast<size_t>(std::max(threadIndex, 0)), lastFree);
    std::ostringstream line;
    line << "Tid " << threadIndex << " F: " << value;
    WriteLine(line.str());
    // No elite layout to start from: nothing to improve.
    if (value <= 0.0)
        return;
    // The elite layout arrives in lastFree and has to be applied to the worker's parts before
    // CollectItems, which sorts them by their sheetIndex.
    lastFree.ApplyTo(parts);
    currentValue = value;
    currentLength = length;
    stripX1 = stripX0 + length;

    CollectItems();
    if (items.empty())
        return;
    if (unplaced.empty()) {
        PrepareSearch();
    } else {
        // InsertUnplaced calls PrepareSearch itself for each part it tries, so only the branch
        // above does so here. When it returns false, compaction is skipped.
        if (!InsertUnplaced(watch.Remaining()))
            return;
        WriteLine("begin compact");
    }
    Compact(watch.Remaining());
}

void SearchWorker::CollectItems() {
    // Obstacles go first and placed copies follow. PrepareSearch and DeriveParameters rely on this
    // order when they start at obstacles->size().
    items.assign(obstacles->begin(), obstacles->end());
    placed.clear();
    unplaced.clear();
    // Unplaced parts grouped by type, the groups in type order.
    std::map<int, std::vector<PartInstance*>> groups;
    for (PartInstance* part : parts) {
        if (part->sheetIndex == occupancy->sheetIndex) {
            placed.push_back(part);
            items.push_back(part);
        } else {
            groups[static_cast<int>(part->typeKey >> 16)].push_back(part);
        }
    }
    for (const auto& [type, group] : groups)
        unplaced.insert(unplaced.end(), group.begin(), group.end());
}

void SearchWorker::MeasureLayout() {
    int64_t length = 0;
    for (const PartInstance* item : items) {
        if (!item->IsObstacle())
            length = std::max(length, item->x1);
    }
    currentValue = LayoutValue(items, *occupancy->sheet);
    currentLength = length;
}

void SearchWorker::PrepareSearch() {
    // The index is the copy's position in items, so it must be renewed whenever copies are added
    // or removed. Obstacles are not given one here.
    for (size_t i = obstacles->size(); i < items.size(); ++i)
        items[i]->itemIndex = static_cast<int32_t>(i);
    // Has to run before the lines below, which use moveBase and penaltyBase.
    DeriveParameters();
    movesPerPass = static_cast<uint32_t>(moveBase * 0.3);

    const size_t count = items.size();
    pickRandom.resize(count + 1);
    pickIndex.resize(count + 1);
    // Entry c picks among c choices, 0 to c - 1, and has its own generator. The loop starts at 1
    // because a range for zero choices would end at -1, which the distribution does not allow.
    for (size_t c = 1; c <= count; ++c) {
        pickRandom[c].seed(SlotSeed(kConstructionSeed, threadIndex));
        pickIndex[c] = std::uniform_int_distribution<int>(0, static_cast<int>(c) - 1);
    }
    controller.Resize(count);
    controller.ResetMultipliers(penaltyBase);
}

// Scales the search effort, the window and the penalties to the placed copies: how many there are,
// how large, how well they fill their boxes and in how many orientations they may stand.
void SearchWorker::DeriveParameters() {
    int64_t boxSum = 0;     // S
    int64_t areaSum = 0;    // T
    double richness = 0.0;  // r
    partSizes.clear();
    for (size_t i = obstacles->size(); i < items.size(); ++i) {
        const PartInstance& part = *items[i];
        if (part.IsObstacle())
            continue;
        const int64_t a = static_cast<int64_t>(ReferenceArea(*part.type));
        const int64_t b = (part.x1 - part.x0) * (part.y1 - part.y0);
        boxSum += b;
        areaSum += a;
        partSizes.push_back(double(a + b));
        // Turned orientations count a little more than code 0. A part with four orientations, one
        // of them code 0, adds 1.0 + 3 * 1.3 = 4.9.
        for (int32_t code : part.type->orientations)
            richness += code != 0 ? 1.3 : 1.0;
    }
    const size_t n = partSizes.size();
    const double count = double(std::max<size_t>(n, 1));
    const double fill = boxSum > 0 ? double(areaSum) / double(boxSum) : 1.0;

    // With 20 such parts d is 4.9^0.415, about 1.93. That gives moveBase 38, hence 11 moves per
    // pass, and 1.39 * 40, cut to 55, passes per solve.
    const double d = std::pow(richness / count, 0.415);
    moveBase = static_cast<uint32_t>(d * double(n));
    // More than 100 copies keep four fifths of the moves and 66 to 100 keep 17 twentieths, which
    // curbs the growth of each pass with the number of copies.
    if (n > 100)
        moveBase = moveBase * 4 / 5;
    else if (n > 65)
        moveBase = moveBase * 17 / 20;

    const int f = n < 16    ? 24
                  : n < 25  ? 40
                  : n < 42  ? 48
                  : n < 48  ? 52
                  : n < 80  ? 64
                  : n < 100 ? 76
                  : n < 150 ? 88
                  : n < 200 ? 92
                            : 108;
    passesPerSolve = static_cast<uint32_t>(std::sqrt(d) * f);

    const int64_t both = boxSum + areaSum;
    // The root of the average of mean box area and mean part area, divided by 3.3. For 20 parts
    // with sums of 200000 and 160000 this is sqrt(9000) / 3.3, cut to 28. The max keeps an empty
    // layout from dividing by zero.
    windowRadius = static_cast<int64_t>(std::sqrt(double(both / (2 * std::max<int64_t>(int64_t(n), 1)))) / 3.3);

    // Poorly filled boxes, below 0.58, shift the weight a little further towards the true area.
    // The sums above give a fill of 0.8 and a weighted area of 178000.
    const double weighted =
        fill >= 0.58 ? 0.45 * double(boxSum) + 0.55 * double(areaSum) : 0.4 * double(boxSum) + 0.6 * double(areaSum);
    // A few large parts holding nearly all of the area get a heavier penalty.
    std::sort(partSizes.begin(), partSizes.end(), std::greater<>());
    // With the sizes in descending order, the loop finds how few parts make up 97 percent of the
    // total. For 20 parts the flag is set when the 16th gets there, but not when it takes 18.
    bool fewLarge = false;
    double accumulated = 0.0;
    for (size_t k = 0; k < partSizes.size(); ++k) {
        accumulated += partSizes[k];
        if (accumulated > 0.97 * double(both) && double(k + 1) < 0.85 * double(n)) {
            fewLarge = true;
            break;
        }
    }
    // For the same 20 parts without the flag, 178000 * 1.03 / 20 is 9167, and dividing by 37 and
    // by 0.8^0.25 gives a base of 261. A lower fill raises the base.
    const double l = weighted * (fewLarge ? 1.058 : 1.03) / count;
    penaltyBase = static_cast<int64_t>(l / 37.0 / std::pow(fill, 0.25));
}

// Tries the missing parts one at a time in random order, each at the full sheet length. A part
// that fails goes back on the list and may be drawn again, so the loop ends only when all are in,
// time is up or the run is stopped.
bool SearchWorker::InsertUnplaced(double budget) {
    const Stopwatch watch{std::chrono::steady_clock::now(), budget};
    if (budget < kMinimumBudget)
        return false;
    snapshot.CaptureFrom(parts);
    MeasureLayout();
    std::mt19937_64 choiceRandom{SlotSeed(kConstructionSeed, threadIndex)};
    std::mt19937_64 heightRandom{SlotSeed(kConstructionSeed, threadIndex)};
    std::uniform_int_distribution<int> choice(0, 1000);

    while (!unplaced.empty()) {
        const size_t k = static_cast<size_t>(choice(choiceRandom)) % unplaced.size();
        PartInstance* part = unplaced[k];
        part->sheetIndex = occupancy->sheetIndex;
        const int64_t width = part->x1 - part->x0;
        const int64_t height = part->y1 - part->y0;
        // The part starts at the right end of the strip, 5 percent of its width inside. With the
        // strip ending at 1000, a part 200 wide gets its right edge at 990. It may overlap others
        // there, which the solve has to clear.
        const int64_t right = stripX1 - static_cast<int64_t>(0.05 * double(width));
        // The max keeps the range valid for a part taller than the strip, which then starts at the
        // bottom edge.
        std::uniform_real_distribution<double> bottoms(double(stripY0), double(std::max(stripY0, stripY1 - height)));
        const int64_t bottom = static_cast<int64_t>(bottoms(heightRandom));
        part->TranslateBox(right - part->x1, bottom - part->y0);
        items.push_back(part);
        placed.push_back(part);
        unplaced.erase(unplaced.begin() + static_cast<std::ptrdiff_t>(k));

        // The strip is opened to the whole sheet, and the layout is measured and prepared again
        // because the new part changes the item count and all derived parameters.
        stripX1 = stripX0 + sheetLength;
        MeasureLayout();
        PrepareSearch();
        // The second solve runs only if the first fails, and with whatever time that one left.
        const bool solved =
            SolveAtLength(sheetLength, watch.Remaining()) || SolveAtLength(sheetLength, watch.Remaining());
        if (solved) {
            Offer();
        } else {
            // Undoes the insertion: the part returns to its old place in unplaced, and pop_back
            // takes it off both lists, which holds only while it is still the last entry.
            // PrepareSearch must then run again for the smaller list.
            part->sheetIndex = -1;
            unplaced.insert(unplaced.begin() + static_cast<std::ptrdiff_t>(k), part);
            items.pop_back();
            placed.pop_back();
            ApplyTo(lastFree);
            MeasureLayout();
            stripX1 = stripX0 + currentLength;
            PrepareSearch();
            // Before the next part is drawn, the restored layout is compacted by one step, which
            // may free room. A failed step can leave overlaps behind, so lastFree is applied
            // again.
            if (!ShrinkStep(false, movesPerPass, watch.Remaining()))
                ApplyTo(lastFree);
        }
        // Checked even after the last part went in, so a result of true means there was still time
        // to compact.
        if (Stopped() || !watch.Left())
            return false;
    }
    return true;
}

// Expects an overlap-free layout for which PrepareSearch has run, since it records the current
// positions as lastFree straight away. Returns the final value and length, or zero and
// kUnsetLength when the budget is too small to start.
std::pair<double, int64_t> SearchWorker::Compact(double budget) {
    const Stopwatch watch{std::chrono::steady_clock::now(), budget};
    if (budget < kMinimumBudget)
        return {0.0, kUnsetLength};

    MeasureLayout();
    const uint64_t seed = SlotSeed(kCompactionSeed, threadIndex);
    lineOrientationRandom.seed(seed);
    windowOrientationRandom.seed(seed);
    lineAxisRandom.seed(seed);
    shrinkRandom.seed(seed);
    disruptRandom.seed(seed);
    // Seeding a generator does not clear what a distribution may have kept from earlier draws, so
    // the distributions are reset as well.
    lineOrientationCoin.reset();
    windowOrientationCoin.reset();
    lineAxisCoin.reset();
    shrinkFraction.reset();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->IsObstacle())
            continue;
        if (i < pickRandom.size())
            pickRandom[i].seed(seed);
        items[i]->random.seed(seed);
        items[i]->orientationPick.reset();
    }
    controller.Reseed(seed);
    stripX1 = stripX0 + currentLength;
    {
        std::ostringstream line;
        line << "init-util " << currentValue << " length " << currentLength;
        WriteLine(line.str());
    }
    snapshot.CaptureFrom(parts);
    lastFree.CaptureFrom(parts);
    lastFree.value = currentValue;
    lastFree.length = currentLength;
    lastFree.usedLength = UsedLength(currentLength);
    if (!Stopped()) {
        std::ostringstream line;
        line << "thd " << threadIndex << " init end";
        WriteLine(line.str());
    }

    if (items.size() > kManyItems)
        FinePhase(watch);

    // Shrink while the shrinks succeed; after a failure creep back towards the current length.
    while (!Stopped() && watch.Left()) {
        const double u = shrinkFraction(shrinkRandom);
        // Larger layouts are shrunk in smaller steps. With a drawn fraction of 0.001 and a strip
        // of 10000, 50 items ask for about 110 less and 300 items for about 30.
        const double w = u * (items.size() > 200 ? 3 : items.size() > 60 ? 7 : 11);
        const int64_t t = ShrinkAmount(w);
        if (ShrinkAndSolve(false, currentLength - t, watch.Remaining())) {
            Offer();
            continue;
        }
        bool solved = false;
        while (!Stopped() && watch.Left()) {
            controller.Randomise();
            const int64_t k = static_cast<int64_t>(double(StripLength()) * shrinkFraction(shrinkRandom));
            // Going past currentLength would gain nothing over the layout already held, so the
            // creeping stops there. If no try on the way is solved, this opening stage ends and
            // the finer steps below take over.
            if (currentLength < StripLength() + k)
                break;
            if (SolveAtLength(StripLength() + k, watch.Remaining())) {
                Offer();
                solved = true;
                break;
            }
        }
        if (!solved)
            break;
    }

    // Shrink steps, with fine shrinking after failures.
    // When the fine phases stop gaining, take a better layout of another thread, else disrupt.
    const uint32_t moves = movesPerPass;
    int failures = 0;
    int stalls = 0;
    int exploring = 0;
    bool fineJustRan = false;
    while (!Stopped() && watch.Left()) {
        // Up to 120 items it takes three failed steps in a row to start a fine phase, above that a
        // single one.
        if (failures == 3 || (failures == 1 && items.size() > kManyItems)) {
            const int64_t before = currentLength;
            FinePhase(watch);
            stalls = currentLength < before ? 0 : stalls + 1;
            // After a solved disruption, the next three fine phases neither adopt the best nor
            // disrupt again, as adopting would throw the new layout away at once. Stalls are still
            // counted meanwhile, so a new disruption can follow directly afterwards.
            if (exploring > 0) {
                --exploring;
            } else if (AdoptBest()) {
                stalls = 0;
            } else if (stalls >= kStallsBeforeDisruption && threadIndex > 0) {
                // Thread 0 keeps working on the best; the others leave it to come back elsewhere.
                if (Disrupt(watch))
                    exploring = kExplorationPhases;
                stalls = 0;
            }
            // Raises the moves per pass by half, or by a fifth for many items: 11 becomes 16 or
            // 13. It is computed from the saved count, so repeated phases do not compound it, and
            // it lasts until a ShrinkStep succeeds.
            movesPerPass = items.size() <= kManyItems ? moves * 30 / 20 : moves * 24 / 20;
            fineJustRan = true;
            failures = 0;
        }
        if (ShrinkStep(fineJustRan, moves, watch.Remaining()))
            failures = 0;
        else
            ++failures;
        fineJustRan = false;
    }
    return {currentValue, currentLength};
}

// Tries a shorter strip and, if that fails, works back up towards currentLength with fresh
// multipliers for each try. False means no layout was found within that length or time ran out,
// and the parts may then still overlap.
bool SearchWorker::ShrinkStep(bool fineJustRan, uint32_t moves, double budget) {
    const Stopwatch watch{std::chrono::steady_clock::now(), budget};
    if (budget < kMinimumBudget)
        return false;
    const size_t n = items.size();
    const double u = shrinkFraction(shrinkRandom);
    const int64_t t = ShrinkAmount(u * (n <= 60 ? 10 : n <= 200 ? 8 : 6));
    if (!ShrinkAndSolve(fineJustRan, currentLength - t, watch.Remaining())) {
        const double m = n <= 60 ? 3 : n <= 200 ? 2 : 1;
        int64_t grow = static_cast<int64_t>(shrinkFraction(shrinkRandom) * double(StripLength()) * m);
        for (;;) {
            if (Stopped() || !watch.Left())
                return false;
            controller.Randomise();
            // The growth adds up over the tries, each draw coming on top of the last, so the loop
            // reaches currentLength and ends even if no solve succeeds.
            grow += static_cast<int64_t>(shrinkFraction(shrinkRandom) * double(StripLength()));
            if (currentLength < StripLength() + grow)
                return false;
            if (SolveAtLength(StripLength() + grow, watch.Remaining()))
                break;
        }
    }
    Offer();
    movesPerPass = moves;
    return true;
}

// Turns a fraction of the strip into a length to take off without going below lowerBound. With
// strip and current length 10000, a bound of 9995 and w 0.001, the first amount of 10 is lowered
// until it is 5. If the current length is already under the bound, the amount becomes negative and
// the strip grows.
int64_t SearchWorker::ShrinkAmount(double w) const {
    int64_t t = static_cast<int64_t>(double(StripLength()) * w);
    while (currentLength - t < lowerBound) {
        w -= kShrinkLowering;
        t = static_cast<int64_t>(double(StripLength()) * w);
        // A strip of no length never gets there by lowering w.
        if (w < -1.0) {
            t = currentLength - lowerBound;
            break;
        }
    }
    return t;
}

// Makes three fine tries, each success being applied and offered so that the next starts from it.
// The parts end at lastFree after any success and otherwise exactly where they were on entry,
// whatever the tries did to them.
void SearchWorker::FinePhase(const Stopwatch& watch) {
    snapshot.CaptureFrom(parts);
    bool any = false;
    for (int k = 0; k < 3; ++k) {
        if (FineShrink(watch.Remaining())) {
            any = true;
            ApplyTo(lastFree);
            Offer();
        }
    }
    ApplyTo(any ? lastFree : snapshot);
    snapshot.CaptureFrom(parts);
}

// Takes over the engine's best layout if it beats lastFree and places the same copies. Items,
// matrix rows and parameters were built for this set, so a layout with 21 copies is refused by a
// worker that has 20, even if it is better.
bool SearchWorker::AdoptBest() {
    if (!engine->TakeBestIfBetter(lastFree, exchanged))
        return false;
    size_t placedThere = 0;
    for (const auto& [key, entry] : exchanged.entries)
        placedThere += entry.sheetIndex == occupancy->sheetIndex ? 1 : 0;
    if (placedThere != placed.size())
        return false;
    // Equal counts plus every local copy being found there prove that the two sets are the same.
    for (const PartInstance* part : placed) {
        const auto found = exchanged.entries.find(part->instanceKey);
        if (found == exchanged.entries.end() || found->second.sheetIndex != occupancy->sheetIndex)
            return false;
    }
    // Up to here only exchanged was written, so a refusal leaves the worker's layout as it was.
    std::swap(lastFree, exchanged);
    ApplyTo(lastFree);
    currentValue = lastFree.value;
    currentLength = lastFree.length;
    stripX1 = stripX0 + currentLength;
    snapshot.CaptureFrom(parts);
    std::ostringstream line;
    line << "thd " << threadIndex << " takes the best, length " << currentLength;
    WriteLine(line.str());
    return true;
}

// Exchanges two large copies of different types and solves the result in a slightly longer strip,
// to leave a layout that no longer improves. The result is not offered here, as it is no shorter
// than the layout it started from.
bool SearchWorker::Disrupt(const Stopwatch& watch) {
    if (placed.size() < 2)
        return false;
    ApplyTo(lastFree);
    // The larger of a few draws, so that the exchange moves material.
    std::uniform_int_distribution<size_t> pick(0, placed.size() - 1);
    auto draw = [&] {
        PartInstance* chosen = placed[pick(disruptRandom)];
        for (int k = 1; k < kDisruptionTournament; ++k) {
            PartInstance* other = placed[pick(disruptRandom)];
            if ((other->x1 - other->x0) * (other->y1 - other->y0) >
                (chosen->x1 - chosen->x0) * (chosen->y1 - chosen->y0))
                chosen = other;
        }
        return chosen;
    };
    for (int attempt = 0; attempt < kDisruptionDraws; ++attempt) {
        PartInstance& a = *draw();
        PartInstance& b = *draw();
        // Exchanging equal parts would change little, and this also covers the same copy being
        // drawn twice. Only such draws use up attempts: the first pair of different types is
        // solved and decides the outcome.
        if (a.type == b.type)
            continue;
        // Box centres exchanged, each copy kept in its orientation; the solve brings them into
        // the strip, a little longer than the last overlap-free layout's.
        const int64_t ax = (a.x0 + a.x1) / 2, ay = (a.y0 + a.y1) / 2;
        // Both centres are read before either copy moves, since each shift needs the other's old
        // position.
        const int64_t bx = (b.x0 + b.x1) / 2, by = (b.y0 + b.y1) / 2;
        a.TranslateBox(bx - ax, by - ay);
        b.TranslateBox(ax - bx, ay - by);
        // A solve that fails leaves its overlapping layout, which the next, with twice the room,
        // goes on from.
        const int64_t before = currentLength;
        // With a strip of 10000 and a fraction of 0.001 the room is 30, so the tries run at 30,
        // 60, 120 and 240 above the starting length. Each is counted from that start, not from the
        // try before.
        const double room = double(StripLength()) * kDisruptionRoom * shrinkFraction(shrinkRandom);
        bool solved = false;
        int64_t length = before;
        for (int widening = 0; widening < kDisruptionWidenings && !solved; ++widening) {
            length = before + static_cast<int64_t>(room * double(1 << widening));
            if (length > sheetLength || Stopped() || !watch.Left())
                break;
            solved = SolveAtLength(length, watch.Remaining());
        }
        if (!solved)
            ApplyTo(lastFree);
        snapshot.CaptureFrom(parts);
        std::ostringstream line;
        line << "thd " << threadIndex << " disrupts at length " << before << (solved ? ", solved at " : ": failed");
        if (solved)
            line << length;
        WriteLine(line.str());
        return solved;
    }
    ApplyTo(lastFree);
    return false;
}

void SearchWorker::Offer() {
    engine->UpdateBest(lastFree, false);
}

void SearchWorker::ApplyTo(const Solution& solution) {
    solution.ApplyTo(parts);
}

namespace {

// Called only when NXE_CHECK_INVARIANTS is defined, hence maybe_unused. It ends the process, so a
// checking build cannot search on from a broken layout.
[[maybe_unused]] void FailInvariant(int32_t thread, const std::string& fault) {
    std::cerr << "nxe: layout invariant broken in search thread " << thread << ": " << fault << std::endl;
    std::abort();
}

}  // namespace

// Tests the strip bounds only, because copies may overlap one another while a solve is under way.
void SearchWorker::CheckMovedCopy([[maybe_unused]] const PartInstance& p) const {
#ifdef NXE_CHECK_INVARIANTS
    if (std::string fault = CopyOutsideStrip(p, Box{stripX0, stripX1, stripY0, stripY1}); !fault.empty())
        FailInvariant(threadIndex, fault);
#endif
}

void SearchWorker::CheckFreeLayout([[maybe_unused]] int64_t length) const {
#ifdef NXE_CHECK_INVARIANTS
    std::string fault;
    if (length > sheetLength)
        fault = "strip longer than the sheet";
    else
        fault = LayoutInvariantFault(*generator, items, Box{stripX0, stripX0 + length, stripY0, stripY1});
    if (!fault.empty())
        FailInvariant(threadIndex, fault);
#endif
}

// The rightmost edge of the placed copies, measured from the strip's start and never more than the
// strip. With the start at 10, edges at 400 and 950 and a strip of 1000 it is 940. With nothing
// placed it is the whole strip length.
int64_t SearchWorker::UsedLength(int64_t stripLength) const {
    int64_t edge = std::numeric_limits<int64_t>::min();
    for (const PartInstance* part : parts) {
        if (part->sheetIndex != -1 && !part->IsObstacle())
            edge = std::max(edge, part->x1 - stripX0);
    }
    return edge == std::numeric_limits<int64_t>::min() ? stripLength : std::min(edge, stripLength);
}

// Records the current positions as the latest overlap-free layout. The check comes first, so a
// checking build stops before a faulty layout replaces the good one. The value is copied from
// currentValue, which the caller must have brought up to date.
void SearchWorker::CaptureFree(int64_t length) {
    CheckFreeLayout(length);
    lastFree.CaptureFrom(parts);
    lastFree.value = currentValue;
    lastFree.length = length;
    lastFree.usedLength = UsedLength(length);
    currentLength = length;
}
