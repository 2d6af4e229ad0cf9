// The search worker on small hand-placed layouts: the line moves' choice of offset, the strip
// fitting, the overlap bookkeeping and the solves, checked against the parts' boxes.
#include "nesting-engine/search/SearchWorker.h"

#include "nesting-engine/log/EngineLog.h"
#include "nesting-engine/search/LayoutInvariant.h"
#include "tests/nesting-engine/SearchTestJob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace searchtest;

namespace {
// The budget of a solve that must succeed: a safety cap, far above what the solve takes.
constexpr double kSolveCap = 120.0;
}  // namespace

TEST(SearchWorkerFitStrip, FailsAtTheLowerBoundAndForAPartThatFitsNoOrientation) {
    // 100 x 300 mm parts on a sheet 200 mm across: upright they are too high.
    struct Case {
        const char* name;
        int rotation;
        bool fromBound;  // length counted from the lower bound
        int64_t length;  // units
        bool fits;
    };
    const Case cases[] = {
        {"turned, at the bound", 2, true, 0, false},
        {"turned, below the bound", 2, true, -1, false},
        {"turned, just above the bound", 2, true, 1, true},
        {"turned, long strip", 2, false, 1000 * kUnit, true},
        {"upright only, long strip", 0, false, 1000 * kUnit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchJob job({RectPart(1, 1, 100, 300, c.rotation)}, 200, 2000);
        ASSERT_TRUE(job.engine);
        auto worker = job.Worker();
        PartInstance& part = *worker->parts[0];
        PlaceAt(*worker, part, 500 * kUnit, 0);
        worker->CollectItems();
        worker->PrepareSearch();
        if (c.rotation == 2)
            EXPECT_EQ(worker->lowerBound, 302 * kUnit);  // turned: 302 mm along the strip
        else
            EXPECT_EQ(worker->lowerBound, 0);  // no orientation counts
        const int64_t length = c.fromBound ? worker->lowerBound + c.length : c.length;
        const int64_t stripLength = worker->StripLength();
        EXPECT_EQ(worker->FitStrip(length), c.fits);
        if (c.fits) {
            EXPECT_EQ(worker->StripLength(), length);
            // Turned to lie along the strip and pushed inside it.
            EXPECT_EQ(part.x1 - part.x0, 302 * kUnit);
            EXPECT_GE(part.x0, 0);
            EXPECT_LE(part.x1, length);
            EXPECT_GE(part.y0, 0);
            EXPECT_LE(part.y1, worker->stripY1);
        } else if (length <= worker->lowerBound) {
            EXPECT_EQ(worker->StripLength(), stripLength) << "the strip stays as it was";
        }
    }
}

TEST(SearchWorkerLineMove, JumpsToTheStripStartWhenNothingIsOpenThere) {
    SearchJob job({RectPart(1, 2, 100, 50)}, 200, 2000);
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    PartInstance& a = *worker->parts[0];
    PartInstance& b = *worker->parts[1];
    PlaceAt(*worker, a, 300 * kUnit, 0);
    PlaceAt(*worker, b, 350 * kUnit, 0);
    Ready(*worker, 1000 * kUnit);
    ASSERT_GT(worker->totalOverlap, 0);

    EXPECT_TRUE(worker->LineMoveX(b.itemIndex));
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(worker->totalOverlap, 0);
    EXPECT_EQ(worker->controller.Total(static_cast<size_t>(a.itemIndex)), 0);
    EXPECT_EQ(worker->controller.Overlap(0, 1), 0);
}

TEST(SearchWorkerLineMove, TakesTheFirstFreeOffsetInSweepOrder) {
    // a holds the strip's start; b overlaps it; c lies further on. The first free place is
    // against a's right side, not the far larger room past c.
    SearchJob job({RectPart(1, 3, 100, 50)}, 200, 2000);
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    PartInstance& a = *worker->parts[0];
    PartInstance& b = *worker->parts[1];
    PartInstance& c = *worker->parts[2];
    PlaceAt(*worker, a, 0, 0);
    PlaceAt(*worker, b, 50 * kUnit, 0);
    PlaceAt(*worker, c, 500 * kUnit, 0);
    Ready(*worker, 1000 * kUnit);

    EXPECT_TRUE(worker->LineMoveX(b.itemIndex));
    EXPECT_EQ(b.x0, a.x1);
    EXPECT_EQ(worker->totalOverlap, 0);
}

TEST(SearchWorkerLineMove, OnEqualCostOnlyASmallerOffsetWins) {
    // Three parts in a strip one gap short of three widths: b overlaps a, c or both, and at
    // either end of the overlap-with-one positions the cost is the same.
    struct Case {
        const char* name;
        int64_t bLeftShift;  // b's left edge from a's right edge, in units of d
        bool moves;
    };
    const Case cases[] = {
        {"halfway: the lower offset of two equal ones", -1, true},   // b overlaps each by d/2
        {"touching c: the equal cost lies only higher", -2, false},  // b overlaps a by d
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchJob job({RectPart(1, 3, 100, 50)}, 200, 2000);
        ASSERT_TRUE(job.engine);
        auto worker = job.Worker();
        PartInstance& a = *worker->parts[0];
        PartInstance& b = *worker->parts[1];
        PartInstance& far = *worker->parts[2];
        const int64_t w = a.x1 - a.x0;
        const int64_t d = 20 * kUnit;
        const int64_t length = 3 * w - d;
        PlaceAt(*worker, a, 0, 0);
        PlaceAt(*worker, far, length - w, 0);
        PlaceAt(*worker, b, w + c.bLeftShift * d / 2, 0);
        Ready(*worker, length);
        const int64_t before = worker->controller.Total(static_cast<size_t>(b.itemIndex));
        const int64_t startX = b.x0;

        EXPECT_EQ(worker->LineMoveX(b.itemIndex), c.moves);
        if (c.moves) {
            EXPECT_EQ(b.x1, far.x0) << "moved left, up to c";
            EXPECT_LT(b.x0, startX);
        } else {
            EXPECT_EQ(b.x0, startX);
        }
        EXPECT_EQ(worker->controller.Total(static_cast<size_t>(b.itemIndex)), before);
    }
}

TEST(SearchWorkerOverlaps, ObstaclePairsAreNotMeasuredAndObstaclesAreNotPicked) {
    // Two defects that overlap each other, and a part lying on both.
    SearchJob job({RectPart(1, 1, 100, 50)}, 300, 2000, {Square(100, 100, 60), Square(130, 130, 60)});
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    ASSERT_EQ(worker->obstacles->size(), 2u);
    const PartInstance& first = *(*worker->obstacles)[0];
    const PartInstance& second = *(*worker->obstacles)[1];
    ASSERT_TRUE(BoxesOverlap(first, second));
    PartInstance& part = *worker->parts[0];
    PlaceAt(*worker, part, 110 * kUnit, 120 * kUnit);
    Ready(*worker, 1000 * kUnit);

    EXPECT_EQ(worker->controller.Overlap(0, 1), 0);
    EXPECT_GT(worker->controller.Overlap(0, 2), 0);
    EXPECT_GT(worker->controller.Overlap(1, 2), 0);
    EXPECT_GT(worker->controller.Total(0), 0);
    EXPECT_EQ(worker->totalOverlap, worker->controller.Penalised(0, 2) + worker->controller.Penalised(1, 2));
    for (int k = 0; k < 50; ++k)
        ASSERT_EQ(worker->PickOverlappingItem(), part.itemIndex);
}

TEST(SearchWorkerOverlaps, APassRaisesTheLargestOverlapsPenaltyByTheWeight) {
    SearchJob job({RectPart(1, 3, 100, 50)}, 200, 2000);
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    PlaceAt(*worker, *worker->parts[0], 0, 0);
    PlaceAt(*worker, *worker->parts[1], 40 * kUnit, 0);   // deep into the first
    PlaceAt(*worker, *worker->parts[2], 130 * kUnit, 0);  // just into the second
    Ready(*worker, 1000 * kUnit);
    PenaltyController& controller = worker->controller;
    ASSERT_GT(controller.Weight(), 0);
    ASSERT_GT(controller.Overlap(0, 1), controller.Overlap(1, 2));
    ASSERT_EQ(controller.Overlap(0, 2), 0);

    worker->UpdatePenalties();
    EXPECT_EQ(controller.Penalty(0, 1), controller.Weight());
    EXPECT_EQ(controller.Penalty(1, 0), controller.Weight());
    EXPECT_GT(controller.Penalty(1, 2), 0);
    EXPECT_LT(controller.Penalty(1, 2), controller.Weight());
    EXPECT_EQ(controller.Penalty(0, 2), 0);

    // The next measuring counts the penalties into the penalised overlaps.
    worker->ComputeOverlaps();
    EXPECT_EQ(controller.Penalised(0, 1), controller.Overlap(0, 1) + controller.Weight());
    EXPECT_EQ(worker->totalOverlap, controller.Penalised(0, 1) + controller.Penalised(1, 2));
}

TEST(SearchWorkerSolve, SolveAtLengthSeparatesAPileOfParts) {
    // Eight turnable parts piled at one spot of a strip with room for all of them.
    SearchJob job({RectPart(1, 4, 120, 80, 2), RectPart(2, 4, 90, 60, 2)}, 300, 3000);
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    for (PartInstance* part : worker->parts)
        PlaceAt(*worker, *part, 200 * kUnit, 100 * kUnit);
    worker->CollectItems();
    worker->PrepareSearch();
    ASSERT_GT(worker->movesPerPass, 0u);
    const int64_t length = 600 * kUnit;
    const uint32_t runsBefore = worker->runCount;

    ASSERT_TRUE(worker->SolveAtLength(length, kSolveCap));
    EXPECT_EQ(worker->runCount, runsBefore + 1);
    EXPECT_EQ(worker->totalOverlap, 0);
    EXPECT_EQ(worker->currentLength, length);
    EXPECT_EQ(worker->lastFree.length, length);
    ExpectBoxesApartInStrip(*worker);
    // The overlap-free layout is what the worker keeps: applied again, it is the same.
    std::vector<std::pair<int32_t, int32_t>> positions;
    for (const PartInstance* part : worker->parts)
        positions.emplace_back(part->x, part->y);
    for (PartInstance* part : worker->parts)
        part->MoveTo(part->Orientation(), 0, 0);
    worker->lastFree.ApplyTo(worker->parts);
    for (size_t i = 0; i < worker->parts.size(); ++i)
        EXPECT_EQ(std::make_pair(worker->parts[i]->x, worker->parts[i]->y), positions[i]) << i;
}

TEST(SearchWorkerSolve, ShrinkAndFineShrinkCloseUpARow) {
    // Six squares in one row (the sheet has no room for a second) with 3 mm between them: the
    // strip can come down to the six boxes side by side and no further.
    SearchJob job({RectPart(1, 6, 100, 100, 2)}, 150, 3000);
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    for (size_t i = 0; i < worker->parts.size(); ++i)
        PlaceAt(*worker, *worker->parts[i], static_cast<int64_t>(i) * 105 * kUnit, 0);
    worker->CollectItems();
    worker->PrepareSearch();
    worker->MeasureLayout();
    const int64_t start = worker->currentLength;
    ASSERT_EQ(start, (5 * 105 + 102) * kUnit);
    ASSERT_TRUE(worker->FitStrip(start));
    worker->lastFree.CaptureFrom(worker->parts);
    worker->lastFree.length = start;

    const int64_t target = start - 10 * kUnit;
    ASSERT_TRUE(worker->ShrinkAndSolve(false, target, kSolveCap));
    EXPECT_EQ(worker->currentLength, target);
    ExpectBoxesApartInStrip(*worker);

    ASSERT_TRUE(worker->FineShrink(kSolveCap));
    EXPECT_LT(worker->currentLength, target);
    EXPECT_GE(worker->currentLength, 6 * 102 * kUnit);
    EXPECT_EQ(worker->lastFree.length, worker->currentLength);
    worker->lastFree.ApplyTo(worker->parts);
    ASSERT_TRUE(worker->FitStrip(worker->currentLength));
    ExpectBoxesApartInStrip(*worker);
}

TEST(SearchWorkerSolve, NothingRunsOnLessThanATenthOfASecond) {
    SearchJob job({RectPart(1, 3, 100, 50)}, 200, 2000);
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    for (PartInstance* part : worker->parts)
        PlaceAt(*worker, *part, 0, 0);
    worker->CollectItems();
    worker->PrepareSearch();
    EXPECT_FALSE(worker->SolveAtLength(1000 * kUnit, 0.09));
    EXPECT_FALSE(worker->ShrinkAndSolve(false, 1000 * kUnit, 0.09));
    EXPECT_FALSE(worker->FineShrink(0.09));
    EXPECT_FALSE(worker->ShrinkStep(false, worker->movesPerPass, 0.09));
    EXPECT_EQ(worker->Compact(0.09), std::make_pair(0.0, kUnsetLength));
    EXPECT_EQ(worker->runCount, 0u);
}

class SearchWorkerRun : public testing::Test {
protected:
    // Runs a worker and returns what it wrote, its destruction line included.
    std::string RunWorker(SearchJob& job, double budget, uint32_t* runs = nullptr) {
        testing::internal::CaptureStdout();
        {
            auto worker = job.Worker();
            worker->Run(budget);
            if (runs)
                *runs = worker->runCount;
        }
        return testing::internal::GetCapturedStdout();
    }

    // Runs a worker with a budget no machine uses up on a thread of its own until done holds
    // for its lines and the engine's best layout (the event waited for, with a safety cap),
    // then stops it; returns what it wrote, its destruction line included.
    std::string RunWorkerUntil(SearchJob& job, const std::function<bool(const std::string&, const Solution&)>& done) {
        struct Lines {
            std::mutex mutex;  // guards text: the worker writes, the test reads
            std::string text;
            static void Take(void* context, const char* line) {
                auto* lines = static_cast<Lines*>(context);
                std::lock_guard<std::mutex> lock(lines->mutex);
                lines->text += std::string(line) + "\n";
            }
            std::string Text() {
                std::lock_guard<std::mutex> lock(mutex);
                return text;
            }
        } lines;
        SetEngineLineSink(&Lines::Take, &lines);
        {
            auto worker = job.Worker();
            std::thread thread([&worker] { worker->Run(600.0); });
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            for (;;) {
                bool reached = false;
                {
                    std::lock_guard<std::mutex> lock(job.engine->mutex);
                    reached = done(lines.Text(), job.engine->bestLayout);
                }
                if (reached || std::chrono::steady_clock::now() >= until)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            job.stop.store(1);
            thread.join();
        }
        SetEngineLineSink(nullptr, nullptr);
        return lines.Text();
    }

    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(SearchWorkerRun, WithoutAnEliteLayoutItEndsAtOnce) {
    SearchJob job({RectPart(1, 3, 100, 50)}, 200, 2000);
    ASSERT_TRUE(job.engine);
    uint32_t runs = 1;
    const std::string printed = RunWorker(job, 30.0, &runs);
    EXPECT_TRUE(Has(printed, "Tid 0 F: 0\n")) << printed;
    EXPECT_FALSE(Has(printed, "init-util")) << printed;
    EXPECT_TRUE(Has(printed, " thread 0 Total runs 0\n")) << printed;
    EXPECT_EQ(runs, 0u);
    EXPECT_EQ(job.engine->bestLayout.value, 0.0);
}

TEST_F(SearchWorkerRun, NothingPlacedAndNoObstaclesLeaveNothingToDo) {
    SearchJob job({RectPart(1, 3, 100, 50)}, 200, 2000);
    ASSERT_TRUE(job.engine);
    Solution empty;
    InitSolution(empty, job.engine->instances);
    empty.value = 0.5;  // a layout to start from, though it places nothing
    empty.length = 1000 * kUnit;
    job.engine->UpdateBest(empty, true);
    uint32_t runs = 1;
    const std::string printed = RunWorker(job, 30.0, &runs);
    EXPECT_TRUE(Has(printed, "Tid 0 F: 0.5\n")) << printed;
    EXPECT_FALSE(Has(printed, "begin compact")) << printed;
    EXPECT_FALSE(Has(printed, "init-util")) << printed;
    EXPECT_EQ(runs, 0u);
}

TEST_F(SearchWorkerRun, AFullLayoutGoesStraightToCompaction) {
    SearchJob job({RectPart(1, 4, 100, 80, 2)}, 200, 3000);
    ASSERT_TRUE(job.engine);
    {
        auto setter = job.Worker();
        for (size_t i = 0; i < setter->parts.size(); ++i)
            PlaceAt(*setter, *setter->parts[i], static_cast<int64_t>(i) * 200 * kUnit, 0);
        job.engine->UpdateBest(LayoutOf(job, *setter), true);
    }
    const int64_t constructive = job.engine->bestLayout.length;

    const std::string printed =
        RunWorkerUntil(job, [&](const std::string&, const Solution& best) { return best.length < constructive; });
    EXPECT_TRUE(Has(printed, "Tid 0 F: 0.0")) << printed;
    EXPECT_FALSE(Has(printed, "begin compact")) << printed;
    EXPECT_TRUE(Has(printed, "init-util ")) << printed;
    EXPECT_TRUE(Has(printed, "thd 0 init end\n")) << printed;
    EXPECT_LT(job.engine->bestLayout.length, constructive);
}

TEST_F(SearchWorkerRun, UnplacedPartsAreInsertedBeforeCompaction) {
    SearchJob job({RectPart(1, 4, 100, 80, 2)}, 200, 3000);
    ASSERT_TRUE(job.engine);
    {
        auto setter = job.Worker();
        for (size_t i = 0; i < 3; ++i)
            PlaceAt(*setter, *setter->parts[i], static_cast<int64_t>(i) * 110 * kUnit, 0);
        job.engine->UpdateBest(LayoutOf(job, *setter), true);
    }

    const std::string printed =
        RunWorkerUntil(job, [](const std::string& text, const Solution&) { return Has(text, "begin compact\n"); });
    EXPECT_TRUE(Has(printed, "begin compact\n")) << printed;
    EXPECT_TRUE(Has(printed, "init-util ")) << printed;
    // The engine now holds a layout with every part placed, and it is overlap-free.
    const Solution& best = job.engine->bestLayout;
    EXPECT_GT(best.value, job.engine->elites.back()->value);
    auto checker = job.Worker();
    best.ApplyTo(checker->parts);
    for (const PartInstance* part : checker->parts)
        EXPECT_EQ(part->sheetIndex, checker->occupancy->sheetIndex);
    checker->CollectItems();
    EXPECT_EQ(checker->placed.size(), 4u);
    for (size_t i = 0; i < checker->placed.size(); ++i) {
        EXPECT_GE(checker->placed[i]->x0, 0);
        EXPECT_GE(checker->placed[i]->y0, 0);
        EXPECT_LE(checker->placed[i]->y1, checker->stripY1);
        for (size_t j = i + 1; j < checker->placed.size(); ++j)
            EXPECT_FALSE(BoxesOverlap(*checker->placed[i], *checker->placed[j])) << i << " and " << j;
    }
    testing::internal::CaptureStdout();
    checker.reset();
    testing::internal::GetCapturedStdout();
}

TEST_F(SearchWorkerRun, AStopDuringInsertionEndsWithoutCompacting) {
    SearchJob job({RectPart(1, 4, 100, 80, 2)}, 200, 3000);
    ASSERT_TRUE(job.engine);
    {
        auto setter = job.Worker();
        PlaceAt(*setter, *setter->parts[0], 0, 0);
        job.engine->UpdateBest(LayoutOf(job, *setter), true);
    }
    job.stop.store(1);
    const std::string printed = RunWorker(job, 30.0);
    EXPECT_TRUE(Has(printed, "Tid 0 F: 0.0")) << printed;
    EXPECT_FALSE(Has(printed, "begin compact")) << printed;
    EXPECT_FALSE(Has(printed, "init-util")) << printed;
}

TEST(SearchWorkerParameters, DerivedFromTheCountAndTheOrientations) {
    // An L keeps all four quarter turns (a square or a rectangle would drop the repeats).
    auto lPart = [](int count) {
        auto* part = RectPart(1, count, 0, 0, 2);
        part->outline->points = {{0, 0}, {300, 0}, {300, 80}, {80, 80}, {80, 200}, {0, 200}};
        return part;
    };
    struct Case {
        const char* name;
        int count;
        bool turnableL;  // else fixed 100 mm squares
        uint32_t moveBase;
        uint32_t passes;
        uint32_t movesPerPass;
    };
    const Case cases[] = {
        {"4 fixed", 4, false, 4, 24, 1},
        {"4 turnable", 4, true, 7, 33, 2},  // d = 4.9^0.415 = 1.934
        {"70 fixed: base cut to 17/20", 70, false, 59, 64, 17},
        {"101 fixed: base cut to 4/5", 101, false, 80, 88, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchJob job({c.turnableL ? lPart(c.count) : RectPart(1, c.count, 100, 100)}, 1500, 20000);
        ASSERT_TRUE(job.engine);
        auto worker = job.Worker();
        for (size_t i = 0; i < worker->parts.size(); ++i)
            PlaceAt(*worker, *worker->parts[i], static_cast<int64_t>(i % 40) * 310 * kUnit,
                    static_cast<int64_t>(i / 40) * 210 * kUnit);
        worker->CollectItems();
        worker->PrepareSearch();
        EXPECT_EQ(worker->moveBase, c.moveBase);
        EXPECT_EQ(worker->passesPerSolve, c.passes);
        EXPECT_EQ(worker->movesPerPass, c.movesPerPass);
        // Squares fill their boxes: the window is a 102 mm box side over 3.3.
        if (!c.turnableL) {
            EXPECT_NEAR(double(worker->windowRadius), 102000 / 3.3, 2.0);
        }
        EXPECT_GT(worker->penaltyBase, 0);
        EXPECT_EQ(worker->controller.Count(), worker->items.size());
        EXPECT_EQ(worker->controller.Weight(), static_cast<int64_t>(double(worker->penaltyBase) * 0.8));
    }
}

TEST(SearchWorkerParameters, AShrinkNeverAimsBelowTheLowerBound) {
    SearchJob job({RectPart(1, 1, 100, 300, 2)}, 200, 2000);
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    ASSERT_EQ(worker->lowerBound, 302 * kUnit);
    worker->stripX1 = 1000 * kUnit;
    struct Case {
        int64_t aboveBound;  // current length - lower bound
        double w;
        int64_t lowest;  // smallest acceptable shrink
        int64_t highest;
    };
    const Case cases[] = {
        {600 * kUnit, 0.01, 10 * kUnit, 10 * kUnit},  // room enough: the strip times w
        {100, 0.001, 50, 100},                        // w lowered until the target fits
        {0, 0.001, -50, 0},                           // at the bound w goes to 0 or below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aboveBound);
        worker->currentLength = worker->lowerBound + c.aboveBound;
        const int64_t t = worker->ShrinkAmount(c.w);
        EXPECT_GE(t, c.lowest);
        EXPECT_LE(t, c.highest);
        EXPECT_GE(worker->currentLength - t, worker->lowerBound);
    }
}

// Workers that start from one layout search apart: each thread's seeds follow from its slot,
// so thread 1 ends elsewhere than thread 0, while a second thread 0 repeats the first exactly.
TEST(SearchWorkerSolve, ThreadsStartingAlikeSearchApart) {
    SearchJob job({RectPart(1, 4, 100, 60, 2), RectPart(2, 4, 70, 50, 2), RectPart(3, 3, 45, 45, 2)}, 200, 3000);
    ASSERT_TRUE(job.engine);
    auto solve = [&](int threadIndex) {
        auto worker = job.Worker(threadIndex);
        for (size_t i = 0; i < worker->parts.size(); ++i)
            PlaceAt(*worker, *worker->parts[i], static_cast<int64_t>(i % 4) * 30 * kUnit,
                    static_cast<int64_t>(i / 4) * 40 * kUnit);
        worker->CollectItems();
        worker->PrepareSearch();
        worker->MeasureLayout();
        EXPECT_TRUE(worker->SolveAtLength(420 * kUnit, kSolveCap)) << threadIndex;
        std::vector<std::pair<int64_t, int64_t>> positions;
        for (const PartInstance* part : worker->parts)
            positions.emplace_back(part->x, part->y);
        return positions;
    };
    const auto first = solve(0);
    EXPECT_EQ(solve(0), first);
    EXPECT_NE(solve(1), first);
}

namespace {

// A worker over the job with its copies in a row along the strip, spaced by step mm, measured
// and readied, its last overlap-free layout captured there.
std::unique_ptr<SearchWorkerInternals> RowWorker(SearchJob& job, int threadIndex, int64_t step) {
    auto worker = job.Worker(threadIndex);
    for (size_t i = 0; i < worker->parts.size(); ++i)
        PlaceAt(*worker, *worker->parts[i], static_cast<int64_t>(i) * step * kUnit, 0);
    worker->CollectItems();
    worker->PrepareSearch();
    worker->MeasureLayout();
    worker->lastFree.CaptureFrom(worker->parts);
    worker->lastFree.value = worker->currentValue;
    worker->lastFree.length = worker->currentLength;
    return worker;
}

}  // namespace

// Exchange between threads: a worker takes the engine's best layout when it is shorter than its
// own, with its copies where the best has them, and not when its own is as good.
TEST(SearchWorkerExchange, TakesTheBestOfAnotherThreadOnlyWhenBetter) {
    SearchJob job({RectPart(1, 3, 100, 60), RectPart(2, 2, 70, 50)}, 200, 3000);
    ASSERT_TRUE(job.engine);
    auto shorter = RowWorker(job, 0, 110);
    auto longer = RowWorker(job, 1, 150);
    ASSERT_LT(shorter->currentLength, longer->currentLength);
    job.engine->UpdateBest(shorter->lastFree, false);

    ASSERT_TRUE(longer->AdoptBest());
    EXPECT_EQ(longer->currentLength, shorter->currentLength);
    EXPECT_EQ(longer->lastFree.length, shorter->currentLength);
    EXPECT_EQ(longer->stripX1 - longer->stripX0, shorter->currentLength);
    for (size_t i = 0; i < longer->parts.size(); ++i)
        EXPECT_EQ(longer->parts[i]->x0, shorter->parts[i]->x0) << i;
    EXPECT_FALSE(longer->AdoptBest());
    EXPECT_FALSE(shorter->AdoptBest());
}

// A disruption exchanges two copies of different types in the last overlap-free layout and
// solves that again a little longer: the new layout holds the invariant and differs.
TEST(SearchWorkerExchange, ADisruptionGivesAnotherOverlapFreeLayout) {
    SearchJob job({RectPart(1, 3, 100, 60, 2), RectPart(2, 3, 60, 40, 2)}, 200, 3000);
    ASSERT_TRUE(job.engine);
    auto worker = RowWorker(job, 1, 104);
    const int64_t before = worker->currentLength;
    std::vector<int64_t> lefts;
    for (const PartInstance* part : worker->parts)
        lefts.push_back(part->x0);

    ASSERT_TRUE(worker->Disrupt(kSolveCap));
    EXPECT_GE(worker->currentLength, before);
    EXPECT_EQ(worker->lastFree.length, worker->currentLength);
    EXPECT_EQ(LayoutInvariantFault(*job.engine->nfpGenerator, worker->items,
                                   Box{worker->stripX0, worker->currentLength, worker->stripY0, worker->stripY1}),
              "");
    size_t moved = 0;
    for (size_t i = 0; i < worker->parts.size(); ++i)
        moved += worker->parts[i]->x0 != lefts[i] ? 1 : 0;
    EXPECT_GE(moved, 2u);
}
