/*
 * Runs the constructive phase on small jobs and checks the places left on the instances, the
 * engine's best layout and the progress text. The generator, the elites and the best layout stay
 * in the engine between runs, so a second run over a later range continues from the first. Ranges
 * are half open, from start up to but not including end.
 */
#include "nesting-engine/layout/ConstructivePhase.h"

#include "nesting-engine/layout/Placement.h"
#include "tests/nesting-engine/LayoutTestJob.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

using namespace layouttest;

namespace {

// Ids 0, 3, 6 and 9 come in two copies and the other six rectangles in one, 14 rectangles in all,
// so the phase has both repeated and single parts to order.
std::vector<nx_part*> MixedParts() {
    const double sizes[10][2] = {{400, 300}, {250, 250}, {600, 120}, {180, 90},  {320, 500},
                                 {150, 700}, {90, 90},   {420, 210}, {260, 140}, {700, 330}};
    std::vector<nx_part*> parts;
    for (int id = 0; id < 10; ++id)
        parts.push_back(RectPart(id, id % 3 == 0 ? 2 : 1, sizes[id][0], sizes[id][1], 2));
    parts.push_back(LPart(10, 2));
    return parts;
}

// A budget the phase never uses up: it ends when every order of its beam has been tried, so
// what it placed does not depend on the machine's speed.
constexpr double kWholeBudget = 600.0;

// Keeps a job together with the text printed by its latest run; each call of Run replaces that
// text.
struct PhaseRun {
    Job job;
    std::string printed;

    explicit PhaseRun(std::vector<nx_part*> parts) : job(std::move(parts), 1520, 15000) {}

    void Run(double budget, unsigned start, unsigned end) {
        NestEngine& engine = *job.engine;
        // Only the first run hands the generator over. By the second, job.generator has been moved
        // from, and assigning it again would lose the one in use.
        if (!engine.nfpGenerator)
            engine.nfpGenerator = std::move(job.generator);
        engine.processorCount = 2;
        // Created once, so that a later range still finds what the earlier one left there.
        if (engine.elites.empty())
            engine.CreateElites();
        // Stays 0 throughout, so the phase ends through its budget or by running out of orders,
        // not by a stop request.
        std::atomic<uint8_t> stop{0};
        testing::internal::CaptureStdout();
        RunConstructive(engine, budget, start, end, stop);
        printed = testing::internal::GetCapturedStdout();
    }

    // A sheetIndex of -1 marks an instance without a place.
    int PlacedCount() const {
        int placed = 0;
        for (const PartInstance* instance : job.engine->instances)
            placed += instance->sheetIndex != -1;
        return placed;
    }
};

}  // namespace

TEST(RunConstructive, LaysOutEveryInstanceSoundlyAndOffersIt) {
    PhaseRun run(MixedParts());
    ASSERT_NE(run.job.engine, nullptr);
    NestEngine& engine = *run.job.engine;
    const unsigned n = static_cast<unsigned>(engine.instances.size());
    run.Run(kWholeBudget, 0, n);
    EXPECT_EQ(run.printed, "depth 16\nNo.0 1 2 3 4 5 6 7 \n");
    EXPECT_EQ(run.PlacedCount(), static_cast<int>(n));
    LayoutBuilder frame(*engine.nfpGenerator, *engine.occupancy, engine.instances, 0, static_cast<int32_t>(n));
    ExpectSoundLayout(engine.instances, frame);

    // The engine's best is the layout left on its instances.
    Solution left;
    left.CaptureFrom(engine.instances);
    EXPECT_GT(engine.bestValue, 0.0);
    for (const auto& [key, entry] : engine.bestLayout.entries) {
        // Checked before the lookups below, because operator[] would add a default entry for a
        // missing key and compare against that.
        ASSERT_EQ(left.entries.count(key), 1u);
        EXPECT_EQ(left.entries[key].x, entry.x);
        EXPECT_EQ(left.entries[key].y, entry.y);
        EXPECT_EQ(left.entries[key].orientation, entry.orientation);
    }
}

TEST(RunConstructive, OneTypeNeedsNoDeepening) {
    PhaseRun run({RectPart(4, 5, 300, 200, 2)});
    ASSERT_NE(run.job.engine, nullptr);
    run.Run(kWholeBudget, 0, 5);
    // Copies of one type are interchangeable, so no other order is worth trying and the line of
    // numbered passes does not appear.
    EXPECT_EQ(run.printed, "depth 5\n");
    EXPECT_EQ(run.PlacedCount(), 5);
}

TEST(RunConstructive, TooSmallABudgetRunsNoTrial) {
    PhaseRun run(MixedParts());
    ASSERT_NE(run.job.engine, nullptr);
    run.Run(0.4, 0, static_cast<unsigned>(run.job.engine->instances.size()));
    // With no trial run, the instances stay unplaced and the best value keeps its starting 0.
    EXPECT_EQ(run.PlacedCount(), 0);
    EXPECT_EQ(run.job.engine->bestValue, 0.0);
}

// A second range is laid out around the first one's best layout, which stays where it was.
TEST(RunConstructive, LaterRangeKeepsTheEarlierPlaces) {
    PhaseRun run(MixedParts());
    ASSERT_NE(run.job.engine, nullptr);
    NestEngine& engine = *run.job.engine;
    const unsigned n = static_cast<unsigned>(engine.instances.size());
    run.Run(kWholeBudget, 0, 4);
    EXPECT_EQ(run.PlacedCount(), 4);
    // Copied by value, since the second run works on the same instances.
    std::vector<std::pair<int32_t, int32_t>> before;
    for (unsigned i = 0; i < 4; ++i)
        before.emplace_back(engine.instances[i]->x, engine.instances[i]->y);

    run.Run(kWholeBudget, 4, n);
    EXPECT_EQ(run.PlacedCount(), static_cast<int>(n));
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(engine.instances[i]->x, before[i].first) << i;
        EXPECT_EQ(engine.instances[i]->y, before[i].second) << i;
    }
    LayoutBuilder frame(*engine.nfpGenerator, *engine.occupancy, engine.instances, 0, static_cast<int32_t>(n));
    ExpectSoundLayout(engine.instances, frame);
}
