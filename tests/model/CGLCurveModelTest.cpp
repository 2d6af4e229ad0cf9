#include "model/CGLCurveModel.h"

#include "ModelFixture.h"

namespace {

using CGLCurveModelTest = ModelFixture;

TEST_F(CGLCurveModelTest, NewCurvesBecomeHolesAbsorbOrStandAlone) {
    // A curve inside a piece becomes its hole.
    const std::string piece = AddPiece(Rect(0, 0, 100, 100));
    CGLCurve hole = Rect(20, 20, 40, 40);
    EXPECT_TRUE(model->AddGLCurve(hole));
    ASSERT_EQ(model->GetGroupMap().size(), 1u);
    EXPECT_EQ(CurveCount(piece), 2u);

    // A closed curve around two single-curve pieces takes both as holes.
    model->ClearModel();
    AddPiece(Rect(0, 0, 10, 10));
    AddPiece(Rect(20, 0, 30, 10));
    CGLCurve around = Rect(-10, -10, 50, 50);
    model->AddGLCurve(around);
    ASSERT_EQ(model->GetGroupMap().size(), 1u);
    EXPECT_EQ(CurveCount(model->GetGroupMap().begin()->first), 3u);
    EXPECT_FALSE(model->GetGroupMap().begin()->second.IsSelected());  // group mode keeps nothing selected

    // A car-type piece takes no curve in the first two passes.
    model->ClearModel();
    const std::string carType = AddPiece(Rect(0, 0, 100, 100), false, "#0123456789ABCDEF#A");
    CGLCurve inside = Rect(20, 20, 40, 40);
    model->AddGLCurve(inside);
    EXPECT_EQ(model->GetGroupMap().size(), 2u);
    EXPECT_EQ(CurveCount(carType), 1u);
}

TEST_F(CGLCurveModelTest, AddCurveGroupRefusesEmptyAndKnownIds) {
    const std::string id = AddPiece(Rect(0, 0, 10, 10));
    CGLCurveGroup again = Piece(id);
    EXPECT_FALSE(model->AddCurveGroup(again, true));
    CGLCurveGroup noId;
    noId.SetGroupGuid("");
    EXPECT_FALSE(model->AddCurveGroup(noId, true));
    EXPECT_EQ(model->GetGroupMap().size(), 1u);
}

TEST_F(CGLCurveModelTest, DuplicateCurvesAndSpecks) {
    const struct {
        int copies;
        int expected;
    } cases[] = {{2, 1}, {3, 3}};
    for (const auto& c : cases) {
        model->ClearModel();
        for (int i = 0; i < c.copies; ++i)
            AddPiece(Rect(0, 0, 10, 10));
        EXPECT_EQ(model->delAllEqualGLCurveData(), c.expected) << c.copies;
        EXPECT_EQ(model->GetGroupMap().size(), 1u) << c.copies;
    }

    // An open path repeated with another between: cut once; a reversed copy is the same cut.
    model->ClearModel();
    AddPiece(Polyline({{0, 0}, {10, 0}, {10, 10}}));
    AddPiece(Polyline({{20, 0}, {30, 0}}));
    AddPiece(Polyline({{0, 0}, {10, 0}, {10, 10}}));
    AddPiece(Polyline({{10, 10}, {10, 0}, {0, 0}}));
    EXPECT_EQ(model->delAllEqualGLCurveData(), 3);
    EXPECT_EQ(model->GetGroupMap().size(), 2u);

    // A copy with an extra point on a side: one of the two stays, whichever comes first.
    model->ClearModel();
    AddPiece(Rect(0, 0, 10, 10));
    AddPiece(Polyline({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}}));
    EXPECT_EQ(model->delAllEqualGLCurveData(), 1);
    EXPECT_EQ(model->GetGroupMap().size(), 1u);

    model->ClearModel();
    AddPiece(Rect(0, 0, 0.05f, 0.04f));  // a speck: area at most 0.0025
    AddPiece(Rect(100, 0, 110, 10));
    EXPECT_EQ(model->delAllEqualGLCurveData(), 0);
    EXPECT_EQ(model->GetGroupMap().size(), 1u);
}

TEST_F(CGLCurveModelTest, SelectModeRefusals) {
    EXPECT_EQ(model->SetSelectMode(1), 0);  // empty model

    const std::string id = AddPiece(Rect(0, 0, 10, 10), true);
    model->groupOperation = 3;
    EXPECT_EQ(model->SetSelectMode(1), 0);
    EXPECT_EQ(model->selectMode, 0);
    model->groupOperation = 0;

    // A closed outline that crosses itself at (20/3, 20/3) cannot leave point mode.
    model->ClearModel();
    AddPiece(Polyline({{0, 0}, {20, 20}, {20, 0}, {0, 10}, {0, 0}}), true);
    ASSERT_EQ(model->SetSelectMode(1), 1);
    EXPECT_EQ(model->SetSelectMode(0), -1);
    EXPECT_EQ(model->selectMode, 1);
    ASSERT_EQ(model->markPoints.size(), 1u);
    EXPECT_NEAR(model->markPoints[0].X(), 20.0 / 3.0, 0.01);
    EXPECT_NEAR(model->markPoints[0].Y(), 20.0 / 3.0, 0.01);

    // A sound piece goes back to group mode.
    model->ClearModel();
    AddPiece(Rect(0, 0, 10, 10), true);
    ASSERT_EQ(model->SetSelectMode(1), 1);
    EXPECT_EQ(model->SetSelectMode(0), 1);
    EXPECT_EQ(model->selectMode, 0);
    EXPECT_TRUE(model->markPoints.empty());
}

TEST_F(CGLCurveModelTest, DisplayNamesNeedOneSelectedPieceOfOneDomain) {
    std::wstring a, b;
    const std::string first = AddPiece(Rect(0, 0, 10, 10), true);
    const std::string second = AddPiece(Rect(20, 0, 30, 10), true);
    EXPECT_EQ(model->GetDamainDisplayName(a, b), 0);

    Piece(second).SetSelected(false);
    EXPECT_EQ(model->SetDamainDisplayName(L"Hood", L"Left"), 1);
    EXPECT_EQ(model->GetDamainDisplayName(a, b), 1);
    EXPECT_EQ(a, L"Hood");
    EXPECT_EQ(b, L"Left");

    CGLCurveDomain extra;
    extra.SetDomainOuterCurve(Rect(50, 0, 60, 10), true);
    Piece(first).AddDomain2Group(extra);
    EXPECT_EQ(model->GetDamainDisplayName(a, b), -1);
}

TEST_F(CGLCurveModelTest, ReferenceCurvesNeedMatchingLists) {
    AddPiece(Rect(0, 0, 10, 10), true);
    model->setOpenProjectCurve(true, true);
    std::vector<std::pair<BoundBox, std::vector<float>>> out;
    model->GetOpenProjectCurve(out);
    EXPECT_EQ(out.size(), 1u);
    model->referenceBoxes.emplace_back();
    out.clear();
    model->GetOpenProjectCurve(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(CGLCurveModelTest, AssignmentGivesTheTargetNoLineTool) {
    CGLCurveModel::SetOperationLineFactory([](CGLDrawFrame*) {
        struct Line : CCommand {
            int OnMButtonDown(unsigned, const CPoint&) override { return 0; }
            int OnMButtonUp(unsigned, const CPoint&) override { return 0; }
            int OnRButtonDown(unsigned, const CPoint&) override { return 0; }
            int OnRButtonUp(unsigned, const CPoint&) override { return 0; }
        };
        return std::make_unique<Line>();
    });
    AddPiece(Rect(0, 0, 10, 10), true);
    model->EnterMirrorSelectedCurveDomain();
    ASSERT_NE(model->operationLine, nullptr);
    CGLCurveModel copy;
    copy = *model;
    EXPECT_EQ(copy.operationLine, nullptr);
    EXPECT_EQ(copy.GetGroupMap().size(), 1u);
    EXPECT_EQ(copy.groupOperation, 1);
    CGLCurveModel::SetOperationLineFactory(nullptr);
}

}  // namespace
