/*
 * Checks the editing operations on selected pieces: merge, union, mirror, clipboard and split. The
 * tests build pieces from simple outlines, run one operation on the model, and then examine the
 * group map, the boxes and the history count. The union's area is compared with a second
 * computation by the Clipper library, so the expected value does not come from the model itself.
 * Refused or failed operations must leave the pieces as they were.
 */
#include "model/CGLCurveModel.h"

#include "ModelFixture.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace {

using CGLCurveModelGroupOpsTest = ModelFixture;

// Clipper's area of the union of the outlines, at a millimetre scale of 1000.
double ClipperUnionArea(const std::vector<CGLCurve>& outlines) {
    // Clipper works on integers, so coordinates are scaled by 1000 and rounded, which keeps three
    // decimals.
    ClipperLib::Clipper clipper;
    for (const CGLCurve& outline : outlines) {
        ClipperLib::Path path;
        for (const auto& [x, y] : PointsOf(outline))
            path.emplace_back(std::llround(x * 1000.0), std::llround(y * 1000.0));
        clipper.AddPath(path, ClipperLib::ptSubject, true);
    }
    ClipperLib::Paths united;
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0.0;
    for (const ClipperLib::Path& path : united)
        area += ClipperLib::Area(path);
    // Holes have the opposite sign and are subtracted in the sum; fabs then removes the overall
    // orientation. Both axes were scaled by 1000, so the area is divided by 1e6.
    return std::fabs(area) / 1e6;
}

TEST_F(CGLCurveModelGroupOpsTest, MergeRefusalsChangeNothing) {
    const std::string a = AddPiece(Rect(0, 0, 10, 10), true);
    // One selected piece is not enough to merge.
    EXPECT_EQ(model->MergeSelectedCurveGroup(), -1);
    const std::string b = AddPiece(Rect(5, 5, 15, 15), true);
    // A single piece in the conflict state blocks the merge; once it is back to normal, the same
    // call succeeds.
    Piece(b).SetGroupStatic(GroupStaticConflict);
    EXPECT_EQ(model->MergeSelectedCurveGroup(), -2);
    EXPECT_EQ(model->GetGroupMap().size(), 2u);
    EXPECT_TRUE(model->GetGroupMap().count(a) && model->GetGroupMap().count(b));
    EXPECT_EQ(History(), 0);

    Piece(b).SetGroupStatic(GroupStaticNormal);
    EXPECT_EQ(model->MergeSelectedCurveGroup(), 0);
    ASSERT_EQ(model->GetGroupMap().size(), 1u);
    // Merging only gathers the domains under one piece, so the overlapping squares remain two
    // domains.
    EXPECT_EQ(model->GetGroupMap().begin()->second.DomainCount(), 2u);
    EXPECT_EQ(History(), 1);
}

TEST_F(CGLCurveModelGroupOpsTest, UnionHasClippersAreaAndTakesTheOpenCurveInside) {
    const CGLCurve first = Rect(0, 0, 100, 100);
    const CGLCurve second = Rect(50, 50, 150, 150);
    AddPiece(first, true);
    AddPiece(second, true);
    AddPiece(Polyline({{10, 10}, {40, 20}}), true);

    EXPECT_EQ(model->UnionCurveDomain(), 1);
    ASSERT_EQ(model->GetGroupMap().size(), 1u);
    CGLCurveGroup& united = model->GetGroupMap().begin()->second;
    std::vector<CGLCurveDomain*> domains;
    united.GetAllDomain(domains);
    ASSERT_EQ(domains.size(), 1u);
    // Two squares of 10000 that share a 50 by 50 corner give 10000 + 10000 - 2500 = 17500.
    EXPECT_NEAR(domains[0]->GetOuterCurve().GetArea(), ClipperUnionArea({first, second}), 1e-3);
    std::vector<CGLCurve> inner;
    // The open line becomes an inner curve of the united domain and is not closed on the way.
    domains[0]->GetHoleCurve(inner);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_FALSE(inner[0].IsClosed());
}

TEST_F(CGLCurveModelGroupOpsTest, FailedUnionLeavesThePiecesAsTheyWere) {
    // GEOS cannot unite an outline that crosses itself.
    const std::string bowTie = AddPiece(Polyline({{0, 0}, {20, 20}, {20, 0}, {0, 20}, {0, 0}}), true);
    const std::string square = AddPiece(Rect(10, 5, 30, 15), true);
    EXPECT_EQ(model->UnionCurveDomain(), 0);
    ASSERT_EQ(model->GetGroupMap().size(), 2u);
    // The curve counts show that the pieces still hold their outlines and were not emptied by the
    // failed attempt.
    EXPECT_EQ(CurveCount(bowTie), 1u);
    EXPECT_EQ(CurveCount(square), 1u);
    EXPECT_EQ(model->UnionCurveDomain(), 0);  // and again: nothing was consumed

    model->ClearModel();
    AddPiece(Rect(0, 0, 10, 10), true);
    EXPECT_EQ(model->UnionCurveDomain(), -1);
    EXPECT_EQ(model->XorCurveDomain(), -1);
}

TEST_F(CGLCurveModelGroupOpsTest, MirrorKeepsTheOriginals) {
    const std::string original = AddPiece(Rect(0, 0, 10, 10), true);
    // The axis is the vertical line x = 100, so x becomes 200 - x and the range 0 to 10 becomes
    // 190 to 200.
    model->MirrorSelectedGroup(Position3D(100, 0, 0, 1), Position3D(100, 1, 0, 1));
    ASSERT_EQ(model->GetGroupMap().size(), 2u);
    ASSERT_TRUE(model->GetGroupMap().count(original));
    EXPECT_FLOAT_EQ(static_cast<float>(Piece(original).GetGroupMinBox().getMinX()), 0.0f);
    for (auto& [id, piece] : model->GetGroupMap()) {
        // Neither the original nor the mirrored piece stays selected.
        EXPECT_FALSE(piece.IsSelected());
        if (id != original) {
            EXPECT_FLOAT_EQ(static_cast<float>(piece.GetGroupMinBox().getMinX()), 190.0f);
            EXPECT_FLOAT_EQ(static_cast<float>(piece.GetGroupMinBox().getMaxX()), 200.0f);
        }
    }
}

TEST_F(CGLCurveModelGroupOpsTest, ClipboardCutEscapeAndPasteInPlace) {
    const std::string a = AddPiece(Rect(0, 0, 10, 10), true);
    model->CutSelectedGroup();
    EXPECT_EQ(model->groupOperation, 2);
    model->ExitClipboardOperation(true);  // what Esc does with a pending paste
    EXPECT_EQ(model->groupOperation, 0);
    // A cut only marks the operation; the piece stays in the model until the paste, so cancelling
    // loses nothing.
    EXPECT_TRUE(model->GetGroupMap().count(a));

    // Paste before the preview ever ran (empty selection box): offset 0.
    Piece(a).SetSelected(true);
    model->CopySelectedGroup();
    model->PasteSelectedGroup();
    ASSERT_EQ(model->GetGroupMap().size(), 2u);
    for (auto& [id, piece] : model->GetGroupMap()) {
        // With offset 0 the copy lies exactly on the original, so both pieces have the same box.
        const BoundBox box = piece.GetGroupMinBox();
        EXPECT_FLOAT_EQ(static_cast<float>(box.getMinX()), 0.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(box.getMaxY()), 10.0f);
    }
    EXPECT_EQ(History(), 1);
    EXPECT_EQ(model->groupOperation, 0);

    // Cut then paste removes the cut piece.
    Piece(a).SetSelected(true);
    model->CutSelectedGroup();
    model->PasteSelectedGroup();
    EXPECT_FALSE(model->GetGroupMap().count(a));
    // The count stays at two: the cut piece goes and its pasted copy, under a new id, takes its
    // place.
    EXPECT_EQ(model->GetGroupMap().size(), 2u);
}

TEST_F(CGLCurveModelGroupOpsTest, SplitGivesOnePiecePerDomain) {
    const std::string id = AddPiece(Rect(0, 0, 10, 10), true);
    // Two more domains are added to the stored piece, giving it three separate squares.
    for (float x : {20.0f, 40.0f}) {
        CGLCurveDomain more;
        more.SetDomainOuterCurve(Rect(x, 0, x + 10, 10), true);
        Piece(id).AddDomain2Group(more);
    }
    model->SplitSelectedCurveGroup();
    EXPECT_EQ(model->GetGroupMap().size(), 3u);
    // The split pieces get new ids; none of them inherits the old one.
    EXPECT_FALSE(model->GetGroupMap().count(id));
}

}  // namespace
