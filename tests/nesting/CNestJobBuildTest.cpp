#include "nesting/CNestJob.h"

#include "NestTestPieces.h"
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nesttest::Piece;
using nesttest::RectLoop;

// The film rectangle as the dialog keeps it: five corners, the first again at the end.
std::vector<Position3D> Film(float x0, float y0, float x1, float y1) {
    return RectLoop(x0, y0, x1, y1);
}

class CNestJobBuildTest : public ::testing::Test {
protected:
    void SetUp() override { nxetest::UsePrivateRuntimeFolder(); }
    CNestJob job;
};

TEST_F(CNestJobBuildTest, SheetFromTheFilmRectangle) {
    job.BuildSheet(10, 10, Film(100, 200, 15100, 1720), 0);
    const nx_strip_with_hole* sheet = job.Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FLOAT_EQ(job.FilmOrigin().X(), 100.0f);
    EXPECT_FLOAT_EQ(job.FilmOrigin().Y(), 200.0f);
    EXPECT_DOUBLE_EQ(sheet->length, 15000.0);
    EXPECT_DOUBLE_EQ(sheet->width, 1520.0);
    EXPECT_DOUBLE_EQ(sheet->margin_left, 0.0);
    EXPECT_DOUBLE_EQ(sheet->margin_right, 0.0);
    EXPECT_DOUBLE_EQ(sheet->margin_bottom, 10.0);
    EXPECT_DOUBLE_EQ(sheet->margin_top, 10.0);
    EXPECT_DOUBLE_EQ(sheet->bar_interval, 0.0);
    EXPECT_TRUE(sheet->defects.empty());
}

TEST_F(CNestJobBuildTest, BarsWhereTheyFit) {
    struct Case {
        double interval;
        size_t bars;
        double lastStart;
    };
    const Case cases[] = {
        {3000, 4, 12000},                       // the fifth, 15000 to 15050, runs off the film
        {100, 0, 0},                            // only intervals above 100 make bars
        {-1, 0, 0},       {100.5, 100, 10050},  // at most 100
        {15000, 0, 0},                          // the only bar would end past the film
    };
    for (const Case& c : cases) {
        job.BuildSheet(10, 10, Film(100, 200, 15100, 1720), c.interval);
        const auto& bars = job.Sheet()->defects;
        ASSERT_EQ(bars.size(), c.bars) << c.interval;
        for (size_t k = 0; k < bars.size(); ++k) {
            const auto& points = bars[k]->points;
            ASSERT_EQ(points.size(), 4u);
            const double x0 = (k + 1) * c.interval;
            EXPECT_DOUBLE_EQ(points[0].x, x0);
            EXPECT_DOUBLE_EQ(points[1].x, x0 + 50);
            EXPECT_DOUBLE_EQ(points[2].x, x0 + 50);
            EXPECT_DOUBLE_EQ(points[3].x, x0);
            EXPECT_NEAR(points[0].y, 10.01, 1e-9);
            EXPECT_NEAR(points[2].y, 1509.89, 1e-9);
            for (const nx_point& p : points)
                EXPECT_FALSE(p.arc);
        }
        if (!bars.empty()) {
            EXPECT_DOUBLE_EQ(bars.back()->points[0].x, c.lastStart) << c.interval;
        }
        EXPECT_DOUBLE_EQ(job.Sheet()->bar_interval, 0.0);
    }
}

TEST_F(CNestJobBuildTest, DefectsInSheetCoordinates) {
    job.AddDefects({Piece(RectLoop(0, 0, 10, 10))});  // no sheet yet: nothing happens
    job.BuildSheet(0, 0, Film(100, 200, 1100, 700), 0);
    BlockLoopWire defect = Piece(RectLoop(150, 250, 170, 300), {RectLoop(155, 255, 160, 260)});
    job.AddDefects({defect});
    ASSERT_EQ(job.Sheet()->defects.size(), 1u);
    const auto& points = job.Sheet()->defects[0]->points;
    ASSERT_EQ(points.size(), 5u);
    EXPECT_DOUBLE_EQ(points[0].x, 50.0);
    EXPECT_DOUBLE_EQ(points[0].y, 50.0);
    EXPECT_DOUBLE_EQ(points[2].x, 70.0);
    EXPECT_DOUBLE_EQ(points[2].y, 100.0);
}

TEST_F(CNestJobBuildTest, PartsCentredWithTheirFreeClosedHoles) {
    EXPECT_FALSE(job.BuildParts({Piece(RectLoop(0, 0, 10, 10))}, false));  // no sheet
    EXPECT_TRUE(job.Parts().empty());

    job.BuildSheet(0, 0, Film(0, 0, 1000, 500), 0);
    // Box (10, 20)..(30, 60), centre (20, 40).
    BlockLoopWire small = Piece(RectLoop(10, 20, 30, 60));
    // Three inner loops: free, holding a piece, open.
    BlockLoopWire frame = Piece(RectLoop(0, 0, 300, 100),
                                {RectLoop(10, 10, 90, 90), RectLoop(110, 10, 190, 90), RectLoop(210, 10, 290, 90)});
    frame.innerLoops[2].first = false;
    BlockLoopWire rider = Piece(RectLoop(120, 20, 180, 80));
    frame.children[1] = {rider};

    for (bool rotate : {false, true}) {
        job.Reset();
        job.BuildSheet(0, 0, Film(0, 0, 1000, 500), 0);
        ASSERT_TRUE(job.BuildParts({small, frame}, rotate));
        const auto& parts = job.Parts();
        ASSERT_EQ(parts.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(parts[i]->id, i);
            EXPECT_EQ(parts[i]->quantity, 1);
            EXPECT_EQ(parts[i]->rotation, rotate ? 3 : 2);
        }
        // The outline moved by (-20, -40), in the loop's order.
        ASSERT_EQ(parts[0]->outline->points.size(), 5u);
        EXPECT_DOUBLE_EQ(parts[0]->outline->points[0].x, -10.0);
        EXPECT_DOUBLE_EQ(parts[0]->outline->points[0].y, -20.0);
        EXPECT_DOUBLE_EQ(parts[0]->outline->points[2].x, 10.0);
        EXPECT_DOUBLE_EQ(parts[0]->outline->points[2].y, 20.0);
        EXPECT_TRUE(parts[0]->holes.empty());
        // Only the free closed loop is a hole, centred with its piece on (150, 50).
        ASSERT_EQ(parts[1]->holes.size(), 1u);
        EXPECT_DOUBLE_EQ(parts[1]->holes[0]->points[0].x, -140.0);
        EXPECT_DOUBLE_EQ(parts[1]->holes[0]->points[0].y, -40.0);
    }
    // The job's copy is centred, the rider with its piece; the boxes of riders stay.
    const BlockLoopWire& copy = job.Pieces()[1];
    EXPECT_FLOAT_EQ(copy.box.getMinX(), -150.0f);
    EXPECT_FLOAT_EQ(copy.box.getMaxY(), 50.0f);
    const BlockLoopWire& movedRider = copy.children.at(1)[0];
    EXPECT_FLOAT_EQ(movedRider.outerPts[0].X(), -30.0f);
    EXPECT_FLOAT_EQ(movedRider.outerPts[0].Y(), -30.0f);
    EXPECT_FLOAT_EQ(movedRider.box.getMinX(), 120.0f);
}

TEST_F(CNestJobBuildTest, ClientCodesOfABuild) {
    const auto film = Film(0, 0, 2000, 1000);
    const BlockLoopWire a = Piece(RectLoop(0, 0, 100, 50));
    const BlockLoopWire b = Piece(RectLoop(0, 0, 80, 80));

    // One piece: nothing is built.
    EXPECT_EQ(job.BuildJob(false, 1, 10, 2, 60, film, {a}, 0, {}), NEST_SELECT_MORE);
    EXPECT_EQ(job.Sheet(), nullptr);
    EXPECT_TRUE(job.Pieces().empty());
    EXPECT_EQ(job.Time(), 0);

    // No pieces: a sheet and no parts; the engine is not asked.
    EXPECT_EQ(job.BuildJob(false, 0, 10, 2, 60, film, {}, 0, {}), NEST_NO_PARTS);
    EXPECT_NE(job.Sheet(), nullptr);
    EXPECT_EQ(job.Result().placements, nullptr);

    // A part the engine refuses (a contour of two points, a coordinate beyond 100 m).
    BlockLoopWire flat = Piece(nesttest::Loop({{0, 0}, {100, 0}}));
    EXPECT_EQ(job.BuildJob(false, 2, 10, 2, 60, film, {a, flat}, 0, {}), NEST_PARTS_REFUSED);
    BlockLoopWire huge = Piece(RectLoop(0, 0, 250000, 10));
    EXPECT_EQ(job.BuildJob(false, 2, 10, 2, 60, film, {a, huge}, 0, {}), NEST_PARTS_REFUSED);

    // Taken: one default placement per copy.
    EXPECT_EQ(job.BuildJob(true, 2, 10, 2, 60, film, {a, b}, 0, {}), NEST_JOB_TAKEN);
    const nx_result& result = job.Result();
    ASSERT_EQ(result.count, 2);
    EXPECT_EQ(result.capacity, 2);
    ASSERT_NE(result.placements, nullptr);
    EXPECT_EQ(result.placements[1].id, -1);
    EXPECT_EQ(result.placements[1].slot, -1);
    EXPECT_EQ(job.Time(), 60);

    job.Reset();
    EXPECT_EQ(job.Result().placements, nullptr);
    EXPECT_EQ(job.Result().capacity, 0);
    EXPECT_EQ(job.Result().count, 0);
}

}  // namespace
