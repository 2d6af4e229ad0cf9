// Runs whose allocations fail, forced through the engine's test seam (NXE_ALLOCATION_FAULT)
// and seen only through the exported interface: the process lives, the run ends by itself with
// nx_error saying why, whatever layout it had made stays queryable and sound, and the next job
// runs normally.
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using nxetest::Ring;
using nxetest::TestJob;

constexpr double kGap = 2.0;
const nxetest::Region kRegion{5, 995, 5, 1515};

Ring Rectangle(double width, double height) {
    return {{0, 0}, {width, 0}, {width, height}, {0, height}};
}

// Three part types, so that a constructive phase runs several trials side by side, on a sheet
// 1520 mm by 1 m with 5 mm margins, small enough for their layouts to be worth searching.
struct SmallJob : TestJob {
    SmallJob() {
        sheet.set_size(1520, 1000);
        sheet.set_margins(5, 5, 5, 5);
        Add(1, 3, {Rectangle(200, 100)});
        Add(2, 3, {Rectangle(150, 120)});
        Add(3, 2, {{{0, 0}, {120, 0}, {120, 40}, {40, 40}, {40, 120}, {0, 120}}});
    }
};

class EngineAllocationFailure : public testing::Test {
protected:
    void SetUp() override {
        nxetest::UsePrivateRuntimeFolder();
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        unsetenv("NXE_ALLOCATION_FAULT");
        nx_stop();
        nxetest::WaitClosed();
        nx_free();
        testing::internal::GetCapturedStdout();
    }
};

enum class Layout { None, Maybe, Whole };

// A layout the query gave: every copy once, the placed ones inside the margins and apart.
void ExpectSoundLayout(const TestJob& job, const std::vector<nx_placement>& placements, const nx_result& result,
                       bool everyCopyPlaced, const char* name) {
    ASSERT_EQ(result.count, job.CopyCount()) << name;
    std::map<uint32_t, int> copies;
    for (int k = 0; k < result.count; ++k) {
        ++copies[placements[static_cast<size_t>(k)].id >> 16];
        if (everyCopyPlaced) {
            EXPECT_EQ(placements[static_cast<size_t>(k)].slot, 0) << name << " " << placements[k].id;
        }
    }
    for (const auto& [id, shape] : job.shapes)
        EXPECT_EQ(copies[static_cast<uint32_t>(id)], shape.quantity) << name << " part " << id;
    nxetest::ExpectPlacedApart(job, placements.data(), result.count, kGap, kRegion);
}

}  // namespace

// Each place where a run allocates in volume, failing on a pool thread, a trial thread, a search
// thread or the run thread itself (also while it starts the trial threads).
TEST_F(EngineAllocationFailure, RunEndsWithItsBestLayoutAndSaysWhy) {
    struct Case {
        const char* name;
        const char* fault;
        Layout layout;
    };
    const Case cases[] = {
        {"a no-fit polygon pair", "preprocessing:1", Layout::None},
        {"the run thread's compaction copies", "driver:1", Layout::None},
        {"the run thread starting the first trial", "driver:2", Layout::None},
        {"the run thread starting a trial beside a running one", "driver:3", Layout::Maybe},
        {"a constructive trial", "constructive:2", Layout::Maybe},
        {"a search thread's solve", "search:1", Layout::Whole},
    };
    for (const Case& c : cases) {
        SmallJob job;
        ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, kGap), NX_INIT_OK) << c.name;
        setenv("NXE_ALLOCATION_FAULT", c.fault, 1);
        ASSERT_TRUE(nx_run(600, 600, 2)) << c.name;
        // The run ends by itself, without nx_stop.
        if (!nxetest::WaitClosed()) {
            ADD_FAILURE() << c.name << ": the run did not end";
            nx_stop();
            nxetest::WaitClosed();
        }
        EXPECT_EQ(nx_error(), NX_ERROR_OUT_OF_MEMORY) << c.name;

        std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
        nx_result result = nxetest::Record(placements);
        const bool got = nx_query(&result, true);
        if (c.layout == Layout::None) {
            EXPECT_FALSE(got) << c.name;
        } else if (c.layout == Layout::Whole) {
            EXPECT_TRUE(got) << c.name;
        }
        if (got)
            ExpectSoundLayout(job, placements, result, c.layout == Layout::Whole, c.name);
        nx_free();
        unsetenv("NXE_ALLOCATION_FAULT");
    }

    // The next job runs normally and clears the error.
    SmallJob job;
    ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, kGap), NX_INIT_OK);
    EXPECT_EQ(nx_error(), NX_ERROR_NONE);
    EXPECT_TRUE(nxetest::RunUntilEveryCopyPlaced(job.CopyCount()));
    EXPECT_EQ(nx_error(), NX_ERROR_NONE);
    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result result = nxetest::Record(placements);
    ASSERT_TRUE(nx_query(&result, true));
    ExpectSoundLayout(job, placements, result, true, "the next job");
}
