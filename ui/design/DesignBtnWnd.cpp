/*
 * Shows a floating tool bar whose buttons and options act directly on the shared design view.
 * CreateAndShow builds the window, InitWindow looks up the controls, and Notify sends clicks and
 * selection changes to the handlers. The measuring option is tied to the shared ActiveToolState:
 * selecting it sets the state to 1, and once other code puts the state back to 0 the next message
 * to the bar deselects it. The parent window learns of measuring through posted messages.
 */
#include "ui/design/DesignBtnWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskMessage.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DesignWorkspaceState.h"

#include <memory>
#include <new>

namespace {

constexpr DWORD kPopupClipChildren = WS_POPUP | WS_CLIPCHILDREN;
// Message 2022 to the parent: measuring cancelled (339, 440) or started (339, 441).
constexpr WPARAM kMeasureWParam = 339;
constexpr LPARAM kMeasureCancelled = 440;
constexpr LPARAM kMeasureStarted = 441;
// The alignment's answers that need a message.
constexpr int kUnselectedPartOnFilm = -1;
constexpr int kNonEditableSelected = -2;
constexpr int kNothingSelected = 0;

// Finds a control and leaves it with a tip but no caption. The result is null when the layout has
// no control of that name or one of another type, so each later use of the stored pointers has to
// allow for null.
template <class Control> Control* Prepare(CPaintManagerUI& pm, LPCTSTR name, LPCTSTR tipKey) {
    auto* control = dynamic_cast<Control*>(pm.FindControl(name));
    if (control != nullptr) {
        control->SetText(L"");
        control->SetToolTip(GetLanguageText(tipKey).c_str());
    }
    return control;
}

}  // namespace

DesignBtnWnd::DesignBtnWnd(DesignPlatformWnd* platform) : platformWnd(platform) {}

DesignBtnWnd::~DesignBtnWnd() = default;

DesignBtnWnd* DesignBtnWnd::CreateAndShow(HWND parent, DesignPlatformWnd* platform, bool show) {
    // A failed allocation gives a null pointer here instead of an exception, so the caller sees
    // one kind of failure.
    std::unique_ptr<DesignBtnWnd> bar(new (std::nothrow) DesignBtnWnd(platform));
    if (!bar)
        return nullptr;
    if (bar->Create(parent, L"DesignBtnWnd", kPopupClipChildren, WS_EX_TOOLWINDOW) == nullptr)
        return nullptr;
    // From here the window owns the object: its final message deletes it.
    DesignBtnWnd* window = bar.release();
    window->ApplyScreenDpi();
    window->AttachToOwner(parent, 0, 0);
    window->ShowWindow(show, true);
    return window;
}

void DesignBtnWnd::HideWnd() {
    ShowWindow(false, true);
}

LPCTSTR DesignBtnWnd::GetWindowClassName() const {
    return L"DesignBtnWnd";
}

CDuiString DesignBtnWnd::GetSkinFile() {
    return L"DesignBtnWnd.xml";
}

LRESULT DesignBtnWnd::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    return CToolWndBase::OnCreate(uMsg, wParam, lParam, bHandled);
}

void DesignBtnWnd::OnFinalMessage(HWND hWnd) {
    CToolWndBase::OnFinalMessage(hWnd);
    // The object ends itself with its window. No member may be touched after this line, and nobody
    // else may delete the bar once it is shown.
    delete this;
}

LRESULT DesignBtnWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // Cleared first, so the message counts as unhandled unless the base class says otherwise.
    bHandled = FALSE;
    return CToolWndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

LRESULT DesignBtnWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // This test runs on each message to the bar, because no notice arrives when another part of
    // the program ends the measuring tool. Deselecting is harmless to the view: OnSelectChanged
    // does nothing for a deselected measuring option.
    if (ActiveToolState() == 0 && measureOption != nullptr && measureOption->IsSelected())
        measureOption->Selected(false, true);
    return CToolWndBase::HandleMessage(uMsg, wParam, lParam);
}

void DesignBtnWnd::InitWindow() {
    alignButton = Prepare<CButtonUI>(m_pm, L"ModifyLDAlign", L"MainWndDesignLDAlignTips");
    horLineOption = Prepare<COptionUI>(m_pm, L"ToolsCreateHorLine", L"MainWndDesignOrthogonality");
    projectOption = Prepare<COptionUI>(m_pm, L"ToolsProject", L"MainWndDesignCurveProjection");
    crossCursorOption = Prepare<COptionUI>(m_pm, L"ToolsCrossCursor", L"MainWndDesignCrossCursor");
    captureOption = Prepare<COptionUI>(m_pm, L"ToolsCapture", L"MainWndDesignObjectCapture");
    measureOption = Prepare<COptionUI>(m_pm, L"ToolsMeasureDist", L"MainWndDesignMeasureDistTips");
    measureCancelButton = Prepare<CButtonUI>(m_pm, L"ToolsMeasureCancelDist", L"MainWndDesignMeasureCancelDistTips");
    lockPictureOption = Prepare<COptionUI>(m_pm, L"ToolsLockPicture", L"MainWndDesignLockPictureTips");
    displayNameOption = Prepare<COptionUI>(m_pm, L"ToolsDisplayName", L"MainWndDesignDisplayNameTips");
    // Snapping starts switched on. The picture option starts deselected, which OnSelectChanged
    // reads as locked.
    if (captureOption != nullptr)
        captureOption->Selected(true, true);
    if (lockPictureOption != nullptr)
        lockPictureOption->Selected(false, true);
    if (displayNameOption != nullptr)
        displayNameOption->SetVisible(true);
}

void DesignBtnWnd::Notify(TNotifyUI& msg) {
    // With a null sender ruled out, a button missing from the layout, whose pointer is null,
    // cannot match by accident in the comparisons below.
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (msg.pSender == measureCancelButton)
            OnMeasureCancel();
        if (msg.pSender == alignButton)
            OnAlignBottomLeft();
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        OnSelectChanged(msg.pSender);
    }
}

void DesignBtnWnd::OnSelectChanged(CControlUI* sender) {
    CGLDrawView& view = GetDesignView();
    auto* option = dynamic_cast<COptionUI*>(sender);
    // Senders that are not options end here, which also keeps the null pointers of missing options
    // from matching.
    if (option == nullptr)
        return;
    const bool selected = option->IsSelected();
    if (option == captureOption) {
        view.SetCurveSnapPt(selected);
    } else if (option == measureOption) {
        // Only the selecting half acts. Deselecting leaves the measured lines in the view;
        // OnMeasureCancel is what clears them.
        if (selected) {
            view.CreateGLCurve(CreateObject::Measure);
            // This must be non-zero before the bar handles its next message, or HandleMessage
            // would take the measurement as ended and deselect the option at once.
            ActiveToolState() = 1;
            ::PostMessageW(GetParent(m_hWnd), kTaskMessage, kMeasureWParam, kMeasureStarted);
        }
    } else if (option == horLineOption) {
        view.SetPolarAxis(selected);
    } else if (option == projectOption) {
        // Switching off needs no condition, while switching on needs selected parts. Without them
        // the user is told and the option is put back, which comes through this branch again with
        // selected false.
        if (!selected) {
            view.setOpenProjectCurve(false);
        } else if (!view.IsGroupSelected()) {
            ShowRefusal(L"MainWndDesignSelectWaitProjectionCurve");
            option->Selected(false, true);  // switches the projection off
        } else {
            view.setOpenProjectCurve(true);
        }
    } else if (option == lockPictureOption) {
        // Selected means unlocked: the mouse works on the pictures first.
        view.SetLockPicture(!selected);
    } else if (option == crossCursorOption) {
        // The cross cursor and the part names follow their options directly, selected meaning on.
        view.SetCreateCrossCursor(selected);
    } else if (option == displayNameOption) {
        view.SetDisplayFont(selected);
    }
}

void DesignBtnWnd::OnMeasureCancel() {
    // The option may be deselected already, but the view is still cleared and the parent still
    // told, so the button also removes the lines of an earlier measurement.
    if (measureOption != nullptr && measureOption->IsSelected())
        measureOption->Selected(false, true);
    GetDesignView().ClearMeasure();
    ::PostMessageW(GetParent(m_hWnd), kTaskMessage, kMeasureWParam, kMeasureCancelled);
}

void DesignBtnWnd::ShowRefusal(LPCTSTR textKey) {
    ::MessageBoxW(m_hWnd, GetLanguageText(textKey).c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

void DesignBtnWnd::OnAlignBottomLeft() {
    // Aligning ends the active tool. If measuring was on, the next message through HandleMessage
    // deselects its option. This and the prompt reset below happen even when the view then refuses
    // to align.
    ActiveToolState() = 0;
    if (platformWnd != nullptr)
        if (CControlUI* prompt = platformWnd->Control(L"OperatingPromptLabel"))
            prompt->SetText(GetLanguageText(L"CSM_THETIPS").c_str());
    switch (GetDesignView().AlignGroupInCarFilm(1, true)) {
    case kUnselectedPartOnFilm:
        ShowRefusal(L"MainWndUnselectedPartInCanvas");
        break;
    case kNonEditableSelected:
        ShowRefusal(L"MainWndNonEditableDrawings");
        break;
    case kNothingSelected:
        ShowRefusal(L"MainWndSelectBLAlign");
        break;
    default:
        break;  // the view moved the parts, deselected them and refitted itself
    }
}
