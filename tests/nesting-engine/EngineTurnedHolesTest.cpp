// Rotation mode 3 on parts with holes: slanted frames turned to their minimum rectangle, with
// small parts free to go into their holes, applied as the job's owner applies a placement and
// checked with Clipper on the caller's own shapes.
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace nxetest;

namespace {

constexpr double kGap = 3.0;
constexpr double kWidth = 500.0, kLength = 3000.0, kMargin = 10.0;

// The rectangle (x0, y0)..(x1, y1) turned by degrees about the origin.
Ring TurnedRect(double x0, double y0, double x1, double y1, double degrees, bool clockwise = false) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    Ring ring;
    std::vector<std::pair<double, double>> corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        std::reverse(corners.begin(), corners.end());
    for (const auto& [x, y] : corners)
        ring.emplace_back(c * x - s * y, s * x + c * y);
    return ring;
}

TEST(EngineTurnedHoles, SlantedFramesAndThePartsInTheirHolesAreSound) {
    UsePrivateRuntimeFolder();
    testing::internal::CaptureStdout();
    TestJob job;
    job.sheet.set_size(kWidth, kLength);
    job.sheet.set_margins(0, 0, kMargin, kMargin);
    // Centred on their boxes before the slant, as the job builder hands pieces over.
    job.Add(0, 1, {TurnedRect(-160, -160, 160, 160, 20), TurnedRect(-110, -110, 110, 110, 20, true)}, 3);
    job.Add(1, 1, {TurnedRect(-200, -130, 200, 130, -35), TurnedRect(-150, -80, 150, 80, -35, true)}, 3);
    job.Add(2, 4, {TurnedRect(-45, -30, 45, 30, 50)}, 3);
    job.Add(3, 3, {TurnedRect(-70, -25, 70, 25, 10)}, 3);

    ASSERT_EQ(nx_init(&job.sheet, 0, &job.parts, kGap), NX_INIT_OK);
    ASSERT_TRUE(RunUntilEveryCopyPlaced(job.CopyCount()));
    EXPECT_EQ(nx_error(), NX_ERROR_NONE);
    std::vector<nx_placement> placements(static_cast<size_t>(job.CopyCount()));
    nx_result result = Record(placements);
    ASSERT_TRUE(nx_query(&result, false));
    ASSERT_EQ(result.count, job.CopyCount());
    for (const nx_placement& placement : placements)
        EXPECT_EQ(placement.slot, 0) << placement.id;
    ExpectPlacedApart(job, placements.data(), result.count, kGap, Region{0, kLength, kMargin, kWidth - kMargin});
    nx_free();
    testing::internal::GetCapturedStdout();
}

}  // namespace
