// Layouts applied to the job's pieces from hand-made result records.
#include "nesting/CNestJob.h"

#include "NestTestPieces.h"
#include "nesting/ResizePlacements.h"
#include "tests/nesting-engine/InterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using nesttest::Piece;
using nesttest::RectLoop;

class CNestJobLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        job.BuildSheet(10, 10, RectLoop(100, 200, 15100, 1720), 0);
        layout = nx_result{0, 0, nullptr, 0.8, 1234.5, 0};
    }
    void TearDown() override { ResizePlacements(layout, 0); }

    void Place(int k, int piece, double x, double y, double angle = 0.0) {
        layout.placements[k] = nx_placement{static_cast<uint32_t>(piece) << 16, 0, x, y, angle, 0};
    }
    void Unplaced(int k, int piece) {
        layout.placements[k] = nx_placement{static_cast<uint32_t>(piece) << 16, -1, 0, 0, 0, 0};
    }

    CNestJob job;
    nx_result layout{};
};

TEST_F(CNestJobLayoutTest, PlacedPieceCentredOnItsPoint) {
    // Piece 0: 200 x 400 with a hole and a rider in it; piece 1 beside it.
    BlockLoopWire framed = Piece(RectLoop(1000, 1000, 1200, 1400), {RectLoop(1050, 1050, 1150, 1350)});
    framed.children[0] = {Piece(RectLoop(1075, 1100, 1125, 1300))};
    ASSERT_TRUE(job.BuildParts({framed, Piece(RectLoop(0, 0, 100, 50))}, false));
    ResizePlacements(layout, 2);
    Place(0, 0, 500, 300);
    Place(1, 1, 1000, 700, std::numbers::pi / 2);

    std::vector<BlockLoopWire> out;
    double used = 0.0;
    ASSERT_TRUE(job.ApplyLayout(layout, out, used));
    EXPECT_EQ(used, 1234.5);
    ASSERT_EQ(out.size(), 2u);
    // Film origin (100, 200) + (500, 300).
    const Position3D centre = BoundBox(out[0].outerPts).getCenterPt();
    EXPECT_NEAR(centre.X(), 600.0, 1e-3);
    EXPECT_NEAR(centre.Y(), 500.0, 1e-3);
    const BoundBox hole(out[0].innerLoops[0].second);
    EXPECT_NEAR(hole.getMinX(), 550.0, 1e-3);
    EXPECT_NEAR(hole.getMaxY(), 650.0, 1e-3);
    const BoundBox rider(out[0].children.at(0)[0].outerPts);
    EXPECT_NEAR(rider.getMinX(), 575.0, 1e-3);
    EXPECT_NEAR(rider.getMinY(), 400.0, 1e-3);
    EXPECT_NEAR(rider.getMaxY(), 600.0, 1e-3);

    // A quarter turn: 100 x 50 stands 50 x 100, its centre on (1100, 900); (0, 0) of the
    // drawing, (-50, -25) of its frame, turns to (25, -50).
    const BoundBox turned(out[1].outerPts);
    EXPECT_NEAR(turned.Width(), 50.0, 1e-3);
    EXPECT_NEAR(turned.Length(), 100.0, 1e-3);
    EXPECT_NEAR(turned.getCenterPt().X(), 1100.0, 1e-3);
    EXPECT_NEAR(turned.getCenterPt().Y(), 900.0, 1e-3);
    EXPECT_NEAR(out[1].outerPts[0].X(), 1125.0, 1e-3);
    EXPECT_NEAR(out[1].outerPts[0].Y(), 850.0, 1e-3);
}

TEST_F(CNestJobLayoutTest, UnplacedPiecesInARowBelowTheFilm) {
    // Pieces 1 and 2 were not placed; piece 2 lies beyond a first group of 2, and keeps its
    // loops all the same.
    BlockLoopWire ringed = Piece(RectLoop(0, 0, 80, 30), {RectLoop(10, 10, 20, 20)});
    ringed.children[0] = {Piece(RectLoop(12, 12, 18, 18))};
    ASSERT_TRUE(job.BuildParts({Piece(RectLoop(0, 0, 50, 50)), Piece(RectLoop(0, 0, 100, 40)), ringed}, false));
    nxetest::UsePrivateRuntimeFolder();
    ASSERT_EQ(job.InitEngine(2, 3.0), NEST_JOB_TAKEN);
    ResizePlacements(layout, 3);
    Place(0, 0, 500, 300);
    Unplaced(1, 1);
    Unplaced(2, 2);

    std::vector<BlockLoopWire> out;
    double used = 0.0;
    ASSERT_TRUE(job.ApplyLayout(layout, out, used));
    const BoundBox first(out[1].outerPts);
    EXPECT_NEAR(first.getMinX(), 100.0, 1e-3);  // film origin + (0, -20)
    EXPECT_NEAR(first.getMaxY(), 180.0, 1e-3);
    const BoundBox second(out[2].outerPts);
    EXPECT_NEAR(second.getMinX(), 210.0, 1e-3);  // + (110, -20)
    EXPECT_NEAR(second.getMaxY(), 180.0, 1e-3);
    ASSERT_EQ(out[2].innerLoops.size(), 1u);
    EXPECT_NEAR(BoundBox(out[2].innerLoops[0].second).getMinX(), 220.0, 1e-3);
    EXPECT_NEAR(BoundBox(out[2].children.at(0)[0].outerPts).getMinX(), 222.0, 1e-3);

    // A piece whose stored box is not its outline's box was not centred by it: its box still
    // starts the row at the row point.
    BlockLoopWire offCentre = Piece(RectLoop(0, 0, 40, 40));
    offCentre.box = BoundBox(0, 0, 400, 400);
    ASSERT_TRUE(job.BuildParts({Piece(RectLoop(0, 0, 50, 50)), offCentre}, false));
    ResizePlacements(layout, 2);
    Place(0, 0, 500, 300);
    Unplaced(1, 1);
    ASSERT_TRUE(job.ApplyLayout(layout, out, used));
    EXPECT_NEAR(BoundBox(out[1].outerPts).getMinX(), 100.0, 1e-3);
    EXPECT_NEAR(BoundBox(out[1].outerPts).getMaxY(), 180.0, 1e-3);
    ASSERT_TRUE(job.BuildParts({Piece(RectLoop(0, 0, 50, 50)), Piece(RectLoop(0, 0, 100, 40)), ringed}, false));

    // Nothing placed at all: every piece in the row, and the layout still counts.
    ResizePlacements(layout, 3);
    for (int k = 0; k < 3; ++k)
        Unplaced(k, k);
    ASSERT_TRUE(job.ApplyLayout(layout, out, used));
    EXPECT_NEAR(BoundBox(out[0].outerPts).getMinX(), 100.0, 1e-3);
    EXPECT_NEAR(BoundBox(out[1].outerPts).getMinX(), 160.0, 1e-3);
    EXPECT_NEAR(BoundBox(out[2].outerPts).getMinX(), 270.0, 1e-3);
}

TEST_F(CNestJobLayoutTest, PlacementsOfUnknownPiecesAreSkippedAndUnnamedPiecesGoToTheRow) {
    ASSERT_TRUE(job.BuildParts({Piece(RectLoop(0, 0, 50, 50)), Piece(RectLoop(0, 0, 20, 20))}, false));
    ResizePlacements(layout, 2);
    Place(0, 7, 500, 300);  // no piece 7
    Place(1, 1, 1000, 1000);
    std::vector<BlockLoopWire> out;
    double used = 0.0;
    ASSERT_TRUE(job.ApplyLayout(layout, out, used));
    // Piece 1 moved; piece 0, which no placement names, goes to the row below the film
    // rather than staying in its own frame (where every such piece would lie on the others).
    EXPECT_NEAR(BoundBox(out[0].outerPts).getMinX(), 100.0, 1e-3);
    EXPECT_NEAR(BoundBox(out[0].outerPts).getMaxY(), 180.0, 1e-3);
    EXPECT_NEAR(BoundBox(out[1].outerPts).getCenterPt().X(), 1100.0, 1e-3);

    // Only unknown pieces: nothing applied.
    ResizePlacements(layout, 1);
    Place(0, 2, 1, 1);
    EXPECT_FALSE(job.ApplyLayout(layout, out, used));
}

}  // namespace
