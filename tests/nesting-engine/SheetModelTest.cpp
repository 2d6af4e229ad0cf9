/*
 * Checks the geometry worked out for a sheet: the inner region, the bars and defects that take
 * area from it, and the bands along its edges. Each test converts a sheet record in millimetres,
 * builds a model with a gap of 4 mm and compares integers at 1000 units per millimetre. Length
 * runs along x and width along y, with the inner region's lower left corner as the origin. Bars
 * and defects share one numbering, bars first, which can be moved up to make room for the part
 * types.
 */
#include "nesting-engine/job/SheetModel.h"

#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr double kScale = 1000;
constexpr int64_t kTypical = 120000;

nx_contour* Square(double x, double y, double side) {
    auto* contour = new nx_contour;
    contour->points = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    return contour;
}

// The 1000 by 3000 mm sheet (width by length) with margins 10.
EngineShape Sheet(double barInterval, std::vector<nx_contour*> defects = {}) {
    // The sheet takes over the defects and deletes them on return, so callers must not use those
    // contours again.
    nx_strip_with_hole sheet;
    sheet.set_size(1000, 3000);
    sheet.set_margins(10, 10, 10, 10);
    sheet.bar_interval = barInterval;
    for (nx_contour* defect : defects)
        sheet.add_defect(defect);
    return ConvertSheet(sheet);
}

std::unique_ptr<SheetModel> BuildQuietly(const EngineShape& sheet, std::string* output = nullptr) {
    // Building prints a line for each bar. googletest allows one capture of stdout at a time, so
    // it is ended before returning.
    testing::internal::CaptureStdout();
    auto model = BuildSheetModel(sheet, kScale, 4.0, kTypical);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (output)
        *output = printed;
    return model;
}

}  // namespace

TEST(BuildSheetModel, InnerRegionLosesTheMarginsAndGainsHalfTheGap) {
    std::string printed;
    const auto model = BuildQuietly(Sheet(0), &printed);
    ASSERT_NE(model, nullptr);
    // Along x 3000 - 2 * 10 + 2 * 2 = 2984 mm, along y 1000 - 20 + 4 = 984 mm.
    EXPECT_EQ(model->innerBox, (Box{0, 2984000, 0, 984000}));
    for (int64_t offset : model->edgeOffsets)
        EXPECT_EQ(offset, 2000 - 10000);
    EXPECT_EQ(model->rectangle, (PointList{{0, 0}, {2984000, 0}, {2984000, 984000}, {0, 984000}}));
    EXPECT_EQ(model->innerArea, 2984000LL * 984000);
    EXPECT_EQ(model->usableArea, model->innerArea);
    EXPECT_EQ(model->sizeUnit, 150000);
    EXPECT_EQ(model->sheetQuantity, 1);
    EXPECT_TRUE(model->obstacles.empty());
    EXPECT_TRUE(printed.empty());
}

TEST(BuildSheetModel, BarsFromAnIntervalOf3000) {
    std::string printed;
    const auto model = BuildQuietly(Sheet(3000), &printed);
    ASSERT_EQ(model->bars.size(), 4u);
    ASSERT_EQ(model->obstacles.size(), 4u);
    const int64_t barArea = 20000LL * 984000;
    // A bar is 20 mm wide and the next interval counts from its end: 3000000 + 20000 + 3000000 =
    // 6020000.
    const int64_t starts[4] = {3000000, 6020000, 9040000, 12060000};
    std::ostringstream expected;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(model->bars[k]->index, k);
        EXPECT_EQ(model->obstacleCentres.at(k), PackedPoint(int32_t(starts[k] + 10000), 492000));
        // The first number is measured from the first bar's start, so it begins at 0; the second
        // is the bar area summed so far.
        expected << "Add Bar " << starts[k] - 3000000 << " " << barArea * (k + 1) << "\n";
    }
    EXPECT_EQ(printed, expected.str());
    // Bars past the inner region's end still count.
    EXPECT_EQ(model->usableArea, model->innerArea - 4 * barArea);

    std::string none;
    EXPECT_TRUE(BuildQuietly(Sheet(2999), &none)->bars.empty());
    EXPECT_TRUE(none.empty());
}

TEST(BuildSheetModel, DefectsShrinkByTheLeftMarginAndFollowTheBars) {
    // 15 mm across is less than twice the 10 mm margin: it disappears. 100 mm stays, 80 mm across.
    const auto model = BuildQuietly(Sheet(3000, {Square(500, 500, 15), Square(1000, 200, 100)}));
    ASSERT_EQ(model->defects.size(), 1u);
    ASSERT_EQ(model->defectOutlines.size(), 1u);
    const Obstacle& defect = *model->defects[0];
    // The four bars hold 0 to 3.
    EXPECT_EQ(defect.index, 4);
    // (1010, 210) to (1090, 290) on the sheet; the inner region starts at (8, 8).
    EXPECT_EQ(model->obstacleCentres.at(4), PackedPoint(1042000, 242000));
    EXPECT_NEAR(double(defect.netArea), 80e3 * 80e3, 1e6);
    EXPECT_EQ(model->usableArea, model->innerArea - 4 * 20000LL * 984000 - defect.netArea);
}

TEST(SheetModel, NumberObstaclesMovesIdsPastThePartTypes) {
    const auto model = BuildQuietly(Sheet(3000, {Square(1000, 200, 100)}));
    // Three part types take 0 to 2, so the four bars get 3 to 6 and the defect 7; the result is
    // the first free index.
    EXPECT_EQ(model->NumberObstacles(3), 3 + 5);
    EXPECT_EQ(model->bars[0]->index, 3);
    EXPECT_EQ(model->defects[0]->index, 7);
    // The centres are keyed by index and must move along, leaving nothing under the old keys.
    EXPECT_EQ(model->obstacleCentres.count(0), 0u);
    EXPECT_EQ(model->obstacleCentres.at(3), PackedPoint(3010000, 492000));
    EXPECT_EQ(model->obstacleCentres.size(), 5u);
}

TEST(SheetModel, EdgeBandsAndThresholds) {
    auto model = BuildQuietly(Sheet(0));
    model->BuildEdgeBands();
    const int64_t w = 984000, lx = 2984000, a = 150000 / 12;
    EXPECT_EQ(model->sweepStep, 37500);
    EXPECT_EQ(model->twoTenthsUnit, 30000);
    // 56250 is one and a half sweep steps of 37500.
    EXPECT_EQ(model->contactDistance, 30000 + 56250);
    ASSERT_EQ(model->edgeBands.rows.size(), 4u);
    // The rows are bottom, left, top and right, each box as x0, x1, y0, y1. The left band stops at
    // a and w - a, so it meets the bottom and top bands without overlapping them.
    EXPECT_EQ(model->edgeBands.rows[0], (std::vector<Box>{{-w, 100 * w, -w, a}}));
    EXPECT_EQ(model->edgeBands.rows[1], (std::vector<Box>{{-w, a, a, w - a}}));
    EXPECT_EQ(model->edgeBands.rows[2], (std::vector<Box>{{-w, 100 * w, w - a, 2 * w}}));
    EXPECT_EQ(model->edgeBands.rows[3], (std::vector<Box>{{lx - a, lx + w, -w, 2 * w}}));
}

TEST(BuildSheetModel, MarginsLeavingNoRoomGiveNoModel) {
    nx_strip_with_hole sheet;
    sheet.set_size(1000, 3000);
    // Left and right take 3010 of 3000 mm. Two margins of 1500 would not do, since the half gaps
    // give 4 mm back.
    sheet.set_margins(1500, 1510, 0, 0);
    EXPECT_EQ(BuildQuietly(ConvertSheet(sheet)), nullptr);
}
