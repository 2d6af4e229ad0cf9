// Jobs at the edges of what the engine takes, through the exported interface only: bad outlines
// refused, ids of the whole range read back, and large jobs that end on nx_stop in bounded time
// and memory with the process alive.
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using nxetest::Ring;
using nxetest::TestJob;

Ring Rectangle(double width, double height) {
    return {{0, 0}, {width, 0}, {width, height}, {0, height}};
}

// A job on a roll 1520 mm wide with 5 mm margins.
struct RollJob : TestJob {
    explicit RollJob(double length = 15000) {
        sheet.set_size(1520, length);
        sheet.set_margins(5, 5, 5, 5);
    }
};

class EngineRobustness : public testing::Test {
protected:
    void SetUp() override {
        nxetest::UsePrivateRuntimeFolder();
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        nx_stop();
        nxetest::WaitClosed();
        nx_free();
        testing::internal::GetCapturedStdout();
    }
};

}  // namespace

// Outlines and holes whose copies would overlap once placed never reach the run.
TEST_F(EngineRobustness, RefusesOutlinesThatCrossThemselvesAndHolesOutsideThem) {
    const std::pair<const char*, std::vector<Ring>> cases[] = {
        {"figure eight with unequal lobes", {{{0, 0}, {100, 100}, {100, 0}, {0, 60}}}},
        {"hole larger than its outline", {Rectangle(100, 100), {{-20, -20}, {130, -20}, {130, 130}, {-20, 130}}}},
        {"hole outside its outline", {Rectangle(100, 100), {{300, 0}, {350, 0}, {350, 50}, {300, 50}}}},
    };
    for (const auto& [name, rings] : cases) {
        RollJob job;
        job.Add(1, 4, {Rectangle(80, 40)});
        job.Add(2, 4, rings);
        EXPECT_EQ(nx_init(&job.sheet, 0, &job.parts, 2.0), NX_INIT_JOB_REFUSED) << name;
        EXPECT_FALSE(nx_run(1, 1, 2)) << name;
    }
}

// No layout exists before the run has made one; ids above 32767 come back whole; a second job
// while the run works is told the engine is busy.
TEST_F(EngineRobustness, QueryIdsAndBusyInit) {
    RollJob job;
    job.Add(40000, 3, {Rectangle(200, 100)});
    job.Add(65535, 2, {Rectangle(150, 120)});
    ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, 2.0), NX_INIT_OK);
    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result result = nxetest::Record(placements);
    result.length = 1e300;  // any layout at all would be better than this record
    EXPECT_FALSE(nx_query(&result, false));
    EXPECT_EQ(result.count, 0);

    ASSERT_TRUE(nx_run(600, 600, 2));
    RollJob second;
    second.Add(1, 1, {Rectangle(10, 10)});
    EXPECT_EQ(nx_init(&second.sheet, 0, &second.parts, 2.0), NX_INIT_BUSY);
    EXPECT_TRUE(nxetest::WaitForEveryCopyPlaced(job.CopyCount()));
    nx_stop();
    ASSERT_TRUE(nxetest::WaitClosed());
    EXPECT_EQ(nx_init(&second.sheet, 0, &second.parts, 2.0), NX_INIT_ENGINE_ALIVE);

    result.value = 0.0;
    ASSERT_TRUE(nx_query(&result, true));
    std::map<uint32_t, int> copies;
    for (int k = 0; k < result.count; ++k) {
        EXPECT_EQ(placements[k].slot, 0);
        ++copies[placements[k].id >> 16];
        EXPECT_LT(placements[k].id & 0xFFFF, 3u);
    }
    EXPECT_EQ(copies, (std::map<uint32_t, int>{{40000, 3}, {65535, 2}}));
}

namespace {

long ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    }
    return 0;
}

// What a large run did: the most memory it held above where it started, and whether it ended
// after nx_stop (within the safety cap, far below its ten minutes of budget).
struct LargeRun {
    long extraMegabytes = 0;
    bool closed = false;
};

LargeRun RunThenStop(TestJob& job, double runSeconds) {
    LargeRun run;
    const long base = ResidentMegabytes();
    EXPECT_EQ(nx_init(&job.sheet, 0, &job.parts, 0.0), NX_INIT_OK);
    EXPECT_TRUE(nx_run(600, 600, 4));
    const auto start = std::chrono::steady_clock::now();
    auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    };
    while (since(start) < runSeconds && !nx_closed()) {
        run.extraMegabytes = std::max(run.extraMegabytes, ResidentMegabytes() - base);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto stopped = std::chrono::steady_clock::now();
    nx_stop();
    while (since(stopped) < nxetest::kEventCapMilliseconds / 1000.0 && !nx_closed()) {
        run.extraMegabytes = std::max(run.extraMegabytes, ResidentMegabytes() - base);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.closed = nx_closed();
    return run;
}

Ring Square() {
    return Rectangle(20, 20);
}

// Sanitized builds run slower and hold shadow memory besides the engine's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long kLargeRunMegabytes = 5000;
constexpr int kManyTypes = 400;  // the store of 2000 takes half a minute to lay out there
#else
constexpr int kManyTypes = 2000;
constexpr long kLargeRunMegabytes = 1500;
#endif

}  // namespace

// The engine pairs every two part types: a job of more types than its store can hold is refused
// before anything is allocated.
TEST_F(EngineRobustness, RefusesMorePartTypesThanItCanPair) {
    RollJob job(100000);
    for (int id = 0; id < 10000; ++id)
        job.Add(id, 1, {Square()});
    EXPECT_EQ(nx_init(&job.sheet, 0, &job.parts, 0.0), NX_INIT_JOB_REFUSED);
    EXPECT_FALSE(nx_run(1, 1, 2));
}

// Jobs of thousands of copies, and the most part types taken (stopped while the no-fit
// polygons are still being made): nx_stop ends the run and memory stays far below the
// gigabytes such jobs took before. (How soon is nxe_stop_bench's measure, in bench/nesting.)
TEST_F(EngineRobustness, LargeJobsEndOnStopInBoundedMemory) {
    struct Case {
        const char* name;
        int types;
        int copies;
        double runSeconds;
    };
    const Case cases[] = {
        {"10000 copies of one square", 1, 10000, 2.0},
        {"100 types of 100 copies", 100, 100, 2.0},
        {"many types, stopped in preprocessing", kManyTypes, 1, 1.0},
    };
    for (const Case& c : cases) {
        RollJob job(100000);
        for (int id = 0; id < c.types; ++id)
            job.Add(id, c.copies, {Square()});
        const LargeRun run = RunThenStop(job, c.runSeconds);
        EXPECT_TRUE(run.closed) << c.name;
        EXPECT_LT(run.extraMegabytes, kLargeRunMegabytes) << c.name;
        nx_free();
    }
}
