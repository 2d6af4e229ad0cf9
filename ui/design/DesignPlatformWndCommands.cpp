// The commands of the design platform: the edits of the selected parts, the car-type pattern,
// names and classes, the clipboard, undo and redo, and the file, canvas and history commands.
// Each checks the design view in a fixed order, refuses with a message box when a check fails,
// then starts the view operation or opens its dialog and keeps the prompt and the used-size
// fields in step.
#include "ui/design/DesignPlatformWnd.h"

#include "app/DrawViews.h"
#include "app/FileDialogs.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/SavedDrawingOpenTasks.h"
#include "service/tasks/TaskFrame.h"
#include "ui/design/DesignDialogLaunchers.h"
#include "ui/design/DesignWorkspaceState.h"
#include "ui/design/ImportPictureRequest.h"

#include <cmath>
#include <cstdlib>

namespace {

// "tool off": no interactive tool in use.
void ToolOff() {
    // The tool state lives outside this class, and the message side reads the same value: while it
    // is 0, SyncWithDesignView deselects the drawing options of the left column. Setting it here
    // is therefore enough, and no command has to reset those options itself.
    ActiveToolState() = 0;
}

int DisplayUnit() {
    return GetAppGlobalData().appSettings.GetUserUnit();
}

}  // namespace

// Without a main window this gives a null handle, which MessageBoxW takes as a box with no owner.
HWND DesignPlatformWnd::OwnerWindow() const {
    return m_pOwner != nullptr ? m_pOwner->GetHWND() : nullptr;
}

// The constant false lets a command show its message and end in one statement, as in "return
// RefuseWith(key)".
bool DesignPlatformWnd::RefuseWith(const wchar_t* key) const {
    ShowMessage(key, L"MainWndDesignPromptTips");
    return false;
}

// The selection test comes first, so an empty selection gets the command's own message, and the
// car-type message appears just when something is selected. Callers run this before they change
// the prompt, the tool or the view, PunchHole's prompt excepted.
bool DesignPlatformWnd::CheckEditableSelection(const wchar_t* nothingSelectedKey) const {
    CGLDrawView& view = GetDesignView();
    if (!view.IsGroupSelected())
        return RefuseWith(nothingSelectedKey);
    if (view.IsCarTypeCurveSelected())
        return RefuseWith(L"MainWndNonEditableDrawings");
    return true;
}

void DesignPlatformWnd::SetPrompt(const wchar_t* key) {
    if (CControlUI* label = Control(L"OperatingPromptLabel"))
        label->SetText(GetLanguageText(key).c_str());
}

// Acts on a real change of state only, so a repeated call leaves the option untouched. A null
// option is accepted, which lets callers pass the result of DesignToolBarOption unchecked.
void DesignPlatformWnd::SetOptionSelected(COptionUI* option, bool selected) {
    if (option != nullptr && option->IsSelected() != selected)
        option->Selected(selected, true);
}

// These options sit in the separate tool bar window, so Control(), which serves this page, is not
// used for them. The result is null without a main window or a bar, for an unknown name, and for a
// control that is not an option.
COptionUI* DesignPlatformWnd::DesignToolBarOption(const wchar_t* name) const {
    CToolWndBase* bar = m_pOwner != nullptr ? m_pOwner->GetDesignBtnWnd() : nullptr;
    return bar != nullptr ? dynamic_cast<COptionUI*>(bar->FindControl(name)) : nullptr;
}

// ---- edits of the selected parts ----

bool DesignPlatformWnd::GroupSelectedParts() {
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignSelectWaitMergedCurve"))
        return false;
    SetPrompt(L"CSM_THETIPS");
    ToolOff();
    // The merge reports its two refusals as -1 and -2, each with its own message; whatever else it
    // returns counts as grouped. The tool and the prompt have been reset by then, even when the
    // merge refuses.
    switch (view.MergeSelectedCurveGroup()) {
    case -1:
        return RefuseWith(L"MainWndSelectMultipleParts");
    case -2:
        return RefuseWith(L"MainWndUnableGroupHighlighted");
    default:
        return true;
    }
}

bool DesignPlatformWnd::SplitSelection(SplitKind kind) {
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignSelectWaitSplitCurve"))
        return false;
    SetPrompt(L"CSM_THETIPS");
    ToolOff();
    // The view receives the enumerator's number, so renumbering SplitKind changes which split is
    // made. The view's answer is not read: true means that the split was requested.
    view.SplitSelectedCurveGroup(static_cast<int>(kind));
    return true;
}

bool DesignPlatformWnd::UngroupSelectedParts() {
    return SplitSelection(SplitKind::Parts);
}

bool DesignPlatformWnd::SplitBlocks() {
    return SplitSelection(SplitKind::Blocks);
}

bool DesignPlatformWnd::CutSelectedPart() {
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignSelectWaitCuttingCurve"))
        return false;
    ToolOff();
    // This starts an interactive mode and returns; the cut itself follows from what the user does
    // on the canvas. The tool goes off before the mode starts and the tip is shown after it, an
    // order the mirror command keeps too.
    view.EnterCutCurveDomain();
    ShowCurrentTip();
    return true;
}

bool DesignPlatformWnd::MirrorSelectedParts() {
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignSelectWaitMirrorCurve"))
        return false;
    ToolOff();
    view.EnterMirrorSelectedCurveDomain();
    ShowCurrentTip();
    return true;
}

bool DesignPlatformWnd::UniteSelectedParts() {
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignSelectWaitIntersectCurve"))
        return false;
    ToolOff();
    // The view answers -1 when the selection does not offer two curve groups and 0 when the union
    // itself failed, so the user learns which of the two to correct.
    switch (view.UnionCurveDomain()) {
    case -1:
        return RefuseWith(L"MainWndDesignSelectTwoCurveGroup");
    case 0:
        return RefuseWith(L"MainWndDesignGroupUnionFail");
    default:
        return true;
    }
}

// The view's intersection changes nothing; the command reports that as a failure, as union and
// exclusive or report theirs.
bool DesignPlatformWnd::IntersectSelectedParts() {
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignSelectWaitIntersectCurve"))
        return false;
    ToolOff();
    if (view.IntersectionCurveDomain() == 0)
        return RefuseWith(L"MainWndDesignGroupIntersectFail");
    return true;
}

bool DesignPlatformWnd::XorSelectedParts() {
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignSelectWaitExclusiveCurve"))
        return false;
    ToolOff();
    switch (view.XorCurveDomain()) {
    case -1:
        return RefuseWith(L"MainWndDesignSelectTwoCurveGroup");
    case 0:
        return RefuseWith(L"MainWndDesignGroupExclusiveFail");
    default:
        return true;
    }
}

bool DesignPlatformWnd::PunchHole() {
    SetPrompt(L"CSM_THETIPS");
    CGLDrawView& view = GetDesignView();
    if (!CheckEditableSelection(L"MainWndDesignGroupExclusiveFail"))
        return false;
    ToolOff();
    // A hole is made by exclusive or: where a small part lies inside a larger one, the shared area
    // drops out. Here 1 alone counts as success, so -1 and 0 give the same message, while
    // XorSelectedParts gives them separate ones.
    if (view.XorCurveDomain() != 1)
        return RefuseWith(L"MainWndDesignGroupExclusiveFail");
    return true;
}

bool DesignPlatformWnd::DeleteSelectedParts() {
    CGLDrawView& view = GetDesignView();
    // Either a selected part or a selected hole will do. CheckEditableSelection is not used, since
    // it would refuse a hole selected without a part, and car-type curves as well.
    if (!view.IsGroupSelected() && !view.IsDelFeatureHoleSelected())
        return RefuseWith(L"MainWndDesignSelectDeleteCurve");
    ToolOff();
    // The prompt and the size fields are updated after the removal has succeeded; on failure they
    // keep their old contents, though the tool is already off.
    if (!view.RemoveSelectedGroup(true))
        return RefuseWith(L"MainWndDelFailed");
    SetPrompt(L"CSM_THETIPS");
    RefreshUsedSize();
    return true;
}

bool DesignPlatformWnd::RemoveHole() {
    CGLDrawView& view = GetDesignView();
    // The condition is a drawing with content, not a selection, because the command starts a mode
    // instead of working on selected parts.
    if (view.IsEmpty())
        return RefuseWith(L"MainWndImportDataFirst");
    view.InitDataStatic();
    ToolOff();
    view.EnterDelFeatureOperation();
    ShowCurrentTip();
    return true;
}

bool DesignPlatformWnd::TrimCurveSegment() {
    CGLDrawView& view = GetDesignView();
    // This works on a selected segment of a curve, which the view tracks apart from selected
    // parts; the tool and the prompt stay as they are.
    if (!view.IsCurveSegSelected())
        return RefuseWith(L"MainWndSelectDelCurveSegment");
    view.DeleteCurveSegOperation();
    return true;
}

bool DesignPlatformWnd::AddCurvePoint() {
    ToolOff();
    GetDesignView().EnterAddCurvePt();
    ShowCurrentTip();
    return true;
}

bool DesignPlatformWnd::MergeCurves() {
    GetDesignView().InitDataStatic();
    ToolOff();
    ShowCurrentTip();
    return true;
}

bool DesignPlatformWnd::MoveCurvePoint() {
    ShowCurrentTip();
    return true;
}

bool DesignPlatformWnd::DeleteCurvePoint() {
    return true;
}

bool DesignPlatformWnd::AlignTopLeft() {
    SetPrompt(L"CSM_THETIPS");
    ToolOff();
    GetDesignView().AlignGroupInCarFilm(2, true);  // a refusal changes nothing and says nothing
    RefreshUsedSize();
    return true;
}

// The size dialog answers later through message 2022; the canvas picks points for it only once
// it shows.
bool DesignPlatformWnd::ScaleSelection() {
    CGLDrawView& view = GetDesignView();
    double width = 0, height = 0, x = 0, y = 0;
    double a = 0, b = 0;
    // A selected picture is tried first and so wins over selected parts. Its call fills the
    // extents in the opposite order to GetSelectedGroupSize: a = 200 and b = 300 become width 300
    // and height 200. Passing width and height here directly would swap them in the dialog.
    if (view.GetSelectedTextureSize(a, b, x, y)) {
        width = b;  // the picture's extent in x
        height = a;
    } else if (view.IsGroupSelected()) {
        view.GetSelectedGroupSize(width, height, x, y);
    } else {
        return RefuseWith(L"MainWndDesignSelectWaitScaleCurve");
    }
    if (ShowModifyEditSizeDialog(OwnerWindow(), width, height, x, y) != 1)
        return false;
    // The mode outlives this method. OnNotice ends it when the dialog sends its accepted size, or
    // when it reports that it no longer waits for a point.
    PickPointMode() = true;
    return true;
}

bool DesignPlatformWnd::OffsetCurves() {
    // The tool ends before the dialog opens, so it stays off even when the user cancels the
    // offset.
    ToolOff();
    if (ShowOffsetDialog(OwnerWindow()) != 1)
        return false;
    ShowCurrentTip();
    return true;
}

bool DesignPlatformWnd::StartSmartNesting() {
    CGLDrawView& view = GetDesignView();
    if (!view.IsGroupSelected())
        return RefuseWith(L"MainWndSelectPartsNest");
    // A line or an open curve among the selection stays where it is; the closed pieces nest.
    if (view.UnSelectOpenPieces() < 0)
        return RefuseWith(L"MainWndSelectPartsNest");
    SetPrompt(L"CSM_THETIPS");
    // The second argument is false to keep the selection, which is what the dialog is going to
    // nest; the commands that pass true here drop it.
    view.InitModelOperation(false, false);
    ToolOff();
    // The pool is null without a main window. The method returns false on each path, so a caller
    // cannot tell from the result whether the dialog was shown.
    ShowCarDataNestDialog(OwnerWindow(), m_pOwner != nullptr ? m_pOwner->GetThreadPool() : nullptr, false);
    return false;
}

// ---- the car-type pattern, names and classes ----

bool DesignPlatformWnd::BuildCarTypePattern() {
    CGLDrawView& view = GetDesignView();
    if (!view.IsGroupSelected())
        return RefuseWith(L"MainWndSelectPartsCarType");
    SetPrompt(L"CSM_THETIPS");
    ToolOff();
    view.BuildCarTypeCurvePt();
    // The history entry follows the change, so that it records the finished pattern and undo has a
    // step for it. CancelCarTypePattern keeps the same order.
    view.AddHistory(0);
    return true;
}

bool DesignPlatformWnd::CancelCarTypePattern() {
    CGLDrawView& view = GetDesignView();
    // The selection that CheckEditableSelection refuses is the very one required here, which is
    // why the car-type test stands alone.
    if (!view.IsCarTypeCurveSelected())
        return RefuseWith(L"MainWndSelectPartsCarTypeCancel");
    SetPrompt(L"CSM_THETIPS");
    ToolOff();
    view.CancelSelectedCarTypeCurvePt();
    view.AddHistory(0);
    return true;
}

bool DesignPlatformWnd::NameSelectedPart() {
    if (!GetDesignView().IsOneGroupWithOneDomainSelected())
        return RefuseWith(L"MainWndSinglePartMark");
    SetPrompt(L"CSM_THETIPS");
    ToolOff();
    // Confirming the dialog switches on the display of names, so the new name can be seen at once.
    // If the option is on already, nothing is touched. The command returns false even after a name
    // was given.
    if (ShowMarkBlockNameDialog(OwnerWindow()) == 1)
        SetOptionSelected(DesignToolBarOption(L"ToolsDisplayName"), true);
    return false;
}

bool DesignPlatformWnd::ClassifySelectedParts() {
    // Unlike naming, which needs one group with one domain, a class can be given to several parts
    // together.
    if (!GetDesignView().IsGroupSelected())
        return RefuseWith(L"MainWndSinglePartClass");
    SetPrompt(L"CSM_THETIPS");
    ToolOff();
    if (ShowSetBlockClrDialog(OwnerWindow()) == 1)
        SetOptionSelected(DesignToolBarOption(L"ToolsDisplayName"), true);
    return false;
}

// ---- file, canvas and history commands ----

bool DesignPlatformWnd::CancelOperation() {
    CGLDrawView& view = GetDesignView();
    // Select mode 1 is point editing. In that mode the second argument is false and the selection
    // survives the cancel; in other modes it is dropped.
    view.InitModelOperation(false, view.GetSelectMode() != 1);
    ToolOff();
    SetPrompt(L"CSM_THETIPS");
    auto* editCurve = ControlAs<COptionUI>(L"ToolsEnterEditCurve");
    // Here the option leads and the view follows: mode 1 with the option off goes back to 0.
    // SyncWithDesignView works the other way round and would otherwise switch the option on again
    // after the next message.
    if (editCurve != nullptr && !editCurve->IsSelected() && view.GetSelectMode() == 1)
        view.SetSelectMode(0);
    // The lock belongs to a picture, so without one the option must not stay selected.
    if (!view.HasTexture())
        SetOptionSelected(DesignToolBarOption(L"ToolsLockPicture"), false);
    return true;
}

bool DesignPlatformWnd::ClearDrawing() {
    if (MessageBoxW(OwnerWindow(), GetLanguageText(L"MainWndDesignEnterClearData").c_str(),
                    GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OKCANCEL) != IDOK)
        return false;
    SetOptionSelected(DesignToolBarOption(L"ToolsMeasureDist"), false);
    CGLDrawView& view = GetDesignView();
    view.ClearMeasure();
    SetPrompt(L"CSM_THETIPS");
    view.InitModelOperation(true, true);
    ToolOff();
    view.ClearScreen();
    // Must follow ClearScreen, or the fields would show the size of the drawing just removed.
    RefreshUsedSize();
    if (!view.HasTexture())
        SetOptionSelected(DesignToolBarOption(L"ToolsLockPicture"), false);
    CGLDrawView& pattern = GetPatternView();
    pattern.InitModelOperation(true, true);
    pattern.ClearScreen();
    if (m_pOwner != nullptr) {
        auto* carType = ControlAs<COptionUI>(L"FileCarTypeOpt");
        // An empty pattern view gives the single layout whatever the option says. Two views stay
        // just when the pattern still has content and the option is selected, so this has to be
        // worked out after the pattern view was cleared.
        const bool single = pattern.IsEmpty() || carType == nullptr || !carType->IsSelected();
        m_pOwner->LayoutDrawViews(single, true);
    }
    return true;
}

bool DesignPlatformWnd::ImportDrawing() {
    if (ShowImportFileDialog(OwnerWindow()) != 1)
        return false;
    // The dialog leaves its choice in two shared variables, and the picture is loaded here just
    // when it was requested and has a path. The command returns false in either case.
    if (ImportPictureRequested && !ImportPicturePath.empty()) {
        GetDesignView().ImportPicture(ImportPicturePath.c_str());
        if (COptionUI* lock = DesignToolBarOption(L"ToolsLockPicture"))
            lock->Selected(true, true);
    }
    return false;
}

bool DesignPlatformWnd::ExportProjectFile() {
    int kind = 0;
    std::wstring name;
    std::string id;
    if (!m_pTabGroup || !m_pTabGroup->GetCurrentTabInfo(kind, name, id))
        return false;
    std::wstring path;
    // A drawing without an id gets a file name proposed from the time, the others one from their
    // id. An empty path afterwards means that no file was chosen.
    if (id.empty())
        SaveProjectFileDialogByTime(OwnerWindow(), path);
    else
        SaveProjectFileDialog(OwnerWindow(), AnsiToUnicode(id), path);
    if (path.empty())
        return RefuseWith(L"MainWndDesignExportProjectFileNull");
    // A file that could not be written says so rather than pass for exported. The chosen path
    // goes as text: the ANSI code page may lack some of its characters.
    if (GetDesignView().SaveProjectFile(path, false, false) == 0)
        return RefuseWith(L"MainWndDesignSaveFaileFile");
    return true;
}

bool DesignPlatformWnd::RemarkDrawing() {
    // The tool ends before the tab is examined, so it is off even when the command then refuses
    // for want of a drawing.
    ToolOff();
    int kind = 0;
    CProjectData drawing;
    if (!m_pTabGroup || !m_pTabGroup->GetCurrentTabProject(kind, drawing))
        return RefuseWith(L"MainWndDesignCannotMarkDrawing");
    return ShowDataMarkDialog(OwnerWindow(), kind, drawing) == 1;
}

bool DesignPlatformWnd::SetMoveStep() {
    ToolOff();
    SetPrompt(L"MainWndDesignTheTips");
    GetDesignView().InitModelOperation(false, true);
    ShowMoveStepDialog(DisplayUnit(), OwnerWindow());
    return false;
}

bool DesignPlatformWnd::OpenCanvasSetting() {
    SetPrompt(L"CSM_THETIPS");
    // Passing true drops the selection before the dialog opens, and cancelling the dialog does not
    // bring it back.
    GetDesignView().InitModelOperation(false, true);
    ToolOff();
    return ShowFilmSettingDialog(DisplayUnit(), OwnerWindow()) == 1;
}

// The chosen drawing opens on the pool (TaskOpenHistoryDrawing) once the history dialog answers
// 1; whatever else it answers ends the command.
bool DesignPlatformWnd::OpenDrawingHistory() {
    if (ShowHistoryFileDialog(OwnerWindow()) != 1)
        return true;
    CThreadPool* pool = m_pOwner != nullptr ? m_pOwner->GetThreadPool() : nullptr;
    // Without a pool nothing would close the splash.
    if (pool == nullptr || !QueueWindowTask<DesignPlatform>(*pool, TaskOpenHistoryDrawing, this, 0))
        return true;
    // Shown after the task was accepted, so a refused task leaves no splash behind. OnNotice
    // closes it through m_hWaitSplash when the task reports its result.
    ShowWaitingSplash(OwnerWindow(), &m_hWaitSplash, GetLanguageText(L"MainWndDesignLoadingDrawing"));
    return true;
}

// ---- clipboard, undo and redo ----

bool DesignPlatformWnd::CopySelectedParts() {
    CGLDrawView& view = GetDesignView();
    // Car-type curves are not refused here, since copying does not edit them; the cut below makes
    // the same single check.
    if (!view.IsGroupSelected())
        return RefuseWith(L"MainWndDesignSelectCutingGroupCopy");
    view.CopySelectedGroup();
    ShowCurrentTip();
    ToolOff();
    return true;
}

bool DesignPlatformWnd::CutSelectedParts() {
    CGLDrawView& view = GetDesignView();
    if (!view.IsGroupSelected())
        return RefuseWith(L"MainWndDesignSelectCutingGroupCut");
    view.CutSelectedGroup();
    ShowCurrentTip();
    ToolOff();
    return true;
}

bool DesignPlatformWnd::PasteParts() {
    GetDesignView().PasteSelectedGroup();
    // Pasted parts can extend the used area, so the size fields are read again. Nothing is checked
    // beforehand, and the command returns false in any case.
    RefreshUsedSize();
    ShowCurrentTip();
    ToolOff();
    return false;
}

// Shared by undo and redo. A result of 0 means there was no step to take. 2 means the step led
// back to part selection and 3 that it led into point editing, so the edit option follows: a
// result of 3 selects it. Other values leave the option alone.
bool DesignPlatformWnd::FinishUndoStep(int result, const wchar_t* refusalKey) {
    if (result == 0)
        return RefuseWith(refusalKey);
    if (result == 2)
        SetOptionSelected(L"ToolsEnterEditCurve", false);
    else if (result == 3)
        SetOptionSelected(L"ToolsEnterEditCurve", true);
    RefreshUsedSize();
    return true;
}

bool DesignPlatformWnd::UndoEdit() {
    CGLDrawView& view = GetDesignView();
    // Outside the pen a half-finished operation is ended first, with the selection kept, so that
    // the step applies to the drawing. Doing this with the pen active would end the pen's own
    // work.
    if (ActiveToolState() != 2) {  // with the pen, undo works inside the pen
        ToolOff();
        view.InitModelOperation(false, false);
    }
    SetPrompt(L"CSM_THETIPS");
    return FinishUndoStep(view.UnDo(), L"MainWndDesignCannotUndo");
}

bool DesignPlatformWnd::RedoEdit() {
    CGLDrawView& view = GetDesignView();
    // State 2 is the pen, as in UndoEdit, and redo must likewise leave its operation running.
    if (ActiveToolState() != 2) {
        ToolOff();
        view.InitModelOperation(false, false);
    }
    SetPrompt(L"CSM_THETIPS");
    return FinishUndoStep(view.ReDo(), L"MainWndDesignCannotRedo");
}

// ---- the step and size edits ----

bool DesignPlatformWnd::OnEditSetFocus(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    // This check also protects the comparisons below: Control() may give null for a missing field,
    // and a null sender would then pass for that field.
    if (sender == nullptr)
        return false;
    if (sender == Control(L"ToolsSumLengthScale") || sender == Control(L"ToolsSumWidthScale")) {
        // A scale field starts from full size each time it gets the focus, so an earlier
        // percentage is not applied a second time by accident.
        sender->SetText(L"100.0");
        return true;
    }
    return sender == Control(L"ToolsSumLengthEdit") || sender == Control(L"ToolsSumWidthEdit");
}

// The step is taken only from a whole number that also fits a float; anything else keeps the
// old step.
bool DesignPlatformWnd::OnEditKillFocus(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (sender == nullptr)
        return false;
    // These fields need nothing done when they lose the focus. True marks them as handled, while
    // the step field below returns false even when its value was taken.
    if (sender == Control(L"ToolsSumLengthEdit") || sender == Control(L"ToolsSumWidthEdit") ||
        sender == Control(L"ToolsSumLengthScale") || sender == Control(L"ToolsSumWidthScale"))
        return true;
    if (sender != Control(L"ToolsTransStepEdit"))
        return false;
    const std::string text = UnicodeToUtf8(sender->GetText().GetData());
    const float step = text.empty() || !IsNumber(text) ? 0.0f : static_cast<float>(std::strtod(text.c_str(), nullptr));
    // The text is tested again because the 0.0f used for bad text is finite and would pass as a
    // step. The finite test catches numbers too large for a float, such as a 1 followed by 39
    // zeros.
    if (text.empty() || !IsNumber(text) || !std::isfinite(step)) {
        RefuseWith(L"MainWndCorrectStepValue");
        return false;
    }
    // The sign is dropped, so -5 would set a step of 5. Zero passes unchanged.
    GetDesignView().SetTransStep(std::fabs(step));
    return false;
}
