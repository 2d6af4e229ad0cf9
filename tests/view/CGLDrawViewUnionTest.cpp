// The view's union of the selected parts and its joining of their open curves.
#include "ViewDrawingHelpers.h"
#include "ViewSurfaceFixture.h"

#include "model/CGLCurveModel.h"

#include <vector>

namespace {

// Opens an 800 by 600 view for each test; the helpers put pieces straight into its model and read
// the curves back to judge what the union did.
class DrawViewUnionTest : public ViewSurfaceFixture {
protected:
    void SetUp() override { Open(800, 600); }

    // The flag is set before the model receives the piece, so no click is needed to select it. A
    // refused piece fails the test, but the assertion returns from this helper alone.
    void AddPiece(float x0, float y0, float x1, float y1, bool selected) {
        CGLCurveGroup piece = RectPiece(x0, y0, x1, y1);
        piece.SetSelected(selected);
        ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
    }

    std::vector<CGLCurve*> Curves() {
        std::vector<CGLCurve*> curves;
        view.GetModel()->GetAllCurve(curves);
        return curves;
    }
};

}  // namespace

TEST_F(DrawViewUnionTest, TwoOverlappingPartsBecomeOneUnselectedWithAnUndoEntry) {
    AddPiece(0, 0, 200, 100, true);
    AddPiece(100, 0, 300, 100, true);
    // Counted after the pieces are in, so that the difference of one belongs to the union.
    const std::size_t entries = view.GetHistory().size();
    EXPECT_EQ(view.UnionCurveDomain(), 1);
    ASSERT_EQ(GroupsOf(*view.GetModel()).size(), 1u);
    EXPECT_FALSE(view.IsGroupSelected());
    EXPECT_EQ(view.GetHistory().size(), entries + 1);
    double w = 0, h = 0, x = 0, y = 0;
    // The union left nothing selected, so its result has to be selected before it can be measured.
    view.SelectAllModelSelected();
    ASSERT_TRUE(view.GetSelectedGroupSize(w, h, x, y));
    // The parts span x 0 to 200 and 100 to 300: 200 + 200 less the shared 100 gives 300.
    EXPECT_DOUBLE_EQ(w, 300);
    EXPECT_DOUBLE_EQ(h, 100);
}

TEST_F(DrawViewUnionTest, WithoutAPartnerOrAnOverlapNothingChanges) {
    AddPiece(0, 0, 200, 100, true);
    EXPECT_EQ(view.UnionCurveDomain(), -1);  // one part, no open curve
    AddPiece(500, 0, 700, 100, true);
    EXPECT_EQ(view.UnionCurveDomain(), 0);  // apart
    EXPECT_EQ(GroupsOf(*view.GetModel()).size(), 2u);
    EXPECT_EQ(Curves().size(), 2u);
}

TEST_F(DrawViewUnionTest, OpenCurvesOfTheSelectionThatMeetEndToEndAreJoinedIntoOne) {
    view.AddGLCurve(
        std::vector<Position3D>{Position3D(0, 0, 0, 1), Position3D(100, 0, 0, 1), Position3D(100, 100, 0, 1)}, true,
        false);
    view.AddGLCurve(
        std::vector<Position3D>{Position3D(100, 100, 0, 1), Position3D(0, 100, 0, 1), Position3D(0, 0, 0, 1)}, true,
        false);
    ASSERT_EQ(Curves().size(), 2u);
    view.SelectAllModelSelected();
    EXPECT_EQ(view.UnionCurveDomain(), 1);
    const std::vector<CGLCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(curves[0]->IsClosed());
    // Six points went in and five remain, the four corners and one repeat, at three values a
    // point.
    EXPECT_EQ(curves[0]->GetGeomCurve().GetPolyLine().size(), 5u * 3);
}
