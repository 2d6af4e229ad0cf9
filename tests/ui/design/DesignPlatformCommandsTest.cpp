// The design platform's commands on the main window's real design view, through the page's
// buttons (the hidden ones through their members), with drawings built by the model editor.
#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "drawframe/CGLDrawFrame.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "view/CCreatePen.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Every key the commands show, with itself as its text.
const TipsLanguageMap& KeyTexts() {
    // The map is built once, on the first call, and lives until the program ends, so the returned
    // reference stays valid. With each key as its own text, a test can compare a message box or
    // the prompt with the key and needs no wording.
    static const TipsLanguageMap texts = [] {
        TipsLanguageMap map;
        for (const wchar_t* key : {L"MainWndDesignPromptTips",
                                   L"CSM_THETIPS",
                                   L"MainWndDesignTheTips",
                                   L"MainWndDesignSelectWaitMergedCurve",
                                   L"MainWndSelectMultipleParts",
                                   L"MainWndNonEditableDrawings",
                                   L"MainWndUnableGroupHighlighted",
                                   L"MainWndDesignSelectWaitSplitCurve",
                                   L"MainWndDesignSelectWaitCuttingCurve",
                                   L"MainWndDesignSelectWaitMirrorCurve",
                                   L"MainWndDesignSelectWaitIntersectCurve",
                                   L"MainWndDesignSelectTwoCurveGroup",
                                   L"MainWndDesignGroupUnionFail",
                                   L"MainWndDesignSelectWaitExclusiveCurve",
                                   L"MainWndDesignGroupExclusiveFail",
                                   L"MainWndDesignGroupIntersectFail",
                                   L"MainWndDesignSelectDeleteCurve",
                                   L"MainWndDelFailed",
                                   L"MainWndImportDataFirst",
                                   L"MainWndSelectDelCurveSegment",
                                   L"MainWndDesignSelectWaitScaleCurve",
                                   L"MainWndSelectPartsNest",
                                   L"MainWndErrorParts",
                                   L"MainWndSelectPartsCarType",
                                   L"MainWndSelectPartsCarTypeCancel",
                                   L"MainWndSinglePartMark",
                                   L"MainWndSinglePartClass",
                                   L"MainWndDesignEnterClearData",
                                   L"MainWndDesignCannotMarkDrawing",
                                   L"MainWndDesignSelectCutingGroupCopy",
                                   L"MainWndDesignSelectCutingGroupCut",
                                   L"MainWndDesignCannotUndo",
                                   L"MainWndDesignCannotRedo",
                                   L"MainWndCorrectStepValue",
                                   L"MainWndDesignExportProjectFileNull"})
            map[key] = key;
        return map;
    }();
    return texts;
}

// What the drawing holds before a command.
enum class Drawing {
    // A failing row's trace prints these as numbers counted from 0, so 0 is Empty and 4 is
    // CarType; a value put in the middle shifts those after it.
    Empty,
    NoneSelected,  // two parts
    OneSelected,   // two parts, the first selected
    TwoSelected,   // two apart, both selected
    CarType,       // two parts made the car-type pattern, all selected
    CarTypeNoneSelected,
    OpenOutline,      // an open curve beside a part, all selected
    OpenOutlineOnly,  // an open curve beside two parts, only it selected
};

using Command = bool (DesignPlatformWnd::*)();

// Opens the main window on its design page for each test and gives the tests drawings, command
// calls and the texts shown. The views come from global accessors and exist apart from the window,
// so they are cleared both before and after a test.
class DesignCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        GetDesignView().ClearScreen();
        GetPatternView().ClearScreen();
        UseLanguage(L"Keys", KeyTexts(), true);
        OpenMainWindow();
        // Wide enough for the whole top bar.
        SetWindowPos(window->GetHWND(), nullptr, 0, 0, 1920, 1000, SWP_NOMOVE | SWP_NOZORDER);
        driver.SelectOption(L"DesignPlatform");
        // As the design tool bar starts: the mouse works on the drawing, not on pictures.
        GetDesignView().SetLockPicture(true);
    }
    // A test may end with the pen still active, a copy under way or parts on either view, so the
    // operation and both drawings are reset here, before the base fixture takes down the rest.
    void TearDown() override {
        GetDesignView().InitModelOperation(false, true);
        GetDesignView().ClearScreen();
        GetPatternView().ClearScreen();
        MainWindowFixture::TearDown();
    }

    CGLDrawView& View() { return GetDesignView(); }

    // Starts from a cleared drawing, so the result doesn't depend on what an earlier case left.
    // The selection comes from the order of the steps: selecting everything reaches just the parts
    // added so far.
    void Build(Drawing drawing) {
        CGLDrawView& view = View();
        view.ClearScreen();
        if (drawing == Drawing::Empty)
            return;
        // Each is 300 by 200, and the gap from x = 300 to x = 500 keeps them apart: they have no
        // common area to unite or intersect, and a click at x = 350 or 450 hits neither.
        std::vector<BlockLoopWire> first{RectRecord(0, 0, 300, 200)};
        std::vector<BlockLoopWire> second{RectRecord(500, 0, 800, 200)};
        view.AddDemain2Model(first, false);
        // Must stand between the two additions: the first part is the only one there to select,
        // and the second comes in unselected.
        if (drawing == Drawing::OneSelected)
            view.SelectAllModelSelected();
        view.AddDemain2Model(second, false);
        // The pattern is built from the selected parts, so both are selected first. The selection
        // is then dropped, which is the final state for CarTypeNoneSelected; CarType selects
        // everything again further down.
        if (drawing == Drawing::CarType || drawing == Drawing::CarTypeNoneSelected) {
            view.SelectAllModelSelected();
            view.BuildCarTypeCurvePt();
            view.CancelSelectedGroup(false);
        }
        // Three points make an open corner from (0, 400) over (300, 400) to (300, 600). It lies
        // clear of the parts, which end at y = 200.
        if (drawing == Drawing::OpenOutline)
            view.AddGLCurve(std::vector<Position3D>{Position3D(0, 400, 0, 1), Position3D(300, 400, 0, 1),
                                                    Position3D(300, 600, 0, 1)},
                            true, false);
        if (drawing == Drawing::OpenOutlineOnly)
            view.AddGLCurve(std::vector<Position3D>{Position3D(0, 400, 0, 1), Position3D(300, 400, 0, 1)}, true, false);
        if (drawing == Drawing::TwoSelected || drawing == Drawing::CarType || drawing == Drawing::OpenOutline)
            view.SelectAllModelSelected();
        // No call here selects a single curve, so each group's flag is set one by one. A group
        // whose first outer curve is open becomes selected and the others are unselected; the
        // empty check keeps outers[0] from being read in a group without outer curves.
        if (drawing == Drawing::OpenOutlineOnly) {
            for (auto& [id, group] : view.GetModel()->GetGroupMap()) {
                std::vector<CGLCurve*> outers;
                group.GetOuterCurve(outers);
                group.SetSelected(!outers.empty() && !outers[0]->IsClosed());
            }
        }
        // The view takes a new fit into its projection when it paints, so the messages are pumped
        // here. Without that CanvasPoint could convert with the fit of the previous drawing.
        view.UpdateViewRect(true);
        driver.PumpUntilIdle();
    }

    // The whole project as text, so that one comparison before and after a command shows whether
    // it changed the drawing. Both sides must be saved with the same flags.
    std::string DrawingText() {
        std::string out;
        View().SaveProject2String(out, false, false);
        return out;
    }

    // A visible button is clicked; a hidden one's command is called.
    void Press(const wchar_t* control, Command command) {
        // Either way the messages are pumped before the caller looks at the result. The command's
        // own answer is dropped here, so a test that checks it calls the member directly.
        if (driver.IsVisible(control))
            driver.Click(control);
        else
            (designPage->*command)();
        driver.PumpUntilIdle();
    }

    // Returns the texts of the boxes recorded so far and checks each caption on the way. The list
    // grows during a test, so callers compare its size with an earlier one or look at the last
    // entry. With another language pack the caption is no longer the key, and such a test reads
    // the driver's records itself.
    std::vector<std::wstring> MessageTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes()) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, L"MainWndDesignPromptTips");
        }
        return texts;
    }

    std::size_t Groups() { return GroupsOf(*View().GetModel()).size(); }

    // The main window's point over a world point of the design view.
    POINT CanvasPoint(double x, double y) {
        // WorldToScreen counts from the view's own corner, so the host's place in the window is
        // added: with the host at (200, 100), the view's point (50, 30) becomes (250, 130).
        // Nothing is repainted here, so the view must have painted its latest fit before the call.
        CPoint screen;
        View().getGLDrawFrame()->WorldToScreen(Position3D(x, y, 0, 1), screen);
        const RECT host = WindowRectOf(window->GetDesignViewHost());
        return POINT{host.left + screen.x, host.top + screen.y};
    }

    std::wstring Prompt() { return driver.Text(L"OperatingPromptLabel").str(); }

    // Replaces an edit's text as a user would, then moves the focus away.
    void RetypeAndLeave(const wchar_t* edit, const std::wstring& text) {
        driver.Click(edit);
        driver.SendKey(VK_END);  // the click left the caret where it landed
        // One backspace for each character, typed from the end: "2.50" takes four, and an empty
        // edit takes none.
        driver.Type(std::wstring(driver.Text(edit).GetLength(), L'\b'));
        driver.Type(text);
        // The edit's text is judged when the focus leaves it, so another edit is clicked. For the
        // same reason this helper can't be used on ToolsSumLengthEdit itself, where the focus
        // would stay.
        driver.Click(L"ToolsSumLengthEdit");
        driver.PumpUntilIdle();
    }
};

// One row of the refusal table. The control and the command must stand for the same action,
// because the row is run through the member and, if the button is visible, through the button as
// well.
struct CommandCase {
    const wchar_t* control;
    Command command;
    Drawing drawing;
    const wchar_t* message;  // null: none
};

}  // namespace

// Runs each row on a fresh drawing, first by calling the command, which gives its answer, and then
// by clicking the button if the layout shows it. Both ways must raise the same single message.
TEST_F(DesignCommandsTest, EachCommandChecksTheSelectionInItsOrderAndRefusesWithItsMessage) {
    using W = DesignPlatformWnd;
    // Rows for one command differ in the drawing, which shows which check comes first. For
    // ModifyMerge an unselected car-type pattern gives the message for an empty selection, while
    // the selected pattern gives the one for drawings that can't be edited.
    const CommandCase cases[] = {
        {L"ModifyMerge", &W::GroupSelectedParts, Drawing::NoneSelected, L"MainWndDesignSelectWaitMergedCurve"},
        {L"ModifyMerge", &W::GroupSelectedParts, Drawing::Empty, L"MainWndDesignSelectWaitMergedCurve"},
        {L"ModifyMerge", &W::GroupSelectedParts, Drawing::OneSelected, L"MainWndSelectMultipleParts"},
        {L"ModifyMerge", &W::GroupSelectedParts, Drawing::CarType, L"MainWndNonEditableDrawings"},
        {L"ModifyMerge", &W::GroupSelectedParts, Drawing::CarTypeNoneSelected, L"MainWndDesignSelectWaitMergedCurve"},
        {L"ModifyLineSplit", &W::UngroupSelectedParts, Drawing::NoneSelected, L"MainWndDesignSelectWaitSplitCurve"},
        {L"ModifyLineSplit", &W::UngroupSelectedParts, Drawing::CarType, L"MainWndNonEditableDrawings"},
        {L"ModifyBlockSplit", &W::SplitBlocks, Drawing::NoneSelected, L"MainWndDesignSelectWaitSplitCurve"},
        {L"ModifyCutting", &W::CutSelectedPart, Drawing::NoneSelected, L"MainWndDesignSelectWaitCuttingCurve"},
        {L"ModifyCutting", &W::CutSelectedPart, Drawing::CarType, L"MainWndNonEditableDrawings"},
        {L"ModifyMirror", &W::MirrorSelectedParts, Drawing::NoneSelected, L"MainWndDesignSelectWaitMirrorCurve"},
        {L"ModifyMirror", &W::MirrorSelectedParts, Drawing::CarType, L"MainWndNonEditableDrawings"},
        {L"ModifyBooleanUnion", &W::UniteSelectedParts, Drawing::NoneSelected,
         L"MainWndDesignSelectWaitIntersectCurve"},
        {L"ModifyBooleanUnion", &W::UniteSelectedParts, Drawing::CarType, L"MainWndNonEditableDrawings"},
        {L"ModifyBooleanUnion", &W::UniteSelectedParts, Drawing::OneSelected, L"MainWndDesignSelectTwoCurveGroup"},
        {L"ModifyBooleanUnion", &W::UniteSelectedParts, Drawing::TwoSelected, L"MainWndDesignGroupUnionFail"},
        {L"ModifyBooleanXor", &W::XorSelectedParts, Drawing::NoneSelected, L"MainWndDesignSelectWaitExclusiveCurve"},
        {L"ModifyBooleanXor", &W::XorSelectedParts, Drawing::OneSelected, L"MainWndDesignSelectTwoCurveGroup"},
        {L"ModifyBooleanCut", &W::IntersectSelectedParts, Drawing::TwoSelected, L"MainWndDesignGroupIntersectFail"},
        {L"ModifySelectedCurveSplit", &W::PunchHole, Drawing::NoneSelected, L"MainWndDesignGroupExclusiveFail"},
        {L"ModifySelectedCurveSplit", &W::PunchHole, Drawing::TwoSelected, L"MainWndDesignGroupExclusiveFail"},
        {L"ModifyDelete", &W::DeleteSelectedParts, Drawing::NoneSelected, L"MainWndDesignSelectDeleteCurve"},
        {L"ModifyDeleteCurve", &W::RemoveHole, Drawing::Empty, L"MainWndImportDataFirst"},
        {L"ModifyDeleteCurveSeg", &W::TrimCurveSegment, Drawing::TwoSelected, L"MainWndSelectDelCurveSegment"},
        {L"ModifyEditSize", &W::ScaleSelection, Drawing::NoneSelected, L"MainWndDesignSelectWaitScaleCurve"},
        {L"ModifyAIAutoSetType", &W::StartSmartNesting, Drawing::NoneSelected, L"MainWndSelectPartsNest"},
        // An open curve is no piece to nest: alone it leaves nothing selected.
        {L"ModifyAIAutoSetType", &W::StartSmartNesting, Drawing::OpenOutlineOnly, L"MainWndSelectPartsNest"},
        {L"ModifyMarkName", &W::NameSelectedPart, Drawing::TwoSelected, L"MainWndSinglePartMark"},
        {L"ModifyMarkClr", &W::ClassifySelectedParts, Drawing::NoneSelected, L"MainWndSinglePartClass"},
        {L"ModifyBuildCarType", &W::BuildCarTypePattern, Drawing::NoneSelected, L"MainWndSelectPartsCarType"},
        {L"ModifyCancelBuildCarType", &W::CancelCarTypePattern, Drawing::TwoSelected,
         L"MainWndSelectPartsCarTypeCancel"},
        {L"DrawingCopyBtn", &W::CopySelectedParts, Drawing::NoneSelected, L"MainWndDesignSelectCutingGroupCopy"},
        {L"DrawingCutBtn", &W::CutSelectedParts, Drawing::NoneSelected, L"MainWndDesignSelectCutingGroupCut"},
        {L"FileDataMark", &W::RemarkDrawing, Drawing::TwoSelected, L"MainWndDesignCannotMarkDrawing"},
        // Top-left alignment says nothing, whether the view moves the parts or refuses.
        {L"ModifyLUAlign", &W::AlignTopLeft, Drawing::NoneSelected, nullptr},
        {L"ModifyLUAlign", &W::AlignTopLeft, Drawing::TwoSelected, nullptr},
        {L"ModifyLUAlign", &W::AlignTopLeft, Drawing::CarType, nullptr},
    };
    for (const CommandCase& c : cases) {
        // Names the row in a failure, for example "ModifyMerge with drawing 4" for the selected
        // car-type pattern.
        SCOPED_TRACE(std::wstring(c.control) + L" with drawing " + std::to_wstring(static_cast<int>(c.drawing)));
        Build(c.drawing);
        // Checks that the pattern was really built and selected; otherwise the row would test two
        // ordinary parts. A failed ASSERT ends the whole test, so the later rows don't run.
        if (c.drawing == Drawing::CarType) {
            ASSERT_TRUE(View().IsCarTypeCurveSelected());
        }
        // Boxes pile up over the rows, so each row counts from here: with 5 before it, the direct
        // call must bring 6 and the click 7.
        const std::size_t before = driver.MessageBoxes().size();
        const std::string drawingBefore = DrawingText();
        // Called through the member even where a button is visible, since a click would not hand
        // back the bool.
        const bool result = (designPage->*c.command)();
        driver.PumpUntilIdle();
        const std::vector<std::wstring> texts = MessageTexts();
        // A row without a message ends here: its answer and drawing aren't compared, because the
        // alignment may really have moved the parts.
        if (c.message == nullptr) {
            EXPECT_EQ(texts.size(), before);
            continue;
        }
        EXPECT_FALSE(result);
        // Must stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_EQ(texts.size(), before + 1);
        EXPECT_EQ(texts.back(), c.message);
        EXPECT_EQ(DrawingText(), drawingBefore);  // a refusal changes nothing
        // The same through the button, where the layout shows it.
        if (driver.IsVisible(c.control)) {
            // Built again so that the click meets the same drawing and selection as the direct
            // call did.
            Build(c.drawing);
            Press(c.control, c.command);
            ASSERT_EQ(MessageTexts().size(), before + 2);
            EXPECT_EQ(MessageTexts().back(), c.message);
        }
    }
}

// Follows the number of groups through the commands: two selected parts become one, then two
// again, and a part lying inside another is taken into it.
TEST_F(DesignCommandsTest, GroupAndUngroupChangeThePartsAndPunchingAHoleLeavesThePromptAtTheTips) {
    Build(Drawing::TwoSelected);
    driver.Click(L"ModifyMerge");
    EXPECT_EQ(Groups(), 1u);
    // Ungrouping works on the selection, so the merged group is selected explicitly and the step
    // doesn't rely on what merging left selected.
    View().SelectAllModelSelected();
    driver.Click(L"ModifyLineSplit");
    EXPECT_EQ(Groups(), 2u);

    Build(Drawing::NoneSelected);
    // A text the program doesn't use here, so finding CSM_THETIPS afterwards proves that the
    // command wrote the prompt even though it refused.
    driver.Find(L"OperatingPromptLabel")->SetText(L"before");
    driver.Click(L"ModifySelectedCurveSplit");
    // Compares the complete list, so it also shows that grouping and ungrouping raised no box.
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignGroupExclusiveFail"});
    EXPECT_EQ(Prompt(), L"CSM_THETIPS");

    // A part inside another becomes its hole.
    View().ClearScreen();
    // The inner square, 100 to 200 both ways, lies wholly within the outer one, 0 to 400, without
    // touching its edge.
    std::vector<BlockLoopWire> outer{RectRecord(0, 0, 400, 400)}, inner{RectRecord(100, 100, 200, 200)};
    View().AddDemain2Model(outer, false);
    View().AddDemain2Model(inner, false);
    View().SelectAllModelSelected();
    EXPECT_TRUE(designPage->PunchHole());
    EXPECT_EQ(Groups(), 1u);
}

// A curve drawn inside a piece is its hole already: punching the piece alone has nothing to do,
// and the program's words ask for two parts, one inside the other, rather than tell of a failure.
TEST_F(DesignCommandsTest, PunchingAPieceThatHoldsItsHoleAlreadyAsksForTwoPartsOneInsideTheOther) {
    // Replaces the key texts from SetUp, because this test is about the actual words. The box is
    // therefore read from the driver's records and not through MessageTexts, which expects the key
    // as caption.
    UseChinesePack();
    View().ClearScreen();
    std::vector<BlockLoopWire> outer{RectRecord(0, 0, 400, 400)};
    View().AddDemain2Model(outer, false);
    View().AddGLCurve(RectPoints(100, 100, 200, 200), false, false);  // as the rectangle tool draws it
    // One group and not two shows that the drawn curve joined the piece. The domain and curve
    // counts below confirm it: one domain with two curves, the outline and the hole.
    ASSERT_EQ(Groups(), 1u);
    std::vector<CGLCurveDomain*> domains;
    GroupsOf(*View().GetModel()).front()->GetAllDomain(domains);
    ASSERT_EQ(domains.size(), 1u);
    std::vector<CGLCurve*> curves;
    domains[0]->GetAllCurve(curves);
    ASSERT_EQ(curves.size(), 2u);  // the drawn square is the piece's hole
    // Everything is selected, yet that is only one part, which is the case the message has to
    // explain.
    View().SelectAllModelSelected();
    std::string before;
    View().SaveProject2String(before, false, false);

    driver.Click(L"ModifySelectedCurveSplit");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, L"请选择两个部件，其中一个在另一个之内！");
    std::string after;
    View().SaveProject2String(after, false, false);
    EXPECT_EQ(after, before);
}

// Compares the history's length before and after each command, so that each can be undone in one
// step, and checks that neither raises a box.
TEST_F(DesignCommandsTest, BuildingAndCancellingTheCarTypePatternAddOneUndoEntryEach) {
    Build(Drawing::TwoSelected);
    std::size_t entries = View().GetHistory().size();
    EXPECT_TRUE(designPage->BuildCarTypePattern());
    EXPECT_EQ(View().GetHistory().size(), entries + 1);
    // Cancelling refuses unless the pattern is selected, so it is selected again; the ASSERT makes
    // sure that the next call meets that state.
    View().SelectAllModelSelected();
    ASSERT_TRUE(View().IsCarTypeCurveSelected());
    // Counted afresh, because building the pattern has already added an entry.
    entries = View().GetHistory().size();
    EXPECT_TRUE(designPage->CancelCarTypePattern());
    EXPECT_EQ(View().GetHistory().size(), entries + 1);
    EXPECT_FALSE(View().IsCarTypeCurveSelected());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignCommandsTest, DeleteWithOnlyAPickedHoleRemovesItAndRefreshesTheUsedSize) {
    // A piece of 600 by 400 with a hole from (200, 100) to (400, 300); the click at (300, 200)
    // below lands in the middle of that hole.
    CGLCurveGroup holed = RectPiece(0, 0, 600, 400, {Rect(200, 100, 400, 300)});
    ASSERT_TRUE(View().GetModel()->AddCurveGroup(holed, false));
    View().UpdateViewRect(true);
    driver.PumpUntilIdle();
    // This button starts the picking of a hole, so it has to come before the click on the canvas.
    driver.Click(L"ModifyDeleteCurve");
    driver.ClickAt(CanvasPoint(300, 200));  // inside the hole
    driver.PumpUntilIdle();
    // Both conditions matter: with a part selected the delete command would have a part to delete,
    // and with no hole picked it would have nothing to work on.
    ASSERT_FALSE(View().IsGroupSelected());
    ASSERT_TRUE(View().IsDelFeatureHoleSelected());
    // A marker text: the 0.00mm expected below can then only come from a refresh by the delete
    // command.
    driver.Find(L"ToolsSumWidthEdit")->SetText(L"stale");
    driver.Click(L"ModifyDelete");
    EXPECT_TRUE(driver.MessageBoxes().empty());
    std::vector<CGLCurveDomain*> domains;
    ASSERT_EQ(Groups(), 1u);
    GroupsOf(*View().GetModel())[0]->GetAllDomain(domains);
    ASSERT_EQ(domains.size(), 1u);
    std::vector<CGLCurve> holes;
    domains[0]->GetHoleCurve(holes);
    EXPECT_TRUE(holes.empty());
    EXPECT_EQ(driver.Text(L"ToolsSumWidthEdit").str(), L"0.00mm");  // nothing selected
    EXPECT_EQ(Prompt(), L"CSM_THETIPS");
}

// Asks three times: Cancel must change nothing, OK through the button empties both views, and OK
// through the member gives the answer true.
TEST_F(DesignCommandsTest, ClearAnsweredWithCancelKeepsEverythingAndWithOkEmptiesBothViewsInTheSingleLayout) {
    Build(Drawing::TwoSelected);
    std::vector<BlockLoopWire> pattern{RectRecord(0, 0, 200, 100)};
    GetPatternView().AddDemain2Model(pattern, false);
    // Brings up the second view, and the ASSERT confirms it. Only then does its being hidden after
    // the clearing show a change of layout.
    window->LayoutDrawViews(false, true);
    ASSERT_TRUE(IsWindowVisible(window->GetModelPickViewHost()));
    const std::string before = DrawingText();

    // The answer is set before the command, because the box opens and is answered while the
    // command is still running.
    driver.AnswerNextMessageBox(IDCANCEL);
    EXPECT_FALSE(designPage->ClearDrawing());
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, L"MainWndDesignEnterClearData");
    // The low four bits of the type hold the set of buttons and the icon lies above them, so the
    // mask drops it: MB_OKCANCEL with a question icon is 0x21, and 0x21 & 0xF is 1, which is
    // MB_OKCANCEL.
    EXPECT_EQ(driver.MessageBoxes()[0].type & 0xF, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(DrawingText(), before);
    EXPECT_FALSE(GetPatternView().IsEmpty());

    driver.AnswerNextMessageBox(IDOK);
    driver.Click(L"FilesClearData");
    EXPECT_TRUE(View().IsEmpty());
    EXPECT_TRUE(GetPatternView().IsEmpty());
    EXPECT_FALSE(IsWindowVisible(window->GetModelPickViewHost()));
    EXPECT_EQ(Prompt(), L"CSM_THETIPS");
    // The key's command answers with the dialog's answer.
    driver.AnswerNextMessageBox(IDOK);
    // Both views are empty by now, and the command still asks and still answers true.
    EXPECT_TRUE(designPage->ClearDrawing());
}

TEST_F(DesignCommandsTest, UndoRefusesWithNothingToUndoAndLeavingCurvePointSelectionUnselectsItsOption) {
    Build(Drawing::Empty);  // the history is empty
    driver.Click(L"ModifyUndo");
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignCannotUndo"});
    driver.Click(L"ModifyRedo");
    EXPECT_EQ(MessageTexts().back(), L"MainWndDesignCannotRedo");

    // A part added, then undone while curve-point selection is on.
    Build(Drawing::TwoSelected);
    // Records the state with two parts, which is where undo has to return. The second AddHistory
    // records the state with three, so undo goes from 3 groups to 2 and redo from 2 back to 3.
    View().AddHistory(0);
    std::vector<BlockLoopWire> third{RectRecord(0, 500, 100, 600)};
    View().AddDemain2Model(third, false);
    View().AddHistory(0);
    // The option's mark and the view's select mode are separate states, so the test sets both to
    // stand for an active curve-point selection.
    driver.FindAs<COptionUI>(L"ToolsEnterEditCurve")->Selected(true, false);
    View().SetSelectMode(1);
    // The two refusals above are already recorded, so undo is compared with this count and not
    // with an empty list.
    const std::size_t messages = driver.MessageBoxes().size();
    driver.Click(L"ModifyUndo");
    EXPECT_EQ(driver.MessageBoxes().size(), messages);
    EXPECT_EQ(Groups(), 2u);
    EXPECT_FALSE(driver.IsSelected(L"ToolsEnterEditCurve"));
    EXPECT_EQ(Prompt(), L"CSM_THETIPS");
    driver.Click(L"ModifyRedo");
    EXPECT_EQ(Groups(), 3u);
}

// Checks that undo takes back points of the unfinished path and leaves the drawing and the active
// tool alone.
TEST_F(DesignCommandsTest, UndoWithThePenActiveWorksInsideThePen) {
    Build(Drawing::NoneSelected);
    View().CreateGLCurve(CreateObject::Pen);
    // The pen is started on the view directly and not through a tool button, so the state that
    // goes with it is set by hand; undo must leave it at 2.
    GetAppGlobalData().designPickState.activeToolState = 2;
    driver.ClickAt(CanvasPoint(350, 20));  // between the two parts
    driver.ClickAt(CanvasPoint(450, 20));
    driver.ClickAt(CanvasPoint(450, 180));
    auto* pen = dynamic_cast<CCreatePen*>(View().GetCurrentTool());
    // The cast gives null if the current tool is no pen, so the test has to stop here before it
    // reads the paths.
    ASSERT_NE(pen, nullptr);
    const std::size_t points = pen->GetPaths().back().controlPoints.size();
    ASSERT_GE(points, 2u);
    const std::size_t groups = Groups();
    driver.Click(L"ModifyUndo");
    EXPECT_EQ(View().GetCurrentTool(), pen);  // the pen stays
    // Asks only for fewer points than before, not for exactly one less.
    EXPECT_LT(pen->GetPaths().back().controlPoints.size(), points);
    EXPECT_EQ(GetAppGlobalData().designPickState.activeToolState, 2);
    EXPECT_EQ(Groups(), groups);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignCommandsTest, CopyThenAClickPlacesTheCopiesAndPasteWithoutCopyOnlyRefreshes) {
    // Gives the view its own tips, so that the prompt after copying can be told from the general
    // one.
    View().InitTipsLanguage({{L"CSM_THETIPS", L"tips"}, {L"CSM_CopyOperationTIPS", L"copy tips"}});
    Build(Drawing::NoneSelected);
    driver.Find(L"ToolsSumWidthEdit")->SetText(L"stale");
    driver.Find(L"OperatingPromptLabel")->SetText(L"before");
    const std::string before = DrawingText();
    driver.Click(L"DrawingPasteBtn");
    EXPECT_EQ(DrawingText(), before);
    EXPECT_EQ(driver.Text(L"ToolsSumWidthEdit").str(), L"0.00mm");
    EXPECT_EQ(Prompt(), View().GetTipMess());
    EXPECT_FALSE(View().GetTipMess().empty());
    // Called directly for the answer: without a copy, paste reports false.
    EXPECT_FALSE(designPage->PasteParts());

    Build(Drawing::OneSelected);
    // Set to a value other than 0, so that the 0 after the click shows that the copy command ended
    // the active tool.
    GetAppGlobalData().designPickState.activeToolState = 1;
    driver.Click(L"DrawingCopyBtn");
    EXPECT_EQ(GetAppGlobalData().designPickState.activeToolState, 0);
    // Copying alone adds nothing; the third group comes only with the paste below, which adds a
    // copy of the one selected part.
    EXPECT_EQ(Groups(), 2u);
    EXPECT_EQ(Prompt(), L"copy tips");
    // The click fixes the place; paste puts the copies there.
    driver.MouseMove(CanvasPoint(400, 100));
    driver.ClickAt(CanvasPoint(400, 100));
    driver.PumpUntilIdle();
    driver.Click(L"DrawingPasteBtn");
    EXPECT_EQ(Groups(), 3u);
    // Fits and repaints the view so that the screenshot shows the pasted copy.
    View().UpdateViewRect(true);
    InvalidateRect(window->GetDesignViewHost(), nullptr, FALSE);
    EXPECT_TRUE(driver.Screenshot(window->GetHWND(), CUITestDriver::ScreenshotFolder() + "/design_commands_paste.png"));
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignCommandsTest, TheScaleEditsShowAHundredOnFocusAndTheStepEditTakesOnlyANumberThatFitsAFloat) {
    // Any text but the expected 100.0 serves here: it shows that the click, which brings the
    // focus, rewrites the edit.
    driver.Find(L"ToolsSumLengthScale")->SetText(L"37");
    driver.Click(L"ToolsSumLengthScale");
    EXPECT_EQ(driver.Text(L"ToolsSumLengthScale").str(), L"100.0");
    driver.Click(L"ToolsSumWidthScale");
    EXPECT_EQ(driver.Text(L"ToolsSumWidthScale").str(), L"100.0");

    // The sign is dropped: -2.5 is accepted without a message and becomes a step of 2.5.
    RetypeAndLeave(L"ToolsTransStepEdit", L"-2.5");
    EXPECT_DOUBLE_EQ(View().GetTransStep(), 2.5);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // No number at all, an empty text, a number beyond the float range, whose end is about 3.4e38,
    // and a number with more text after it. Each must raise exactly one message and leave the step
    // at 2.5.
    for (const wchar_t* refused : {L"abc", L"", L"1e39", L"2.5mm"}) {
        SCOPED_TRACE(refused);
        const std::size_t before = driver.MessageBoxes().size();
        RetypeAndLeave(L"ToolsTransStepEdit", refused);
        ASSERT_EQ(driver.MessageBoxes().size(), before + 1);
        EXPECT_EQ(MessageTexts().back(), L"MainWndCorrectStepValue");
        EXPECT_DOUBLE_EQ(View().GetTransStep(), 2.5);
    }
}

TEST_F(DesignCommandsTest, SmartNestingOpensTheNestingDialogModelessAndAnswersFalse) {
    Build(Drawing::TwoSelected);
    GetAppGlobalData().designPickState.activeToolState = 1;
    EXPECT_FALSE(designPage->StartSmartNesting());
    // The command returns while its dialog is open, and the new dialog is then the active window
    // of this thread, so it can be found without a handle from the command.
    const HWND dialog = GetActiveWindow();
    wchar_t name[64] = {};
    GetClassNameW(dialog, name, 64);
    EXPECT_EQ(std::wstring(name), L"CarDataNestWnd");
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowEnabled(window->GetHWND()));  // modeless
    EXPECT_EQ(GetAppGlobalData().designPickState.activeToolState, 0);
    EXPECT_EQ(Prompt(), L"CSM_THETIPS");
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // The modeless dialog outlives the call that opened it, so the test ends it and pumps its last
    // messages before the fixture takes the main window down.
    DestroyWindow(dialog);
    driver.PumpUntilIdle();
}

TEST_F(DesignCommandsTest, TheFourKeysStartTheirCommands) {
    // Holds the modifier just while the key is sent and lets it go before pumping, so that it
    // can't reach the next key.
    const auto press = [&](UINT key, UINT modifier) {
        driver.HoldKey(modifier, true);
        driver.SendKey(key);
        driver.HoldKey(modifier, false);
        driver.PumpUntilIdle();
    };
    Build(Drawing::NoneSelected);
    press('G', VK_CONTROL);
    press('Q', VK_CONTROL);
    // With nothing selected, the two refusals show which command each key started: grouping for
    // Ctrl+G and ungrouping for Ctrl+Q.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::wstring>{L"MainWndDesignSelectWaitMergedCurve", L"MainWndDesignSelectWaitSplitCurve"}));
    View().SelectAllModelSelected();
    press('G', VK_CONTROL);
    EXPECT_EQ(Groups(), 1u);
    bool filmDialog = false;
    // Has to be registered before the key is sent: the dialog is modal, so the key press doesn't
    // return until the handler has closed it.
    driver.OnModal(L"DesignFilmSettingWnd", [&](CUITestDriver& d, CWindowWnd*) {
        filmDialog = true;
        d.Click(L"FilmSettingCloseBtn");
    });
    press('F', VK_CONTROL);
    driver.Use(window->GetHWND());
    EXPECT_TRUE(filmDialog);
    // Still the two refusals from the start: neither grouping the selected parts nor the film
    // dialog raised a box.
    EXPECT_EQ(driver.MessageBoxes().size(), 2u);
    driver.AnswerNextMessageBox(IDOK);
    press(VK_DELETE, VK_SHIFT);
    // Guards the access to the third record in the next line.
    ASSERT_EQ(driver.MessageBoxes().size(), 3u);
    EXPECT_EQ(driver.MessageBoxes()[2].text, L"MainWndDesignEnterClearData");
    EXPECT_TRUE(View().IsEmpty());
}

TEST_F(DesignCommandsTest, ClearAndCancelTakeBackTheToolBarsMeasuringAndPictureOptions) {
    // The tool bar is a window of its own, so its options are looked up through it and not through
    // the driver, which works on the main window.
    CToolWndBase* bar = window->GetDesignBtnWnd();
    ASSERT_NE(bar, nullptr);
    auto* measure = dynamic_cast<COptionUI*>(bar->FindControl(L"ToolsMeasureDist"));
    auto* lock = dynamic_cast<COptionUI*>(bar->FindControl(L"ToolsLockPicture"));
    ASSERT_NE(measure, nullptr);
    ASSERT_NE(lock, nullptr);

    Build(Drawing::TwoSelected);
    // Both options are switched on by hand, so that their state after the clearing tells whether
    // the command took them back.
    measure->Selected(true, false);
    lock->Selected(true, false);
    driver.AnswerNextMessageBox(IDCANCEL);
    EXPECT_FALSE(designPage->ClearDrawing());
    EXPECT_TRUE(measure->IsSelected());  // nothing changes without the confirmation
    EXPECT_TRUE(lock->IsSelected());
    driver.AnswerNextMessageBox(IDOK);
    EXPECT_TRUE(designPage->ClearDrawing());
    EXPECT_FALSE(measure->IsSelected());
    EXPECT_FALSE(lock->IsSelected());  // no picture is left to lock

    // Cancelling the operation also lets the pictures go when there are none.
    Build(Drawing::TwoSelected);
    // The parts are still selected from Build and the option is on, so both checks after
    // cancelling show a real change.
    lock->Selected(true, false);
    EXPECT_TRUE(designPage->CancelOperation());
    EXPECT_FALSE(lock->IsSelected());
    EXPECT_FALSE(View().IsGroupSelected());
    EXPECT_EQ(Prompt(), L"CSM_THETIPS");
}
