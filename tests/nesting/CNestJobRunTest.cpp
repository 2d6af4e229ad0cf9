#include "nesting/CNestJob.h"

#include "NestTestPieces.h"
#include "nesting/ProcessorCount.h"
#include "nesting/ResizePlacements.h"
#include "platform/win32/SystemInfo.h"
#include "tests/nesting-engine/InterfaceTestSupport.h"
#include "tests/support/HoldingChild.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <sys/wait.h>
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
    // The engine's progress lines are shown only when a test fails.
    void SetUp() override {
        nxetest::UsePrivateRuntimeFolder();
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        const std::string printed = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cerr << printed;
    }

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
    ASSERT_TRUE(nxetest::WaitClosed(static_cast<int>(nxetest::kStopBoundSeconds * 1000) + 2000));
    job.Reset();  // now releases the engine
    EXPECT_EQ(Build(second), NEST_JOB_TAKEN);
}

// A run through the engine: the layouts come back as they get better, then none is new.
TEST_F(CNestJobEngineTest, RunQueryAndStop) {
    CNestJob job;
    ASSERT_EQ(Build(job, 1), NEST_JOB_TAKEN);
    ASSERT_TRUE(job.Run());
    ASSERT_TRUE(nxetest::WaitClosed(20000));
    std::vector<BlockLoopWire> shown;
    double used = 0.0;
    ASSERT_TRUE(job.QueryLayout(shown, used));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_GT(used, 0.0);
    EXPECT_LE(used, 2000.0);
    EXPECT_EQ(job.Result().sheets, 1);

    ExpectNothingNew(job);  // nothing better since
    job.Stop();
    EXPECT_TRUE(job.EngineApi().IsClosed());
    job.Reset();
}

}  // namespace
