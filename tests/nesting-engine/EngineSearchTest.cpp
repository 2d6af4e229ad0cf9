// Runs with the improvement search through the exported header and libnxe.so: the search
// never loses to the constructive layout, keeps clear of the sheet's bars and defects (checked
// with Clipper on its own) and ends on a stop.
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

using namespace nxetest;

namespace {

constexpr double kGap = 2.0;
constexpr double kWidth = 420.0;
constexpr double kLength = 9000.0;
constexpr double kBarInterval = 3000.0;  // four 20 mm bars, the first 3000 mm into the inner region
constexpr double kBarWidth = 20.0;
// Margins 0: the inner region reaches half the gap past every sheet edge.
const Ring kDefect = {{600, 150}, {700, 150}, {700, 260}, {600, 260}};

struct SearchJob : TestJob {
    SearchJob() {
        sheet.set_size(kWidth, kLength);
        sheet.bar_interval = kBarInterval;
        sheet.add_defect(new nx_contour{kDefect});
        const double sizes[9][2] = {{400, 300}, {250, 250}, {600, 120}, {180, 90}, {320, 400},
                                    {150, 390}, {90, 90},   {420, 210}, {260, 140}};
        for (int id = 0; id < 9; ++id) {
            const double w = sizes[id][0], h = sizes[id][1];
            Add(id, id % 3 == 0 ? 3 : 2, {{{0, 0}, {w, 0}, {w, h}, {0, h}}});
        }
        Add(9, 3,
            {{{0, 0}, {300, 0}, {300, 80}, {80, 80}, {80, 200}, {0, 200}},
             {{120, 20}, {180, 20}, {180, 60}, {120, 60}}});
    }
};

// The sheet's fixed obstacles in sheet coordinates: the bars across the inner region and the defect.
std::vector<ClipperLib::Paths> Obstacles() {
    std::vector<ClipperLib::Paths> obstacles;
    const double innerLeft = -kGap / 2, innerBottom = -kGap / 2, innerTop = kWidth + kGap / 2;
    double start = innerLeft + kBarInterval;
    for (int k = 0; k < 4; ++k) {
        const double end = start + kBarWidth;
        obstacles.push_back({ToPath({{start, innerBottom}, {end, innerBottom}, {end, innerTop}, {start, innerTop}})});
        start += kBarInterval + kBarWidth;
    }
    obstacles.push_back({ToPath(kDefect)});
    return obstacles;
}

struct Outcome {
    double value = 0.0;
    double length = 0.0;
    std::vector<nx_placement> placements;
    std::string printed;
};

class EngineSearch : public testing::Test {
protected:
    void SetUp() override { UsePrivateRuntimeFolder(); }
    void TearDown() override {
        nx_stop();
        WaitClosed();
        nx_free();
    }

    // A run with every type in the first group, so that searchTime bounds the search. With no
    // search time the run ends by itself once its constructive phase has tried every order
    // (its budget is never what ends it); with search time it is stopped as soon as the search
    // has begun from that layout.
    static Outcome RunJob(SearchJob& job, bool search) {
        Outcome outcome;
        EngineLines lines;
        const int init = nx_init(&job.sheet, static_cast<int>(job.parts.size()), &job.parts, kGap);
        const bool started = init == NX_INIT_OK && nx_run(search ? 600.0 : 0.0, 600.0, 4);
        if (search && started) {
            EXPECT_TRUE(lines.WaitFor("thd 0 init end")) << lines.Text();
        }
        if (search)
            nx_stop();
        const bool closed = started && WaitClosed();
        outcome.placements.resize(static_cast<size_t>(job.CopyCount()));
        nx_result result{0, 0, outcome.placements.data(), 0.0, 10000000.0, job.CopyCount()};
        const bool queried = closed && nx_query(&result, false);
        outcome.printed = lines.Text();
        EXPECT_EQ(init, NX_INIT_OK);
        EXPECT_TRUE(started);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(queried) << outcome.printed;
        EXPECT_EQ(nx_error(), NX_ERROR_NONE) << outcome.printed;
        nx_free();
        outcome.value = result.value;
        outcome.length = result.length;
        return outcome;
    }
};

}  // namespace

TEST_F(EngineSearch, NeverWorseThanTheConstructiveLayoutAndClearOfBarsAndDefects) {
    SearchJob constructiveJob;
    const Outcome constructive = RunJob(constructiveJob, false);
    // The same constructive phase, then the search from its layout.
    SearchJob searchedJob;
    const Outcome searched = RunJob(searchedJob, true);
    ASSERT_GT(constructive.value, 0.0) << constructive.printed;
    EXPECT_EQ(constructive.printed.find("init-util"), std::string::npos) << "no search time, no compaction";

    // Same value (every copy placed, or the same ones), and no longer.
    EXPECT_GE(searched.value, constructive.value - 1e-6);
    if (std::fabs(searched.value - constructive.value) <= 1e-6) {
        EXPECT_LE(searched.length, constructive.length);
    }

    const int count = static_cast<int>(searched.placements.size());
    ExpectPlacedApart(searchedJob, searched.placements.data(), count, kGap, Region{0.0, kLength, 0.0, kWidth},
                      Obstacles());
    EXPECT_EQ(std::count_if(searched.placements.begin(), searched.placements.end(),
                            [](const nx_placement& placement) { return placement.slot == 0; }),
              count)
        << "every copy placed";
}

// A search with ten minutes of budget, stopped once it has begun, ends (within the safety cap;
// how soon is nxe_stop_bench's measure) with its layout sound and whole.
TEST_F(EngineSearch, StopEndsASearch) {
    SearchJob job;
    EngineLines lines;
    ASSERT_EQ(nx_init(&job.sheet, static_cast<int>(job.parts.size()), &job.parts, kGap), NX_INIT_OK);
    ASSERT_TRUE(nx_run(600, 600, 4));
    ASSERT_TRUE(lines.WaitFor("thd 0 init end")) << lines.Text();
    ASSERT_FALSE(nx_closed());
    nx_stop();
    ASSERT_TRUE(WaitClosed()) << lines.Text();
    EXPECT_EQ(nx_error(), NX_ERROR_NONE);
    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result result = Record(placements);
    ASSERT_TRUE(nx_query(&result, true));
    EXPECT_EQ(PlacedCount(result), job.CopyCount());
    ExpectPlacedApart(job, placements.data(), result.count, kGap, Region{0.0, kLength, 0.0, kWidth}, Obstacles());
}
