// A whole run through the exported header and libnxe.so, checked with Clipper on its own.
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <numbers>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace nxetest;

namespace {

constexpr double kGap = 2.0;
constexpr double kWidth = 1520.0;
constexpr double kLength = 15000.0;
constexpr double kLeft = 10.0, kRight = 20.0, kBottom = 5.0, kTop = 15.0;
// Part types of the long run's job.
constexpr int kLongJobTypes = 40;

struct LayoutJob : TestJob {
    LayoutJob() {
        sheet.set_size(kWidth, kLength);
        sheet.set_margins(kLeft, kRight, kBottom, kTop);
        const double sizes[10][2] = {{400, 300}, {250, 250}, {600, 120}, {180, 90},  {320, 500},
                                     {150, 700}, {90, 90},   {420, 210}, {260, 140}, {700, 330}};
        for (int id = 0; id < 10; ++id) {
            const double w = sizes[id][0], h = sizes[id][1];
            Add(id, id % 3 == 0 ? 2 : 1, {{{0, 0}, {w, 0}, {w, h}, {0, h}}});
        }
        Add(10, 2,
            {{{0, 0}, {300, 0}, {300, 80}, {80, 80}, {80, 200}, {0, 200}},
             {{120, 20}, {180, 20}, {180, 60}, {120, 60}}});
    }

    // typeCount rectangles of different sizes, one copy each: many part types make the
    // constructive phase long.
    explicit LayoutJob(int typeCount) {
        sheet.set_size(kWidth, kLength);
        sheet.set_margins(kLeft, kRight, kBottom, kTop);
        for (int id = 0; id < typeCount; ++id) {
            const double w = 90 + (id * 137) % 400, h = 60 + (id * 71) % 300;
            Add(id, 1, {{{0, 0}, {w, 0}, {w, h}, {0, h}}});
        }
    }
};

// Every copy of the job once, on the sheet inside the margins and the copies the gap apart,
// checked by Clipper on the caller's own shapes; the reported length is the used one: from the
// inner region's left end (half a gap before the left margin) to the largest right edge plus
// half a gap.
void ExpectSoundLayout(LayoutJob& job, const nx_result& result) {
    const int copies = job.CopyCount();
    ASSERT_EQ(result.count, copies);
    EXPECT_EQ(result.sheets, 1);
    EXPECT_GT(result.value, 0.0);

    std::set<int32_t> ids;
    for (int k = 0; k < result.count; ++k) {
        const nx_placement& placement = result.placements[k];
        const int id = placement.id >> 16;
        const int copy = placement.id & 0xFFFF;
        ASSERT_EQ(job.shapes.count(id), 1u) << placement.id;
        EXPECT_LT(copy, job.shapes[id].quantity) << placement.id;
        EXPECT_TRUE(ids.insert(placement.id).second) << placement.id;
        ASSERT_EQ(placement.slot, 0) << placement.id;
    }
    const double right = ExpectPlacedApart(job, result.placements, result.count, kGap,
                                           Region{kLeft, kLength - kRight, kBottom, kWidth - kTop});
    // What the copies use: never shorter (the film would be cut through a part), and not the
    // longer strip of the search's solution when a slow run is queried mid-search.
    const double used = right - kLeft + kGap;
    EXPECT_GE(result.length, used - 0.01);
    EXPECT_LE(result.length, used + 0.05);
}

class EngineLayout : public testing::Test {
protected:
    void SetUp() override {
        UsePrivateRuntimeFolder();
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        nx_stop();
        WaitClosed();
        nx_free();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cerr << printed;
    }
    static bool WaitClosed() { return nxetest::WaitClosed(); }
};

}  // namespace

TEST_F(EngineLayout, EveryCopyInsideTheMarginsAndApartByTheGap) {
    LayoutJob job;
    ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, kGap), NX_INIT_OK);
    ASSERT_TRUE(RunUntilEveryCopyPlaced(job.CopyCount()));
    EXPECT_EQ(nx_error(), NX_ERROR_NONE);
    const std::string printed = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    EXPECT_NE(printed.find("preprocess "), std::string::npos) << printed;
    EXPECT_NE(printed.find("depth 16\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("No.0 1 2 3 4 5 6 7 \n"), std::string::npos) << printed;

    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result result = Record(placements);
    ASSERT_TRUE(nx_query(&result, false));
    ExpectSoundLayout(job, result);

    // The same layout is not better than itself.
    EXPECT_FALSE(nx_query(&result, false));
}

// The compacted layout a finalizing query gives is as sound, no longer, and its length is the
// one its parts use.
TEST_F(EngineLayout, FinalizedLayoutIsSoundAndNoLonger) {
    LayoutJob job;
    ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, kGap), NX_INIT_OK);
    ASSERT_TRUE(RunUntilEveryCopyPlaced(job.CopyCount()));

    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result built = Record(placements);
    ASSERT_TRUE(nx_query(&built, false));

    std::vector<nx_placement> compactedPlacements(placements.size());
    nx_result compacted = Record(compactedPlacements);
    ASSERT_TRUE(nx_query(&compacted, true));
    ExpectSoundLayout(job, compacted);
    EXPECT_LE(compacted.length, built.length);
    EXPECT_NEAR(compacted.value, built.value, 1e-9);

    // Holding the compacted layout, the caller is offered nothing better, finalized or not.
    EXPECT_FALSE(nx_query(&compacted, true));
    EXPECT_FALSE(nx_query(&compacted, false));
}

// A long run (no first group, ten minutes of budget) goes on through nx_free, and nx_stop ends
// it long before its budget; only then does nx_free release the engine. (How soon a stop ends
// a run is measured by bench/nesting's nxe_stop_bench.)
TEST_F(EngineLayout, StopEndsALongRun) {
    LayoutJob job(kLongJobTypes);
    ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, kGap), NX_INIT_OK);
    ASSERT_TRUE(nx_run(600, 600, 2));
    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result result = Record(placements);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventCapMilliseconds);
    while (!nx_closed() && !nx_query(&result, false) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(result.count, 0);

    nx_free();
    std::vector<nx_placement> laterPlacements(placements.size());
    nx_result later = Record(laterPlacements);
    EXPECT_TRUE(nx_query(&later, false));
    LayoutJob second;
    EXPECT_EQ(nx_init(&second.sheet, 0, &second.parts, kGap), NX_INIT_BUSY);
    EXPECT_FALSE(nx_closed());

    nx_stop();
    ASSERT_TRUE(WaitClosed());

    // The layouts stay queryable until nx_free, which now releases the engine.
    nx_result afterRun = Record(laterPlacements);
    EXPECT_TRUE(nx_query(&afterRun, false));
    nx_free();
    EXPECT_FALSE(nx_query(&afterRun, false));
    EXPECT_FALSE(nx_run(1, 1, 2));
    EXPECT_EQ(nx_init(&second.sheet, 0, &second.parts, kGap), NX_INIT_OK);
}

namespace {

// A ring turned by degrees about the origin and centred on its bounding box, as the job
// builder hands parts over.
Ring SlantedAndCentred(std::vector<Ring::value_type> points, double degrees) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (nx_point& p : points) {
        p = nx_point(c * p.x - s * p.y, s * p.x + c * p.y);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    for (nx_point& p : points)
        p = nx_point(p.x - (x0 + x1) / 2, p.y - (y0 + y1) / 2);
    return points;
}

}  // namespace

// Rotation mode 3, the nesting dialog's choice: each part is first turned to its minimum
// bounding rectangle. Slanted shapes, whose turned box centre is not their own, land where
// the caller puts them still inside the margins and the gap apart.
TEST_F(EngineLayout, PartsTurnedToTheirMinimumRectangleAreSound) {
    LayoutJob job(0);
    // Rectilinear shapes given slanted: turned to their minimum rectangle they are upright.
    const std::vector<std::pair<std::vector<nx_point>, double>> shapes = {
        {{{0, 0}, {320, 0}, {320, 90}, {90, 90}, {90, 260}, {0, 260}}, 25},
        {{{0, 0}, {400, 0}, {400, 60}, {230, 60}, {230, 220}, {170, 220}, {170, 60}, {0, 60}}, 10},
        {{{0, 0}, {300, 0}, {300, 200}, {240, 200}, {240, 60}, {60, 60}, {60, 200}, {0, 200}}, 40},
        {{{0, 0}, {150, 0}, {150, 80}, {300, 80}, {300, 160}, {0, 160}}, -30},
        {{{0, 0}, {500, 0}, {500, 70}, {60, 70}, {60, 140}, {0, 140}}, 55},
        {{{0, 0}, {200, 0}, {200, 300}, {140, 300}, {140, 120}, {0, 120}}, 70},
        {{{0, 0}, {260, 0}, {260, 50}, {110, 50}, {110, 180}, {0, 180}}, -15},
        {{{0, 0}, {350, 0}, {350, 120}, {0, 120}}, 33},
    };
    for (size_t id = 0; id < shapes.size(); ++id)
        job.Add(static_cast<int>(id), 3, {SlantedAndCentred(shapes[id].first, shapes[id].second)}, 3);
    ASSERT_EQ(job.CopyCount(), 24);

    ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, kGap), NX_INIT_OK);
    ASSERT_TRUE(RunUntilEveryCopyPlaced(job.CopyCount()));
    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result result = Record(placements);
    ASSERT_TRUE(nx_query(&result, false));
    ExpectSoundLayout(job, result);

    // Each copy was turned upright: its angle undoes the slant, up to quarter turns (the hull
    // edges are taken from integer points).
    for (const nx_placement& placement : placements) {
        const double slant = shapes[static_cast<size_t>(placement.id >> 16)].second * std::numbers::pi / 180;
        EXPECT_NEAR(std::remainder(placement.angle + slant, std::numbers::pi / 2), 0.0, 1e-4) << placement.id;
    }
}
