// The design page's modes: the drawing-tool options, curve-point editing, lasso selection, the
// layout option, the tools a tab may use and the bottom-left alignment.
#include "DesignPageFixture.h"

#include "view/CCreateArc.h"
#include "view/CCreateCircle.h"
#include "view/CCreateCurve.h"
#include "view/CCreateEllipse.h"
#include "view/CCreateLine.h"
#include "view/CCreatePen.h"
#include "view/CCreatePolyLine.h"
#include "view/CCreateRect.h"
#include "view/CCreateText.h"
#include "view/CCreateTriangle.h"

#include <algorithm>
#include <typeindex>

using ModesTest = DesignPageFixture;

namespace {

// Which of the three tool bars show.
std::vector<bool> BarsShown(CUITestDriver& driver) {
    // The order is files, modify, curve segments: {true, true, false} is the normal state and
    // {false, false, true} the one during curve-point editing.
    return {driver.Find(L"ProjectFiles")->IsVisible(), driver.Find(L"ProjectModify")->IsVisible(),
            driver.Find(L"ProjectCurveSegModify")->IsVisible()};
}

// The box of the drawing's part with that width.
BoundBox PartOfWidth(CGLDrawView& view, double width) {
    for (CGLCurveGroup* group : GroupsOf(*view.GetModel())) {
        const BoundBox box = group->GetGroupMinBox();
        // Widths are compared with a tolerance because they are differences of doubles. The first
        // match wins, so the parts of a test need different widths, such as 300 and 400 in the
        // alignment test.
        if (std::abs(box.getMaxX() - box.getMinX() - width) < 1e-3)
            return box;
    }
    // No part of that width gives a default box, not an error, so a caller has to compare the
    // coordinates it expects.
    return BoundBox();
}

}  // namespace

TEST_F(ModesTest, EditingCurvePointsNeedsASelectedPart) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300)});
    const std::vector<bool> bars = BarsShown(driver);
    ASSERT_EQ(bars, (std::vector<bool>{true, true, false}));
    // Selecting the option is the request itself; on refusal the page has to take the selection
    // back, or the option would show a mode the view is not in.
    driver.SelectOption(L"ToolsEnterEditCurve");
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignPromptTips: MainWndPartToEdited"});
    EXPECT_FALSE(driver.IsSelected(L"ToolsEnterEditCurve"));
    EXPECT_EQ(GetDesignView().GetSelectMode(), 0);
    EXPECT_EQ(BarsShown(driver), bars);
}

TEST_F(ModesTest, LeavingWithASelfIntersectingCurveKeepsCurvePointEditing) {
    OpenDesignPage();
    BlockLoopWire bowTie;
    // The second edge, from (0, 200) to (400, 0), follows y = 200 - x / 2, and the closing edge y
    // = 3x / 4. They cross at (160, 120), so the outline cuts itself. Repeating the first point
    // closes the ring.
    bowTie.outerPts = {Position3D(0, 0, 0, 1), Position3D(0, 200, 0, 1), Position3D(400, 0, 0, 1),
                       Position3D(400, 300, 0, 1), Position3D(0, 0, 0, 1)};
    AddParts({bowTie});
    GetDesignView().SelectAllModelSelected();
    driver.SelectOption(L"ToolsEnterEditCurve");
    ASSERT_EQ(GetDesignView().GetSelectMode(), 1);
    EXPECT_EQ(BarsShown(driver), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(driver.IsVisible(L"ToolsRectSelectPart"));

    driver.SelectOption(L"ToolsEnterEditCurve");  // asks to leave
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignPromptTips: MainWndSelf-intersecting"});
    // A refused exit must leave option, mode and bars in step: all still say curve-point editing.
    EXPECT_TRUE(driver.IsSelected(L"ToolsEnterEditCurve"));
    EXPECT_EQ(GetDesignView().GetSelectMode(), 1);
    EXPECT_EQ(BarsShown(driver), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(driver.IsVisible(L"ToolsRectSelectPart"));
}

TEST_F(ModesTest, TheLassoOptionChoosesHowSegmentsArePicked) {
    OpenDesignPage();
    AddParts({RectRecord(100, 100, 500, 300)});
    CGLDrawView& view = GetDesignView();
    view.SelectAllModelSelected();
    driver.SelectOption(L"ToolsEnterEditCurve");
    // Editing starts with the rectangle; selecting the option then flips between lasso and
    // rectangle.
    ASSERT_TRUE(view.GetModel()->rectSelect);
    driver.SelectOption(L"ToolsRectSelectPart");
    EXPECT_FALSE(view.GetModel()->rectSelect);  // lasso
    driver.SelectOption(L"ToolsRectSelectPart");
    EXPECT_TRUE(view.GetModel()->rectSelect);

    // Leaving curve-point editing drops the lasso and hides its option.
    driver.SelectOption(L"ToolsRectSelectPart");
    // The lasso is switched on again just before leaving, otherwise the last check would hold even
    // if leaving reset nothing.
    driver.SelectOption(L"ToolsEnterEditCurve");
    EXPECT_FALSE(driver.IsSelected(L"ToolsRectSelectPart"));
    EXPECT_FALSE(driver.IsVisible(L"ToolsRectSelectPart"));
    EXPECT_TRUE(view.GetModel()->rectSelect);
}

TEST_F(ModesTest, EachDrawingToolOptionMakesItsToolCurrent) {
    OpenDesignPage();
    struct Case {
        const wchar_t* option;
        // A type_index can be copied and compared, which lets the table name the expected class of
        // each tool.
        std::type_index tool;
        // The value is 1 for the shape tools, 2 for the pen and 0 for the text tool, whose option
        // and prompt are therefore not checked in the loop.
        int activeToolState;
    };
    const Case cases[] = {
        {L"DrawingLine", typeid(CCreateLine), 1},         {L"DrawingPolyline", typeid(CCreatePolyLine), 1},
        {L"DrawingTriangle", typeid(CCreateTriangle), 1}, {L"DrawingRect", typeid(CCreateRect), 1},
        {L"DrawingCircle", typeid(CCreateCircle), 1},     {L"DrawingEllipse", typeid(CCreateEllipse), 1},
        {L"DrawingArc", typeid(CCreateArc), 1},           {L"DrawingCurve", typeid(CCreateCurve), 1},
        {L"DrawingPen", typeid(CCreatePen), 2},           {L"DrawingText", typeid(CCreateText), 0},
    };
    CGLDrawView& view = GetDesignView();
    for (const Case& c : cases) {
        if (driver.IsVisible(c.option))
            driver.SelectOption(c.option);
        else  // the arc's option is hidden: selected as the group would select it
            driver.FindAs<COptionUI>(c.option)->Selected(true, true);
        ASSERT_NE(view.GetCurrentTool(), nullptr) << c.option;
        CCommand& tool = *view.GetCurrentTool();
        // Here typeid is applied to the object, not to a pointer, so it gives the run-time class
        // behind the CCommand reference.
        EXPECT_EQ(std::type_index(typeid(tool)), c.tool) << c.option;
        EXPECT_EQ(ActiveToolState(), c.activeToolState) << c.option;
        if (c.activeToolState != 0) {
            EXPECT_TRUE(driver.IsSelected(c.option)) << c.option;
        }
        if (c.activeToolState != 0 && !view.GetTipMess().empty()) {  // the arc and the pen have none of their own
            EXPECT_EQ(driver.Text(L"OperatingPromptLabel").str(), view.GetTipMess()) << c.option;
        }
    }
    // The text tool leaves no tool state, so the next message clears its option too.
    driver.MouseMove(POINT{5, 5});
    EXPECT_FALSE(driver.IsSelected(L"DrawingText"));
    EXPECT_NE(view.GetCurrentTool(), nullptr);  // the view keeps the text tool
}

TEST_F(ModesTest, BottomLeftAlignment) {
    OpenDesignPage();
    CGLDrawView& view = GetDesignView();
    std::vector<Position3D> film;
    view.GetCarFilmPt(film);
    ASSERT_EQ(film.size(), 5u);
    auto byX = [](const Position3D& a, const Position3D& b) { return a.X() < b.X(); };
    auto byY = [](const Position3D& a, const Position3D& b) { return a.Y() < b.Y(); };
    // Only the smallest and largest coordinates count, so neither the order of the points nor a
    // repeated one matters. The size check above keeps min_element from running on an empty list,
    // whose end could not be dereferenced.
    const double filmLeft = std::min_element(film.begin(), film.end(), byX)->X();
    const double filmBottom = std::min_element(film.begin(), film.end(), byY)->Y();
    const double filmRight = std::max_element(film.begin(), film.end(), byX)->X();

    // A part inside the film that is not among those to move: refused, nothing moves.
    AddParts({RectRecord(filmLeft + 300, filmBottom + 400, filmLeft + 600, filmBottom + 500),
              RectRecord(filmLeft + 800, filmBottom + 400, filmLeft + 1200, filmBottom + 600)});
    const BoundBox before = PartOfWidth(view, 300);
    ASSERT_DOUBLE_EQ(before.getMinX(), filmLeft + 300);
    // The click at offset (450, 450) falls inside the first part, which spans 300 to 600 by 400 to
    // 500. The second starts at 800 and stays unselected, which is what causes the refusal.
    driver.ClickAt(DesignPoint(filmLeft + 450, filmBottom + 450));
    ASSERT_TRUE(view.IsGroupSelected());
    EXPECT_FALSE(designPage->AlignBottomLeft());
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], L"MainWndDesignPromptTips: MainWndUnselectedPartInCanvas");
    EXPECT_DOUBLE_EQ(PartOfWidth(view, 300).getMinX(), before.getMinX());
    EXPECT_DOUBLE_EQ(PartOfWidth(view, 400).getMinX(), filmLeft + 800);

    // With every part on the film among those to move, they go to its bottom-left corner.
    view.SelectAllModelSelected();
    EXPECT_TRUE(designPage->AlignBottomLeft());
    EXPECT_EQ(MessageTexts().size(), 1u);
    const BoundBox moved = PartOfWidth(view, 300);
    // Which of the two parts ends up in the corner is left open: the smaller of their left edges
    // must meet the film's left edge within one unit, and likewise for the bottom edges.
    EXPECT_NEAR(std::min(moved.getMinX(), PartOfWidth(view, 400).getMinX()), filmLeft, 1.0);
    EXPECT_NEAR(std::min(moved.getMinY(), PartOfWidth(view, 400).getMinY()), filmBottom, 1.0);
    EXPECT_LT(moved.getMaxX(), filmRight);
    EXPECT_FALSE(view.IsGroupSelected());

    // Nothing selected and nothing on the film: nothing to move.
    view.ClearScreen();
    // The part ends 700 left of the film and 800 below it, so the drawing is not empty and yet
    // nothing lies on the film.
    AddParts({RectRecord(filmLeft - 900, filmBottom - 900, filmLeft - 700, filmBottom - 800)});
    EXPECT_FALSE(designPage->AlignBottomLeft());
    ASSERT_EQ(MessageTexts().size(), 2u);
    EXPECT_EQ(MessageTexts()[1], L"MainWndDesignPromptTips: MainWndSelectBLAlign");
    EXPECT_EQ(driver.Text(L"OperatingPromptLabel").str(), L"CSM_THETIPS");
}

TEST_F(ModesTest, TheLayoutOptionGivesTwoViewsOnlyWithAPattern) {
    OpenDesignPage();
    auto* option = driver.FindAs<COptionUI>(L"FileCarTypeOpt");
    HWND pattern = window->GetModelPickViewHost();
    // The option is hidden and starts selected, so it is set directly, and cleared first to make
    // the next call a real change.
    option->Selected(false, true);
    option->Selected(true, true);
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(pattern));  // the pattern view is empty
    EXPECT_EQ(WindowRectOf(window->GetDesignViewHost()).right, 1280 - 1);

    std::vector<BlockLoopWire> loops{RectRecord(0, 0, 200, 100)};
    GetPatternView().AddDemain2Model(loops, false);
    option->Selected(false, true);
    EXPECT_FALSE(IsWindowVisible(pattern));
    option->Selected(true, true);
    EXPECT_TRUE(IsWindowVisible(pattern));
}

TEST_F(ModesTest, TheTabKindShowsOrHidesTheEditTools) {
    OpenDesignPage();
    const wchar_t* const tools[] = {L"ProjectFiles", L"ProjectModify", L"ToolsEnterEditCurve", L"ToolsRectSelectPart",
                                    L"ProjectCurveSegModify"};
    auto shown = [&] {
        std::vector<bool> visible;
        for (const wchar_t* name : tools)
            visible.push_back(driver.Find(name)->IsVisible());
        return visible;
    };
    designPage->ShowEditTools(false, false, false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false}));
    designPage->ShowEditTools(true, false, false);
    // Outside curve-point editing the lasso option and the curve-segment bar stay hidden, even
    // when the other tools are shown.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));

    // During curve-point editing the lasso option comes back with the tools.
    AddParts({RectRecord(100, 100, 500, 300)});
    GetDesignView().SelectAllModelSelected();
    driver.SelectOption(L"ToolsEnterEditCurve");
    designPage->ShowEditTools(false, true, true);
    // Hiding also covers the lasso option and the curve-segment bar, which entering the mode had
    // shown.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false}));
    designPage->ShowEditTools(true, true, true);
    // The lasso option returns but the curve-segment bar does not; this call shows the files and
    // modify bars.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false}));
}
