#include "nesting/CNestJob.h"

#include "NestTestPieces.h"
#include "foundation/threads/ThreadLog.h"
#include "nesting/ProcessorCount.h"
#include "nesting/ResizePlacements.h"
#include "platform/win32/SystemInfo.h"
#include "tests/nesting-engine/InterfaceTestSupport.h"
#include "tests/support/HoldingChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using nesttest::Piece;
using nesttest::RectLoop;

TEST(CNestJobPlan, FirstGroupCountAndTimes) {
    struct Case {
        int time;
        int firstGroup;
        size_t pieces;
        NestRunPlan plan;
    };
    const Case cases[] = {
        {29, 2, 3, {0, 0.0, 29.0}},  // too short for a first group of its own
        {30, 2, 3, {2, 24.0, 30.0}},
        {60, 3, 3, {0, 0.0, 60.0}},  // every piece in the first group
        {180, 0, 5, {0, 144.0, 180.0}},
    };
    for (const Case& c : cases) {
        const NestRunPlan plan = CNestJob::PlanRun(c.time, c.firstGroup, c.pieces);
        EXPECT_EQ(plan.firstGroupCount, c.plan.firstGroupCount) << c.time;
        EXPECT_DOUBLE_EQ(plan.searchTime, c.plan.searchTime) << c.time;
        EXPECT_DOUBLE_EQ(plan.totalTime, c.plan.totalTime) << c.time;
    }
}

class ProcessorCountTest : public ::testing::Test {
protected:
    void TearDown() override { ardenix::SetProcessorTopology(std::nullopt); }
};

TEST_F(ProcessorCountTest, ThreadsFromProcessorsAndCores) {
    ardenix::ProcessorTopology sixteenOnEight;
    sixteenOnEight.logicalProcessors = 16;
    for (DWORD core = 0; core < 8; ++core)
        sixteenOnEight.cores.push_back({2 * core, 2 * core + 1});
    ardenix::SetProcessorTopology(sixteenOnEight);
    EXPECT_EQ(GetLogicalProcessorCount(), 16);
    EXPECT_EQ(GetPhysicalCoreCount(), 8);
    EXPECT_EQ(CNestJob::RunThreadCount(), 12u);

    // One processor and a core query that fails: (1 + 4) / 2.
    ardenix::SetProcessorTopology(ardenix::ProcessorTopology{1, {}});
    EXPECT_EQ(GetLogicalProcessorCount(), 1);
    EXPECT_EQ(GetPhysicalCoreCount(), 4);
    EXPECT_EQ(CNestJob::RunThreadCount(), 2u);

    // Eight processors on four cores.
    ardenix::SetProcessorTopology(ardenix::ProcessorTopology{8, {{0, 4}, {1, 5}, {2, 6}, {3, 7}}});
    EXPECT_EQ(CNestJob::RunThreadCount(), 6u);
}

TEST(ResizePlacementsTest, DefaultRecordsAndRelease) {
    nx_result result{5, 1, nullptr, 0.5, 100.0, 0};
    ResizePlacements(result, 3);
    ASSERT_NE(result.placements, nullptr);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.capacity, 3);
    for (int k = 0; k < 3; ++k) {
        const nx_placement& p = result.placements[k];
        EXPECT_EQ(p.id, -1);
        EXPECT_EQ(p.slot, -1);
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 0.0);
        EXPECT_EQ(p.angle, 0.0);
        EXPECT_EQ(p.mirrored, 0);
    }
    ResizePlacements(result, 0);
    EXPECT_EQ(result.placements, nullptr);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.capacity, 0);
}

class CNestJobEngineTest : public ::testing::Test {
protected:
    // The engine's lines go to the program's log, here a stream of the test's; shown only when
    // a test fails. Standard output stays quiet.
    void SetUp() override {
        nxetest::UsePrivateRuntimeFolder();
        SetThreadLog(&log);
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        const std::string printed = testing::internal::GetCapturedStdout();
        SetThreadLog(nullptr);
        if (HasFailure())
            std::cerr << printed << log.str();
    }

    // Queries the job's run until its last layout taken places `pieces` pieces (or any piece,
    // for -1), the run has ended or the safety cap has passed.
    static bool QueryUntilPlaced(CNestJob& job, int pieces) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nxetest::kEventCapMilliseconds);
        for (;;) {
            const bool ended = job.EngineApi().IsClosed();
            std::vector<BlockLoopWire> shown;
            double used = 0.0;
            job.QueryLayout(shown, used);
            const int placed = nxetest::PlacedCount(job.Result());
            if (pieces < 0 ? placed > 0 : placed == pieces)
                return true;
            if (ended || std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::ostringstream log;  // the worker threads' log, written under its lock

    int Build(CNestJob& job, int time = 5) { return job.BuildJob(false, 3, 10, 2, time, film, pieces, 0, {}); }

    // A query that brings nothing leaves the caller's list and length as they were.
    static void ExpectNothingNew(CNestJob& job) {
        std::vector<BlockLoopWire> shown = {Piece(RectLoop(0, 0, 1, 1))};
        double used = -1.0;
        EXPECT_FALSE(job.QueryLayout(shown, used));
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].outerPts[2].X(), 1.0f);
        EXPECT_EQ(used, -1.0);
    }

    std::vector<Position3D> film = RectLoop(0, 0, 2000, 600);
    std::vector<BlockLoopWire> pieces = {Piece(RectLoop(0, 0, 300, 200)), Piece(RectLoop(0, 0, 150, 150)),
                                         Piece(RectLoop(0, 0, 100, 250), {RectLoop(20, 20, 80, 230)})};
};

// Another process holds the engine: code 1 until it ends.
TEST_F(CNestJobEngineTest, EngineHeldByAnotherProcess) {
    HoldingChild child([this](const HoldingChild::Hold& hold) {
        CNestJob holder;
        hold(Build(holder) == NEST_JOB_TAKEN);
    });
    ASSERT_TRUE(child.TookHold());

    CNestJob job;
    EXPECT_EQ(Build(job), NEST_ENGINE_ELSEWHERE);
    EXPECT_EQ(job.Result().placements, nullptr);

    child.Release();
    EXPECT_EQ(Build(job), NEST_JOB_TAKEN);
}

// Jobs one after another, and a reset during a run: one placement array at a time (the
// address sanitizer's leak check tells), and no record is written without room.
TEST_F(CNestJobEngineTest, RepeatedJobsAndAResetDuringARun) {
    CNestJob job;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(Build(job), NEST_JOB_TAKEN) << round;
        EXPECT_EQ(job.Result().capacity, 3);
        const nx_placement* array = job.Result().placements;
        ASSERT_NE(array, nullptr);
        job.Reset();
        EXPECT_EQ(job.Result().placements, nullptr);
    }

    ASSERT_EQ(Build(job, 30), NEST_JOB_TAKEN);
    ASSERT_TRUE(job.Run());
    EXPECT_FALSE(job.EngineApi().IsClosed());
    // While the run goes on, a second job is refused: this process's engine is busy.
    CNestJob second;
    EXPECT_EQ(Build(second), NEST_ENGINE_BUSY);

    // A reset during the run leaves the engine running without room for a layout.
    job.Reset();
    ExpectNothingNew(job);

    job.Stop();
    ASSERT_TRUE(nxetest::WaitClosed());
    job.Reset();  // now releases the engine
    EXPECT_EQ(Build(second), NEST_JOB_TAKEN);
}

// A run through the engine: the layouts come back as they get better, then none is new; the
// run ends whole, and its lines are in the program's log, not on standard output.
TEST_F(CNestJobEngineTest, RunQueryAndStop) {
    CNestJob job;
    ASSERT_EQ(Build(job, 600), NEST_JOB_TAKEN);
    ASSERT_TRUE(job.Run());
    ASSERT_TRUE(QueryUntilPlaced(job, 3));
    job.Stop();
    ASSERT_TRUE(nxetest::WaitClosed());
    std::vector<BlockLoopWire> shown;
    double used = 0.0;
    job.QueryLayout(shown, used);  // what the last moments of the run brought, if anything
    const nx_result& taken = job.Result();
    ASSERT_EQ(taken.count, 3);
    EXPECT_GT(taken.length, 0.0);
    EXPECT_LE(taken.length, 2000.0);
    EXPECT_EQ(taken.sheets, 1);
    const NestRunOutcome outcome = job.RunOutcome();
    EXPECT_EQ(outcome.end, NestRunEnd::Whole);
    EXPECT_EQ(outcome.leftOut, 0);

    ExpectNothingNew(job);  // nothing better since
    job.Reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    const std::string logged = log.str();
    EXPECT_NE(logged.find("nxe: Use "), std::string::npos) << logged;
    EXPECT_NE(logged.find("nxe: nxe nesting engine 6.6\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("nxe: End!\n"), std::string::npos) << logged;
}

// However a run ends, the job tells it: pieces left out on a film too small for them (stopped
// once a layout came, or ended by its own time), and a run the engine failed (its memory made
// to run out through the engine's test seam) with no layout at all.
TEST_F(CNestJobEngineTest, RunOutcomeTellsPiecesLeftOutAndFailures) {
    struct Case {
        const char* name;
        const char* fault;  // NXE_ALLOCATION_FAULT, or null
        bool stopOnALayout;
        NestRunEnd end;
        int leftOutAtLeast;
    };
    const Case cases[] = {
        {"three pieces on a film with room for one, stopped", nullptr, true, NestRunEnd::PiecesLeftOut, 2},
        {"three pieces on a film with room for one, to its end", nullptr, false, NestRunEnd::PiecesLeftOut, 2},
        {"memory gone while the no-fit polygons are made", "preprocessing:1", false, NestRunEnd::Failed, 3},
    };
    const std::vector<Position3D> smallFilm = RectLoop(0, 0, 350, 400);
    const std::vector<BlockLoopWire> big = {Piece(RectLoop(0, 0, 300, 200)), Piece(RectLoop(0, 0, 300, 200)),
                                            Piece(RectLoop(0, 0, 300, 200))};
    for (const Case& c : cases) {
        CNestJob job;
        ASSERT_EQ(job.BuildJob(false, 0, 10, 2, c.stopOnALayout ? 600 : 1, smallFilm, big, 0, {}), NEST_JOB_TAKEN)
            << c.name;
        if (c.fault)
            setenv("NXE_ALLOCATION_FAULT", c.fault, 1);
        ASSERT_TRUE(job.Run()) << c.name;
        unsetenv("NXE_ALLOCATION_FAULT");
        if (c.stopOnALayout) {
            EXPECT_TRUE(QueryUntilPlaced(job, -1)) << c.name;
            job.Stop();
        }
        ASSERT_TRUE(nxetest::WaitClosed()) << c.name;
        std::vector<BlockLoopWire> shown;
        double used = 0.0;
        job.QueryLayout(shown, used);
        const NestRunOutcome outcome = job.RunOutcome();
        EXPECT_EQ(outcome.end, c.end) << c.name;
        EXPECT_GE(outcome.leftOut, c.leftOutAtLeast) << c.name;
        EXPECT_LE(outcome.leftOut, 3) << c.name;
        job.Reset();
    }
}

}  // namespace
