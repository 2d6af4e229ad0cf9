// Uses the engine only through its exported header and libnxe.so.
#include "tests/nesting-engine/InterfaceTestSupport.h"
#include "tests/support/HoldingChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Job {
    nx_strip_with_hole sheet;
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;

    Job() {
        sheet.set_size(1520, 15000);
        sheet.set_margins(5, 5, 5, 5);
        for (int id : {0, 1}) {
            auto part = std::make_unique<nx_part>();
            part->id = id;
            part->quantity = 3;
            part->rotation = 2;
            part->outline = new nx_contour{{{0, 0}, {200, 0}, {200, 100}, {0, 100}}};
            parts.push_back(part.get());
            owned.push_back(std::move(part));
        }
    }
    int Init() { return nx_init(&sheet, 0, &parts, 2.0); }
};

// Each test process gets a runtime folder of its own, so parallel tests do not share the marker.
class EngineInterface : public testing::Test {
protected:
    void SetUp() override {
        nxetest::UsePrivateRuntimeFolder();
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        nx_stop();
        WaitClosed();
        nx_free();
        testing::internal::GetCapturedStdout();
    }
    static bool WaitClosed() { return nxetest::WaitClosed(); }
};

}  // namespace

TEST_F(EngineInterface, OneEngineAtATime) {
    Job job;
    EXPECT_EQ(job.Init(), NX_INIT_OK);
    Job second;
    EXPECT_EQ(second.Init(), NX_INIT_ENGINE_ALIVE);
    nx_free();
    EXPECT_EQ(second.Init(), NX_INIT_OK);
}

TEST_F(EngineInterface, RefusedJobLeavesNoEngine) {
    Job job;
    job.parts[0]->id = 70000;
    EXPECT_EQ(job.Init(), NX_INIT_JOB_REFUSED);
    EXPECT_FALSE(nx_run(1, 1, 2));
    job.parts[0]->id = 3;
    EXPECT_EQ(job.Init(), NX_INIT_OK);
}

TEST_F(EngineInterface, MarkerHeldByAnotherProcess) {
    HoldingChild child([](const HoldingChild::Hold& hold) {
        Job job;
        hold(job.Init() == NX_INIT_OK);
    });
    ASSERT_TRUE(child.TookHold());
    Job job;
    EXPECT_EQ(job.Init(), NX_INIT_ENGINE_ALIVE);

    // The marker goes with the process.
    child.Release();
    EXPECT_EQ(job.Init(), NX_INIT_OK);
}

TEST_F(EngineInterface, RunQueryAndClose) {
    EXPECT_FALSE(nx_run(1, 1, 2));  // no engine
    nx_result none{0, 0, nullptr, 0.0, 0.0, 0};
    EXPECT_FALSE(nx_query(&none, false));
    EXPECT_TRUE(nx_closed());

    Job job;
    ASSERT_EQ(job.Init(), NX_INIT_OK);
    EXPECT_TRUE(nx_run(1, 2, 0));
    nx_stop();
    EXPECT_TRUE(WaitClosed());

    // A record with room for fewer copies than the job has is refused, laid out or not.
    std::vector<nx_placement> placements(6);
    nx_result result{0, 0, placements.data(), 0.0, 10000000.0, 5};
    EXPECT_FALSE(nx_query(&result, false));
    EXPECT_FALSE(nx_query(nullptr, false));

    nx_free();
    EXPECT_FALSE(nx_query(&result, false));
    EXPECT_FALSE(nx_run(1, 1, 2));
}

// One thread asked is one run; none asked is one too.
TEST_F(EngineInterface, RunPrintsItsThreadCount) {
    Job job;
    ASSERT_EQ(job.Init(), NX_INIT_OK);
    for (unsigned asked : {1u, 0u}) {
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        nx_run(0, 0, asked);
        WaitClosed();
        const std::string printed = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        EXPECT_EQ(printed.rfind("Use 1 threads.\n", 0), 0u) << asked << ": " << printed;
    }
}

// With a sink set, a whole run's lines (the thread count, the phases, the end of the engine)
// go to it and none to standard output; a null sink brings standard output back.
TEST_F(EngineInterface, LinesGoToTheCallersSink) {
    std::string printed;
    std::string logged;
    {
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        nxetest::EngineLines lines;
        Job job;
        ASSERT_EQ(job.Init(), NX_INIT_OK);
        ASSERT_TRUE(nxetest::RunUntilEveryCopyPlaced(6));
        nx_free();
        logged = lines.Text();
        printed = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
    }
    EXPECT_EQ(printed, "");
    EXPECT_EQ(logged.rfind("Use 2 threads.\n", 0), 0u) << logged;
    for (const char* line : {"\nnxe nesting engine 6.6\n", "\npreprocess ", "\nEnd!\n"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << " in " << logged;

    Job job;
    ASSERT_EQ(job.Init(), NX_INIT_OK);
    nx_free();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "End!\n");
    testing::internal::CaptureStdout();
}
