// The design platform's share of the main window's messages: the design view gets the keys and
// the wheel, key combinations start the platform's commands, message 2022 brings the canvas's
// clicks, the dialogs' requests and the drawing-open tasks' results, and after each message
// the page's options are brought back in line with the design view.
#include "ui/design/DesignPlatformWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskMessage.h"
#include "ui/design/DesignCanvasNotices.h"
#include "ui/design/DesignDialogMessages.h"
#include "ui/design/DesignWorkspaceState.h"

namespace {

// The view's answers to a key.
constexpr int kNothingToUndo = 0;
constexpr int kBackToPartSelection = 2;  // also: Esc ended the current tool
constexpr int kIntoPointSelection = 3;

// Design tool bar and pattern tool bar (wParam, lParam).
constexpr WPARAM kToolBarNotice = 339;
constexpr LPARAM kToolBarResetTip = 440;
constexpr LPARAM kToolBarShowTip = 441;
constexpr WPARAM kPatternBarNotice = 442;
constexpr LPARAM kPatternBarClose = 443;

// The options of the left column, in the order they are deselected.
constexpr const wchar_t* kDrawingToolOptions[] = {
    L"DrawingLine",    L"DrawingPolyline", L"DrawingTriangle", L"DrawingRect",  L"DrawingCircle",
    L"DrawingEllipse", L"DrawingArc",      L"DrawingPen",      L"DrawingCurve", L"DrawingText"};

// GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
// negative.
bool IsKeyDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

// The edges do not count as inside: with left 0 and width 100, x from 1 to 99 passes, while 0 and
// 100 do not.
bool PointInside(int x, int y, int left, int top, int width, int height) {
    return left < x && x < left + width && top < y && y < top + height;
}

}  // namespace

// While another page shows, messages are left alone and 1 is returned. On this page a message
// normally ends in SyncWithDesignView; key-downs other than the Esc that ends a tool, and key-ups
// the view has handled, return before it.
LRESULT DesignPlatformWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    const bool sizeRecord = uMsg == kTaskMessage && wParam == kSizeAccepted;
    if (m_pOwner == nullptr || !m_pOwner->IsDesignPlatformSelected()) {
        if (sizeRecord)
            FreeDialogRecord(lParam);  // the size dialog's record is ours whatever page shows
        return 1;
    }
    switch (uMsg) {
    case WM_KEYDOWN:
        return OnKeyDown(wParam);
    case WM_KEYUP:
        if (GetDesignView().OnKeyUp(static_cast<unsigned>(wParam), 0, 0) == 1)
            return 0;
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam, lParam);
        break;
    case kTaskMessage:
        OnNotice(wParam, lParam);
        break;
    default:
        break;
    }
    return SyncWithDesignView();
}

LRESULT DesignPlatformWnd::OnKeyDown(WPARAM key) {
    CGLDrawView& view = GetDesignView();
    // The view sees the key before the platform does, so by the time the cases below run it has
    // already acted. Those cases bring the page in line with its answer or start a command.
    const int result = view.OnKeyDown(static_cast<unsigned>(key), 0, 0);
    if (result == kBackToPartSelection && key == VK_ESCAPE) {
        ShowCurrentTip();
        ActiveToolState() = 0;
        return SyncWithDesignView();
    }
    // Ctrl is tested before Shift, so a combination of both is treated as a Ctrl command.
    if (IsKeyDown(VK_CONTROL))
        return OnCtrlKey(key, result);
    if (IsKeyDown(VK_SHIFT)) {
        // Shift with Delete clears the whole drawing, after the question ClearDrawing asks.
        if (key == VK_DELETE)
            return ClearDrawing();
        ShowCurrentTip();
        return 0;
    }
    switch (key) {
    case VK_SPACE:
        view.UpdateViewRect(true);
        break;
    case VK_DELETE:
        RefreshUsedSize();  // the view has deleted the selected parts
        break;
    default:
        ShowCurrentTip();
        break;
    }
    return 0;
}

LRESULT DesignPlatformWnd::OnCtrlKey(WPARAM key, int viewResult) {
    switch (key) {
    case 'Z':
    case 'Y':
        // The view has already made the undo or redo step in OnKeyDown; this reports its result.
        // Calling UndoEdit or RedoEdit here would take a second step.
        if (viewResult == kNothingToUndo) {
            ShowMessage(key == 'Z' ? L"MainWndDesignCannotUndo" : L"MainWndDesignCannotRedo",
                        L"MainWndDesignPromptTips");
            return 0;
        }
        if (viewResult == kBackToPartSelection)
            SetOptionSelected(L"ToolsEnterEditCurve", false);
        else if (viewResult == kIntoPointSelection)
            SetOptionSelected(L"ToolsEnterEditCurve", true);
        ShowCurrentTip();
        return 0;
    case 'S':
        // The command's bool becomes the message result: true gives 1 and false gives 0. The same
        // holds for the commands below.
        return SaveDesignData();
    case 'P':
        return StartCutting();
    case 'O':
        return OpenShareFile();
    case 'F':
        return OpenCanvasSetting();
    case 'D':
        return AlignBottomLeft();
    case 'G':
        return GroupSelectedParts();
    case 'Q':
        return UngroupSelectedParts();
    default:
        ShowCurrentTip();
        return 0;
    }
}

void DesignPlatformWnd::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);  // screen coordinates
    const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // The wheel position is in screen coordinates while the view rectangles are relative to the
    // window, so the window's corner is added: a window at 200 with a view at 50 puts that view's
    // left edge at 250.
    RECT window{};
    GetWindowRect(m_pOwner->GetHWND(), &window);
    int left = 0, top = 0, width = 0, height = 0;
    m_pOwner->GetViewRect1(left, top, width, height);
    if (PointInside(x, y, window.left + left, window.top + top, width, height))
        GetDesignView().MouseWheel(static_cast<unsigned>(wParam), delta, x, y);
    // The same four variables are refilled for the second view, so the test of the first must be
    // finished before this call.
    m_pOwner->GetViewRect2(left, top, width, height);
    if (PointInside(x, y, window.left + left, window.top + top, width, height))
        GetPatternView().MouseWheel(static_cast<unsigned>(wParam), delta, x, y);
}

// One message carries all these notices, and the first matching branch wins. Click notices are
// recognised by both parameters, task results by lParam with the result in wParam, and most dialog
// notices by wParam with lParam as their data.
void DesignPlatformWnd::OnNotice(WPARAM wParam, LPARAM lParam) {
    CGLDrawView& view = GetDesignView();
    if (wParam == kClickNotice && lParam == kRightClicked) {
        RefreshUsedSize();
        ActiveToolState() = 0;
        ShowCurrentTip();
    } else if (wParam == kClickNotice && lParam == kLeftClicked) {
        RefreshUsedSize();
        ShowCurrentTip();
    } else if (wParam == kClickNotice && lParam == kPointPicked) {
        SendPickedPoint();
    } else if (wParam == kDoubleClickNotice && lParam == kDoubleClickOnSelection) {
        // The flag is set before the option changes, so it is already in place for whatever that
        // change sets off.
        m_bSkipModelReset = true;
        SetOptionSelected(L"ToolsEnterEditCurve", true);
    } else if (wParam == kDoubleClickNotice && (lParam == kDoubleClickOnNothing || lParam == kDoubleClickInPointMode)) {
        m_bSkipModelReset = false;
        SetOptionSelected(L"ToolsEnterEditCurve", false);
    } else if (lParam == static_cast<LPARAM>(TaskPage::DesignPlatformOpen)) {
        const auto result = static_cast<TaskResult>(wParam);
        // Three results end the wait and close the splash; others leave it open. It closes before
        // the messages below, which would otherwise appear while the splash is still up.
        if (result == TaskResult::JobDone || result == TaskResult::JobFailed || result == TaskResult::OpenNotRecorded)
            m_hWaitSplash.Close();
        if (result == TaskResult::JobFailed)
            ShowMessage(L"MainWndDesignGetErrorDrawing", L"MainWndDesignErrorTips");
        else if (result == TaskResult::OpenNotRecorded)
            ShowMessage(L"MainWndMaxNumViews", L"MainWndDesignWaringTips");
    } else if (wParam == kSizeAccepted) {
        // lParam points to a record of at least four doubles, which both scale calls read. A zero
        // lParam skips the scaling but still ends point picking.
        if (lParam != 0) {
            const auto* scale = reinterpret_cast<const double*>(lParam);
            view.ScaleSelectedTexture(scale[0], scale[1], scale[2], scale[3]);
            view.ScaleSelectedGroup(scale[0], scale[1], scale[2], scale[3]);
        }
        PickPointMode() = false;
        RefreshUsedSize();
        // The record belongs to this side once it has arrived, so it is freed here, after its last
        // use.
        FreeDialogRecord(lParam);
    } else if (wParam == kSizeWaitsPoint) {
        // Waiting for a point sets m_bWaitPickPoint alone, since ScaleSelection has already
        // switched the canvas to picking. The end of waiting clears both.
        if (lParam == 1) {
            m_bWaitPickPoint = true;
        } else {
            m_bWaitPickPoint = false;
            PickPointMode() = false;
        }
    } else if (wParam == kTextAccepted) {
        PickPointMode() = false;
        view.CancelCrateText();
        RefreshUsedSize();
    } else if (wParam == kTextWaitsPoint) {
        // The text dialog has no such earlier step here, so both flags follow its notice: 1 sets
        // them and another value clears them.
        m_bWaitPickPoint = lParam == 1;
        PickPointMode() = lParam == 1;
    } else if (wParam == kToolBarNotice && lParam == kToolBarResetTip) {
        if (CControlUI* label = Control(L"OperatingPromptLabel"))
            label->SetText(GetLanguageText(L"CSM_THETIPS").c_str());
    } else if (wParam == kToolBarNotice && lParam == kToolBarShowTip) {
        ShowCurrentTip();
    } else if (wParam == kPatternBarNotice && lParam == kPatternBarClose) {
        m_pOwner->LayoutDrawViews(true, true);
        HideToolWindow(m_pOwner->GetCarTypeBtnWnd());
    }
}

// Called for a picked point, and does nothing unless a dialog has said it waits for one. Both
// dialogs' handles are tried, and an open dialog gets the point with its own code.
void DesignPlatformWnd::SendPickedPoint() {
    if (!m_bWaitPickPoint)
        return;
    for (const auto& [dialog, code] :
         {std::pair{ModifySizeWndHandle, kPickedPointForSize}, std::pair{CreateTextWndHandle, kPickedPointForText}}) {
        if (dialog == nullptr)
            continue;
        double x = 0, y = 0;
        GetDesignView().GetLBtnDownSelectPt(x, y);
        // Each dialog needs its own record, because a successful post hands the record over. When
        // the post fails there is nobody to take it, so it is freed here.
        const LPARAM record = NewPickedPointRecord(x, y);
        if (!PostMessageW(dialog, kPickedPointMessage, code, record))
            FreeDialogRecord(record);  // the dialog has gone
    }
}

LRESULT DesignPlatformWnd::SyncWithDesignView() {
    if (ActiveToolState() == 0)
        for (const wchar_t* tool : kDrawingToolOptions)
            SetOptionSelected(tool, false);
    SyncLayoutDiagram();
    if (Control(L"ToolsEnterEditCurve") != nullptr) {
        // The view decides here: mode 1 selects the edit option and mode 0 deselects it, while
        // another mode leaves it alone. The option is changed just when it disagrees.
        const int mode = GetDesignView().GetSelectMode();
        const bool editing = IsOptionSelected(L"ToolsEnterEditCurve");
        if (!editing && mode == 1)
            SetOptionSelected(L"ToolsEnterEditCurve", true);
        else if (editing && mode == 0)
            SetOptionSelected(L"ToolsEnterEditCurve", false);
    }
    return 1;
}

// First brings the view's state in line with the page: -1 without a pattern, 0 with a pattern that
// is hidden, 1 with one that is shown. Then it handles a press of the layout button on the canvas,
// which switches between the last two.
void DesignPlatformWnd::SyncLayoutDiagram() {
    CGLDrawView& view = GetDesignView();
    const bool patternHasGroups = !GetPatternView().IsEmpty();
    if (!patternHasGroups)
        view.SetOpenLayoutDiagram(-1);
    else if (Control(L"FileCarTypeOpt") != nullptr)
        view.SetOpenLayoutDiagram(IsOptionSelected(L"FileCarTypeOpt") ? 1 : 0);
    if (view.GetGLButtion() != GLButtonLayoutDiagram)
        return;
    // The press is cleared before it is acted on; left in place, it would switch the pattern again
    // at the next message.
    view.InitGLButtion();
    CarTypeBtnWnd* patternBar = m_pOwner != nullptr ? m_pOwner->GetCarTypeBtnWnd() : nullptr;
    // The state, the option and the pattern's tool bar change together. A press at state 1 gives 0
    // and hides the bar, the next gives 1 and shows it, and without a pattern the state stays -1.
    if (view.IsOpenLayoutDiagram() == 1) {
        view.SetOpenLayoutDiagram(0);
        SetOptionSelected(L"FileCarTypeOpt", false);
        HideToolWindow(patternBar);
    } else if (patternHasGroups) {
        view.SetOpenLayoutDiagram(1);
        SetOptionSelected(L"FileCarTypeOpt", true);
        ShowToolWindow(patternBar);
    } else {
        view.SetOpenLayoutDiagram(-1);
        HideToolWindow(patternBar);
    }
}

// A name that is not found leads to a null option, which the pointer overload ignores.
void DesignPlatformWnd::SetOptionSelected(const wchar_t* name, bool selected) {
    SetOptionSelected(ControlAs<COptionUI>(name), selected);
}

// A missing option counts as not selected. Callers for whom that differs from an option that is
// off test Control() first, as SyncWithDesignView does.
bool DesignPlatformWnd::IsOptionSelected(const wchar_t* name) const {
    auto* option = ControlAs<COptionUI>(name);
    return option != nullptr && option->IsSelected();
}

void DesignPlatformWnd::SetVisible(const wchar_t* name, bool visible) {
    if (CControlUI* control = Control(name))
        control->SetVisible(visible);
}

// Returns after the user has closed the box. MessageBoxW handles messages meanwhile, so state read
// before the call may have changed when it returns.
void DesignPlatformWnd::ShowMessage(const wchar_t* textKey, const wchar_t* titleKey) const {
    MessageBoxW(OwnerWindow(), GetLanguageText(textKey).c_str(), GetLanguageText(titleKey).c_str(), MB_OK);
}
