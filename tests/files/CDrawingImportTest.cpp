/*
 * Follows imported contours from nested loops to their place in a drawing, first through
 * BuildImportLoops alone, then into a bare model and last into a view on a real window. The first
 * import into an empty drawing is centred on the origin. A later one goes 50 units below the
 * drawing, or 50 to its right on the lower edge when there is a film. Each successful import adds
 * one undo step, and a call with nothing to import is refused without leaving one.
 */
#include "files/CDrawingImport.h"

#include "drawframe/CGLDrawFrame.h"
#include "model/CGLCurveModel.h"
#include "model/ModelHistory.h"
#include "platform/ui/WinUser.h"
#include "tests/files/ImportTestShapes.h"
#include "view/CGLDrawView.h"

#include <gtest/gtest.h>

namespace {

// Only the outer outlines are merged, since holes lie inside them and cannot widen the box.
BoundBox BoxOfLoops(const std::vector<ImportLoop>& loops) {
    BoundBox box;
    for (const ImportLoop& loop : loops)
        box += BoundBox(loop.outer);
    return box;
}

}  // namespace

TEST(CDrawingImport, LoopsAreCentredOrPlacedBesideTheDrawing) {
    CDrawingImport import;
    // The second square lies inside the first (110 to 120 within 100 to 140), so the two make one
    // loop with one hole. The outer side of 40 then runs from -20 to 20 once centred.
    std::vector<ImportContour> contours = {Square(100, 100, 40), Square(110, 110, 10)};
    const auto centred = import.BuildImportLoops(contours, BoundBox());
    // The contours are taken over by the call and the caller's list is left empty, which is why it
    // is filled again before each further call.
    EXPECT_TRUE(contours.empty());
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0].inner.size(), 1u);
    const BoundBox box = BoxOfLoops(centred);
    EXPECT_NEAR(box.getMinX(), -20, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 20, 1e-4);
    // The closing point is kept once: first and last are equal, none repeated.
    EXPECT_EQ(centred[0].outer.size(), 5u);

    contours = {Square(100, 100, 40)};
    const BoundBox drawing(-30, 10, 70, 90);
    const auto below = import.BuildImportLoops(contours, drawing);
    const BoundBox placed = BoxOfLoops(below);
    EXPECT_NEAR(placed.getMinX(), -30, 1e-4);
    // The left edges line up at -30, and the new top lies 50 below the drawing's lowest y: 10 - 50
    // = -40.
    EXPECT_NEAR(placed.getMaxY(), 10 - 50, 1e-4);
    // On a film: 50 to the right of the drawing, on the film's lower edge.
    contours = {Square(100, 100, 40)};
    // With a film the import starts at 70 + 50 = 120 and stands on the film's lower edge at -760,
    // whatever the drawing's own height.
    const BoundBox onFilm = BoxOfLoops(import.BuildImportLoops(contours, drawing, BoundBox(-7500, -760, 7500, 760)));
    EXPECT_NEAR(onFilm.getMinX(), 70 + 50, 1e-4);
    EXPECT_NEAR(onFilm.getMinY(), -760, 1e-4);

    std::vector<ImportContour> none;
    EXPECT_TRUE(import.BuildImportLoops(none, BoundBox()).empty());
}

TEST(CDrawingImport, AddImportToModelWithOneUndoStep) {
    CGLDrawFrame frame{nullptr};
    CGLCurveModel model{&frame};
    ModelHistory history;
    // The model records its undo steps in the history it is pointed to, so this is set before the
    // first import.
    model.history = &history;
    CDrawingImport import;
    std::vector<ImportContour> empty;
    EXPECT_FALSE(import.AddImportToModel(model, empty, false));
    EXPECT_EQ(history.GetEntries().size(), 0u);

    // A side of 100 centred on the origin gives the box from -50 to 50 that the next import is
    // placed against.
    std::vector<ImportContour> first = {Square(0, 0, 100)};
    ASSERT_TRUE(import.AddImportToModel(model, first, false));
    EXPECT_EQ(history.GetEntries().size(), 1u);
    BoundBox box = model.GetModelMinBox();
    EXPECT_NEAR(box.getMinX(), -50, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 50, 1e-3);

    // Four lines that join into a square, beside the drawing: its top 50 below.
    std::vector<ImportContour> second = {MakeContour({{0, 0}, {20, 0}}), MakeContour({{20, 0}, {20, 20}}),
                                         MakeContour({{20, 20}, {0, 20}}), MakeContour({{0, 20}, {0, 0}})};
    ASSERT_TRUE(import.AddImportToModel(model, second, false));
    EXPECT_EQ(history.GetEntries().size(), 2u);
    // The four lines became a single group beside the first one; left unjoined they would not add
    // up to two.
    EXPECT_EQ(model.GetGroupMap().size(), 2u);
    box = model.GetModelMinBox();
    // The first square ends at -50, the gap takes 50 and the new square is 20 high, so the lowest
    // y is -120.
    EXPECT_NEAR(box.getMinY(), -50 - 50 - 20, 1e-3);
    EXPECT_NEAR(box.getMinX(), -50, 1e-3);

    std::vector<ImportContour> third = {Square(0, 0, 10)};
    // The last argument replaces the drawing: one group remains, and the new square is centred
    // again (-5 to 5) instead of being placed beside the old one.
    ASSERT_TRUE(import.AddImportToModel(model, third, true));
    EXPECT_EQ(model.GetGroupMap().size(), 1u);
    box = model.GetModelMinBox();
    EXPECT_NEAR(box.getMinX(), -5, 1e-3);
}

TEST(CDrawingImport, AddImportToViewCentresThenPlacesBesideOnTheFilmWithOneUndoStep) {
    // InitOpenGL needs a window to draw on, so a minimal class and a small visible window are made
    // first.
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = L"ImportTestCanvas";
    RegisterClassExW(&wc);
    HWND canvas =
        CreateWindowExW(0, L"ImportTestCanvas", L"", WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(canvas, nullptr);
    CGLDrawView view;
    CDrawingImport import;
    std::vector<ImportContour> first = {Square(500, 500, 100)};
    EXPECT_FALSE(import.AddImportToView(&view, first, false));  // no drawing yet
    // A refused import leaves the contours with the caller, and the same list is used again below
    // once the view is ready.
    EXPECT_EQ(first.size(), 1u);
    ASSERT_EQ(view.InitOpenGL(canvas, false, true, true, false), 1);
    // The view may already hold history entries after its start, so later counts are taken
    // relative to this one.
    const std::size_t filmEntries = view.GetHistory().size();
    std::vector<ImportContour> empty;
    EXPECT_FALSE(import.AddImportToView(&view, empty, false));

    ASSERT_TRUE(import.AddImportToView(&view, first, false));
    EXPECT_TRUE(first.empty());
    BoundBox box = view.GetModelMinBox();
    EXPECT_NEAR(box.getMinX(), -50, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 50, 1e-3);
    EXPECT_EQ(view.GetHistory().size(), filmEntries + 1);

    std::vector<ImportContour> second = {Square(0, 0, 20)};
    ASSERT_TRUE(import.AddImportToView(&view, second, false));
    EXPECT_EQ(view.GetModel()->GetGroupMap().size(), 2u);
    EXPECT_EQ(view.GetHistory().size(), filmEntries + 2);
    // Beside the first on the view's film (-7500 -760 to 7500 760): 50 to its right, on the
    // film's lower edge.
    box = view.GetModelMinBox();
    EXPECT_NEAR(box.getMinY(), -760, 1e-3);
    // The first square ends at x = 50; after the gap of 50 the second covers 100 to 120.
    EXPECT_NEAR(box.getMaxX(), 50 + 50 + 20, 1e-3);
    EXPECT_EQ(view.UnDo(), 1);  // the one step takes the second import back out
    EXPECT_EQ(view.GetModel()->GetGroupMap().size(), 1u);

    std::vector<ImportContour> third = {Square(300, 300, 10)};
    ASSERT_TRUE(import.AddImportToView(&view, third, true));
    EXPECT_EQ(view.GetModel()->GetGroupMap().size(), 1u);
    EXPECT_EQ(view.GetHistory().size(), 1u);  // the cleared history holds the import only
    box = view.GetModelMinBox();
    EXPECT_NEAR(box.getMinX(), -5, 1e-3);
    // The view gives up its OpenGL state while the window it was made on still exists.
    view.DestroyOpenGL();
    DestroyWindow(canvas);
}
