#include "model/CGLCurveModel.h"

#include "ModelFixture.h"

namespace {

using CGLCurveModelStatusTest = ModelFixture;

TEST_F(CGLCurveModelStatusTest, FilmBorderAndTouchingPieces) {
    const std::string crossing = AddPiece(Rect(7400, 0, 7600, 100));
    const std::string outside = AddPiece(Rect(8000, 0, 8100, 100));
    const std::string left = AddPiece(Rect(0, 0, 100, 100));
    const std::string right = AddPiece(Rect(100, 0, 200, 100));
    const std::string alone = AddPiece(Rect(-1000, 0, -900, 100));
    {
        std::lock_guard<std::mutex> lock(model->GetGroupMutex());
        model->UpadteAllGroupStatic();
    }
    const struct {
        std::string id;
        GroupStatic status;
    } expected[] = {{crossing, GroupStaticConflict},
                    {outside, GroupStaticNormal},
                    {left, GroupStaticConflict},
                    {right, GroupStaticConflict},
                    {alone, GroupStaticNormal}};
    for (const auto& e : expected)
        EXPECT_EQ(Piece(e.id).GetGroupStatic(), e.status) << Piece(e.id).GetGroupMinBox().getMinX();
    EXPECT_TRUE(model->hasOverlap());
}

TEST_F(CGLCurveModelStatusTest, OffsetSignComesFromPositive) {
    const std::string id = AddPiece(Rect(0, 0, 100, 100), true);
    EXPECT_EQ(model->OffsetCurveOperation(5.0, true, true, false), 0);  // group mode
    EXPECT_FLOAT_EQ(static_cast<float>(Piece(id).GetGroupMinBox().getMinX()), 0.0f);

    ASSERT_EQ(model->SetSelectMode(1), 1);
    ASSERT_EQ(model->OffsetCurveOperation(-5.0, true, true, false), 1);
    const BoundBox grown = Piece(id).GetGroupMinBox();
    EXPECT_NEAR(grown.getMinX(), -5.0, 1e-3);
    EXPECT_NEAR(grown.getMaxX(), 105.0, 1e-3);
    EXPECT_EQ(model->OffsetCurveOperation(5.0, true, false, false), 1);  // no waiting curve
}

TEST_F(CGLCurveModelStatusTest, ScalingScalesTheSelectionBoxWithOneHistoryEntry) {
    AddPiece(Rect(10, 10, 20, 20), true);
    model->selectionBox = model->GetSelectedMinBox();
    model->ScaleSelectedGroup(2.0, 2.0, 0.0, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(model->selectionBox.getMinX()), 20.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(model->selectionBox.getMaxY()), 40.0f);
    EXPECT_EQ(History(), 1);
}

// Run under the thread sanitizer: threads started one after another while the
// edits go on, and the editor destroyed right after the last start.
TEST_F(CGLCurveModelStatusTest, StatusThreadsDuringEditsAndDestruction) {
    for (int i = 0; i < 12; ++i)
        AddPiece(Rect(i * 150.0f, 0, i * 150.0f + 120.0f, 100));
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(model->StartStatusThread());
        model->TranslateAllModel(1.0, 0.5);
        const std::string id = AddPiece(Rect(-3000.0f - round * 200.0f, 0, -2900.0f - round * 200.0f, 100), true);
        model->UpdateSelectedGroupStatic();
        model->RemoveSelectedGroup(false);
        EXPECT_FALSE(model->GetGroupMap().count(id));
        CGLCurve hole = Rect(round * 5.0f + 10.0f, 10, round * 5.0f + 12.0f, 12);
        model->AddGLCurve(hole);
    }
    ASSERT_TRUE(model->StartStatusThread());
    model.reset();
}

}  // namespace
