// The design platform's modes, each shown by an option of the page and kept in line with the
// design view: the drawing tool of the left column, curve-point editing, lasso selection, the
// double layout, and the tool groups a tab may use; with them the bottom-left alignment.
#include "ui/design/DesignPlatformWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIOption.h"
#include "service/cache/AppGlobalData.h"
#include "ui/design/DesignDialogLaunchers.h"
#include "ui/design/DesignWorkspaceState.h"

namespace {

// Ties an option's control name to the kind the view creates for it and to the value
// ActiveToolState takes when that option sends the notification.
struct DrawingTool {
    const wchar_t* option;
    CreateObject kind;
    int activeToolState;
};

// In the order of the dispatch.
constexpr DrawingTool kDrawingTools[] = {
    {L"DrawingLine", CreateObject::Line, 1},         {L"DrawingPolyline", CreateObject::PolyLine, 1},
    {L"DrawingTriangle", CreateObject::Triangle, 1}, {L"DrawingRect", CreateObject::Rect, 1},
    {L"DrawingCircle", CreateObject::Circle, 1},     {L"DrawingEllipse", CreateObject::Ellipse, 1},
    {L"DrawingArc", CreateObject::Arc, 1},           {L"DrawingCurve", CreateObject::Curve, 1},
    {L"DrawingText", CreateObject::Text, 0},         {L"DrawingPen", CreateObject::Pen, 2},
};

// What the view's select-mode change answers when it refuses to leave curve-point editing.
constexpr int kSelfIntersecting = -1;
constexpr int kInnerRingsIntersect = -2;

// What the alignment answers when it moves nothing.
constexpr int kNothingToAlign = 0;
constexpr int kUnselectedPartInFilm = -1;
constexpr int kCarTypePartSelected = -2;
// An argument for AlignGroupInCarFilm, unlike the three constants above it, which are answers
// compared after the call.
constexpr int kBottomLeftCorner = 1;

}  // namespace

// Passes one notification to all five handlers. Each compares the sender with its own option and
// ignores the rest, so the bool results are not needed here.
void DesignPlatformWnd::OnSelectChanged(TNotifyUI& msg) {
    OnDrawingToolChanged(msg);
    OnCarTypeOptChanged(msg);
    OnCheckOpenCurveChanged(msg);
    OnRectSelectChanged(msg);
    OnEnterEditCurveChanged(msg);
}

bool DesignPlatformWnd::OnDrawingToolChanged(TNotifyUI& msg) {
    for (const DrawingTool& tool : kDrawingTools) {
        // The sender is tested for null first because Control gives null for an option the page
        // lacks; without the test, a null sender would match that missing option.
        if (msg.pSender == nullptr || msg.pSender != Control(tool.option))
            continue;
        CGLDrawView& view = GetDesignView();
        if (tool.kind == CreateObject::Text) {
            // Text takes its own path: the state, 0 here, is set before the curve is created, and
            // a dialog opens in place of the tip.
            ActiveToolState() = tool.activeToolState;
            view.CreateGLCurve(tool.kind);
            // The text dialog, over the main window; the text's position starts at (0, 0).
            if (m_pOwner != nullptr)
                ShowCreateTextDialog(m_pOwner->GetHWND(), 0.0, 0.0, 0.0, 0.0);
            return true;
        }
        // For DrawingPen this creates a Pen curve, stores 2 as the state and then calls
        // ShowCurrentTip.
        view.CreateGLCurve(tool.kind);
        ActiveToolState() = tool.activeToolState;
        ShowCurrentTip();
        return true;
    }
    return false;
}

bool DesignPlatformWnd::OnEnterEditCurveChanged(TNotifyUI& msg) {
    auto* option = ControlAs<COptionUI>(L"ToolsEnterEditCurve");
    if (msg.pSender == nullptr || msg.pSender != option)
        return false;
    // Cleared before the checks below, so a refused change also ends with no active tool.
    ActiveToolState() = 0;
    CGLDrawView& view = GetDesignView();
    // The option already holds its new state when this runs: selected means editing is being
    // entered, unselected means it is being left.
    if (option->IsSelected()) {
        if (!view.IsGroupSelected()) {
            // The option was switched before the view was asked. Putting it back keeps the page in
            // line with the view, whose select mode has not been touched at this point.
            option->Selected(false, true);
            ShowMessage(L"MainWndPartToEdited", L"MainWndDesignPromptTips");
            return false;
        }
        if (view.IsCarTypeCurveSelected()) {
            option->Selected(false, true);
            ShowMessage(L"MainWndNonEditableDrawings", L"MainWndDesignPromptTips");
            return false;
        }
        view.SetSelectMode(1);
        SetVisible(L"ProjectCurveSegModify", true);
        SetVisible(L"ToolsRectSelectPart", true);
        SetVisible(L"ProjectModify", false);
        SetVisible(L"ProjectFiles", false);
        SetVisible(L"FileExportOdbHor", false);
        SetOptionSelected(DesignToolBarOption(L"ToolsProject"), true);
    } else {
        // Leaving can be refused by the view, which answers -1 or -2. The mode is therefore
        // changed before any control, so a refusal only has to select the option again and the
        // editing controls stay as they were.
        const int left = view.SetSelectMode(0);
        if (left == kSelfIntersecting || left == kInnerRingsIntersect) {
            option->Selected(true, true);
            ShowMessage(left == kSelfIntersecting ? L"MainWndSelf-intersecting" : L"MainWndInnerRingIntersect",
                        L"MainWndDesignPromptTips");
            return false;
        }
        ShowCurrentTip();
        SetVisible(L"ProjectCurveSegModify", false);
        // Deselected before it is hidden, so the lasso choice does not carry over to the next time
        // editing is entered.
        SetOptionSelected(L"ToolsRectSelectPart", false);
        SetVisible(L"ToolsRectSelectPart", false);
        SetVisible(L"ProjectModify", true);
        SetVisible(L"ProjectFiles", true);
        SetVisible(L"FileExportOdbHor", true);
        SetOptionSelected(DesignToolBarOption(L"ToolsProject"), false);
    }
    // A one-shot flag: when set, it spares the model this one reset and is cleared. The refusals
    // above return earlier, so they neither reset the model nor use up the flag.
    if (m_bSkipModelReset)
        m_bSkipModelReset = false;
    else
        view.InitModelOperation(false, false);
    return true;
}

bool DesignPlatformWnd::OnRectSelectChanged(TNotifyUI& msg) {
    auto* option = ControlAs<COptionUI>(L"ToolsRectSelectPart");
    if (msg.pSender == nullptr || msg.pSender != option)
        return false;
    // The view receives the opposite of the option: a selected option passes false, an unselected
    // one passes true.
    GetDesignView().SetDrawRectSelect(!option->IsSelected());
    return true;
}

bool DesignPlatformWnd::OnCarTypeOptChanged(TNotifyUI& msg) {
    CControlUI* option = Control(L"FileCarTypeOpt");
    if (msg.pSender == nullptr || msg.pSender != option)
        return false;
    // The first argument is false only when the option is selected and the pattern view holds
    // something. Selected with an empty pattern view still passes true, the same as unselected.
    if (m_pOwner != nullptr)
        m_pOwner->LayoutDrawViews(!(IsOptionSelected(L"FileCarTypeOpt") && !GetPatternView().IsEmpty()), true);
    return true;
}

bool DesignPlatformWnd::OnCheckOpenCurveChanged(TNotifyUI& msg) {
    return msg.pSender != nullptr && msg.pSender == Control(L"ToolsCheckOpenCurve");
}

void DesignPlatformWnd::ShowEditTools(bool show, bool, bool) {
    SetVisible(L"ProjectFiles", show);
    SetVisible(L"ProjectModify", show);
    SetVisible(L"ToolsEnterEditCurve", show);
    // Without this option there is no editing state to read, so the controls that depend on it are
    // left alone.
    if (Control(L"ToolsEnterEditCurve") == nullptr)
        return;
    if (show) {
        // Showing the tools brings the lasso option back only while curve editing is on; hiding
        // them hides it in either case.
        SetVisible(L"ToolsRectSelectPart", IsOptionSelected(L"ToolsEnterEditCurve"));
    } else {
        SetVisible(L"ToolsRectSelectPart", false);
        SetVisible(L"ProjectCurveSegModify", false);
    }
}

// Sets the prompt and clears the active tool before it asks the view to align, so both changes
// stay even when nothing is moved and the result is false.
bool DesignPlatformWnd::AlignBottomLeft() {
    if (CControlUI* label = Control(L"OperatingPromptLabel"))
        label->SetText(GetLanguageText(L"CSM_THETIPS").c_str());
    ActiveToolState() = 0;
    switch (GetDesignView().AlignGroupInCarFilm(kBottomLeftCorner, true)) {
    case kUnselectedPartInFilm:
        ShowMessage(L"MainWndUnselectedPartInCanvas", L"MainWndDesignPromptTips");
        return false;
    case kCarTypePartSelected:
        ShowMessage(L"MainWndNonEditableDrawings", L"MainWndDesignPromptTips");
        return false;
    case kNothingToAlign:
        ShowMessage(L"MainWndSelectBLAlign", L"MainWndDesignPromptTips");
        return false;
    // Any answer other than the three above counts as moved, and the used size is then worked out
    // again for the new position.
    default:
        RefreshUsedSize();
        return true;
    }
}
