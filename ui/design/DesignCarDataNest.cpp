/*
 * Arranges the pieces selected in the design view on a film with the nesting engine and puts the
 * result into the drawing. The constructor takes a snapshot of the pieces and the film, InitWindow
 * fills the controls, and OnStart checks the input and starts the job. A timer polls the engine
 * and draws better layouts in the preview, from which OnOk takes the final one. A run ends from a
 * timer tick when its time is used up, or from a pool task's message after a stop. bIdle, bJobLive
 * and bStopRequested track this; lengths are kept in millimetres and converted only at the edits.
 */
#include "ui/design/DesignCarDataNest.h"

#include "app/DrawViews.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "geometry/BoundBox.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIProgress.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"
#include "ui/design/DrawViewHosts.h"
#include "ui/design/NestStartChecks.h"
#include "view/CGLDrawView.h"

#include <utility>

namespace {

constexpr double kDefaultFilmLength = 15000.0;  // mm, without a film of the design view
constexpr double kSplitFilmLength = 22500.0;    // mm, the film of a run in split mode
constexpr float kSplitModeSaved = 10.0f;        // NestLength while split mode is on
constexpr float kSplitModeOff = 1.0f;
constexpr float kSplitModeAbove = 5.0f;
constexpr float kDefaultNestWidth = 1490.0f;
constexpr float kDefaultSpace = 2.0f;
constexpr int kDefaultRunSeconds = 180;
constexpr int kComboItemHeight = 23;
constexpr double kFootMillimetres = 304.8;
constexpr double kInchScale = 1.0 / 25.4;
// The three codes travel as wParam of the posted WM_CLOSE, so whoever handles the closing can tell
// the ways out apart.
constexpr WPARAM kCloseOk = 1;
constexpr WPARAM kCloseCancel = 0;
constexpr WPARAM kCloseButton = 16;

// The display unit of the design view: inches (scale 1/25.4) when its unit is not 0.
struct DisplayUnit {
    double scale = 1.0;
    std::wstring unitText;
    bool imperial = false;
};

DisplayUnit GetDisplayUnit(CGLDrawView& designView) {
    DisplayUnit unit;
    unit.imperial = designView.GetUnit() != 0;
    // Multiplying by the scale gives the shown value and dividing brings back millimetres: 1490 mm
    // is shown as 58.66 inches.
    unit.scale = unit.imperial ? kInchScale : 1.0;
    unit.unitText = GetLanguageText(unit.imperial ? L"MainWndDesignIN" : L"MainWndDesignM");
    return unit;
}

std::wstring TwoDecimals(double value) {
    return Utf8ToUnicode(FormatDouble("%.2lf", value));
}

AppSettings& Settings() {
    return GetAppGlobalData().appSettings;
}

// A missing control or one of another type gives null. The small setters below accept null, so a
// layout without some control loses just that control and the rest still works.
template <typename T> T* FindAs(CPaintManagerUI& pm, const wchar_t* name) {
    return dynamic_cast<T*>(pm.FindControl(name));
}

void SetTextOf(CControlUI* control, const std::wstring& text) {
    if (control)
        control->SetText(text.c_str());
}
void SetVisibleOf(CControlUI* control, bool visible) {
    if (control)
        control->SetVisible(visible);
}
void SetEnabledOf(CControlUI* control, bool enabled) {
    if (control)
        control->SetEnabled(enabled);
}
void SetReadOnlyOf(CEditUI* edit, bool readOnly) {
    if (edit)
        edit->SetReadOnly(readOnly);
}
void SetTipOf(CEditUI* edit, const wchar_t* key) {
    if (edit)
        edit->SetTipValue(GetLanguageText(key).c_str());
}
bool IsChecked(COptionUI* option) {
    return option != nullptr && option->IsSelected();
}

// Points are compared index by index, so the same outline started at another corner counts as
// different.
bool SamePoints(const std::vector<Position3D>& a, const std::vector<Position3D>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].isEqual(b[i]))
            return false;
    }
    return true;
}

// Two pieces are the same when the outlines match and the inner loops match one by one, in the
// same order and with the same first member.
bool SamePiece(const BlockLoopWire& a, const BlockLoopWire& b) {
    if (!SamePoints(a.outerPts, b.outerPts) || a.innerLoops.size() != b.innerLoops.size())
        return false;
    for (std::size_t i = 0; i < a.innerLoops.size(); ++i) {
        if (a.innerLoops[i].first != b.innerLoops[i].first ||
            !SamePoints(a.innerLoops[i].second, b.innerLoops[i].second))
            return false;
    }
    return true;
}

}  // namespace

NestDialogViews ProgramNestDialogViews() {
    NestDialogViews views;
    views.design = &GetDesignView();
    views.nesting = &GetNestPreviewView();
    views.createHost = [](HWND parent) { return CreateNestViewHost(GetModuleHandleW(nullptr), parent); };
    return views;
}

DesignCarDataNest::DesignCarDataNest(CThreadPool* pool) : DesignCarDataNest(pool, ProgramNestDialogViews()) {}

DesignCarDataNest::DesignCarDataNest(CThreadPool* pool, NestDialogViews dialogViews) : views(std::move(dialogViews)) {
    std::vector<BlockLoopWire> exported;
    // Open outlines are no pieces to nest: they stay where they are and are not counted.
    if (views.design)
        views.design->UnSelectOpenPieces();
    // A missing design view leaves this false, and PrepareRun refuses to go on when it is false.
    // That check is what lets the later steps of a run use views.design without testing it.
    bSelectionOk = views.design != nullptr && views.design->GetAllSelectdGLCurve(exported, true);
    // This copy keeps the order in which the view exported the pieces. SelectionStillHoldsSources
    // later compares a new export with it index by index, so the reordered vecParts could not
    // serve for that.
    vecSourcePieces = exported;
    NestPieceOrder order = OrderNestPieces(exported);
    vecParts = std::move(order.parts);
    // The ordered list begins with this many pieces of the first group; the count goes to the
    // engine together with the list, so the two must stay in step.
    nFirstGroupCount = order.firstGroupCount;
    if (views.design)
        views.design->GetCarFilmPt(vecFilmPoints);
    if (views.nesting)
        views.nesting->ClearScreen();
    pThreadPool = pool;
    bIdle = true;
    nElapsedSeconds = 0;
    dResultLength = 0.0;
    bStopRequested = false;
    finishGuard = NestFinishGuard::Create(*this);
}

DesignCarDataNest::~DesignCarDataNest() {
    // A task still queued or waiting no longer reaches this object.
    finishGuard->DetachDialog();
    theNestJob.Reset();
    vecParts.clear();
    vecFilmPoints.clear();
    if (views.nesting)
        views.nesting->ClearScreen();
}

LPCTSTR DesignCarDataNest::GetWindowClassName() const {
    return L"CarDataNestWnd";
}

CDuiString DesignCarDataNest::GetSkinFile() {
    return L"DesignCarDataNest.xml";
}

HWND DesignCarDataNest::GetNestingWindow() const {
    return m_hWnd;
}

// The controls and the idle state change together when the finish message arrives.
void DesignCarDataNest::RestoreControls() {}

void DesignCarDataNest::StopEngine() {
    theNestJob.Stop();
}

bool DesignCarDataNest::IsEngineClosed() {
    return theNestJob.EngineApi().IsClosed();
}

void DesignCarDataNest::ShowNestingResult() {}

LRESULT DesignCarDataNest::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LRESULT created = WndDPIBase::OnCreate(uMsg, wParam, lParam, bHandled);
    // A non-zero answer means that the base class did not create the window properly, so no
    // preview host is made for it.
    if (created != 0)
        return created;
    if (views.createHost) {
        hNestViewHost = views.createHost(m_hWnd);
        if (hNestViewHost) {
            ::ShowWindow(hNestViewHost, SW_SHOW);
            PlaceNestViewHost();
        }
    }
    return created;
}

LRESULT DesignCarDataNest::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LRESULT result = WndDPIBase::OnSize(uMsg, wParam, lParam, bHandled);
    PlaceNestViewHost();
    return result;
}

void DesignCarDataNest::PlaceNestViewHost() {
    // Size messages can come before the host exists, and a minimised window has no useful size to
    // lay the host out in.
    if (hNestViewHost == nullptr || ::IsIconic(m_hWnd))
        return;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const auto fixedWidth = [this](const wchar_t* name) {
        CControlUI* control = m_pm.FindControl(name);
        return control ? control->GetFixedWidth() : 0;
    };
    const auto fixedHeight = [this](const wchar_t* name) {
        CControlUI* control = m_pm.FindControl(name);
        return control ? control->GetFixedHeight() : 0;
    };
    const int left = fixedWidth(L"NestVerticalHor1") + fixedWidth(L"NestControlHor1");
    const int top = fixedHeight(L"NestHeaderVer") + fixedHeight(L"NestVerticalVer");
    const int width = (window.right - window.left) - 2 * left;
    // The host leaves the same margin left and right, and one top strip above and 3.2 below. With
    // left 20, top 50 and a window of 1000 by 700, the host is 960 wide and 700 - 50 - 160 = 490
    // high.
    const int height = static_cast<int>((window.bottom - window.top - top) - 3.2 * top);
    ::MoveWindow(hNestViewHost, left, top, width, height, TRUE);
    // The view has to measure its window again after the move, or it would go on drawing for the
    // old size.
    if (views.nesting)
        views.nesting->UpdateViewRect(true);
}

void DesignCarDataNest::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    if (hNestViewHost) {
        ::DestroyWindow(hNestViewHost);
        hNestViewHost = nullptr;
    }
    // A message box or splash runs its own message loop, so the window can be destroyed while
    // HandleMessage is still on the stack. Deleting now would leave those calls on a freed object;
    // the outermost one deletes it instead.
    if (nMessageDepth > 0) {
        bDeleteWhenUnwound = true;  // gone under a message still handled (a splash's loop)
        return;
    }
    delete this;
}

// Looks up the controls, then fills them from the saved settings, the film and the language texts.
// Stored lengths are in millimetres and pass through the display scale on their way into the
// edits.
void DesignCarDataNest::InitWindow() {
    CPaintManagerUI& pm = m_pm;
    pTitle = FindAs<CLabelUI>(pm, L"NestingTitle");
    pCloseBtn = FindAs<CButtonUI>(pm, L"NestingCloseBtn");
    pResultPreviewLabel = FindAs<CLabelUI>(pm, L"NestingResultPreviewLabel");
    pNewLengthLabel = FindAs<CLabelUI>(pm, L"NestingNewLengthLabel");
    pNewLength = FindAs<CLabelUI>(pm, L"NestingNewLength");
    pNewWidthLabel = FindAs<CLabelUI>(pm, L"NestingNewWidthLabel");
    pNewWidth = FindAs<CLabelUI>(pm, L"NestingNewWidth");
    pNewCurTime = FindAs<CLabelUI>(pm, L"NestingNewCurTime");
    pPromptLab = FindAs<CLabelUI>(pm, L"NestingPromptLab");
    pLenValueLabel = FindAs<CLabelUI>(pm, L"NestingLenValueLabel");
    pLenValueEdits = FindAs<CEditUI>(pm, L"NestingLenValueEdits");
    pWidthValueLabel = FindAs<CLabelUI>(pm, L"NestingWidthValueLabel");
    pWidthValueEdits = FindAs<CEditUI>(pm, L"NestingWidthValueEdits");
    pDetValueLabel = FindAs<CLabelUI>(pm, L"NestingDetValueLabel");
    pDetValueEdits = FindAs<CEditUI>(pm, L"NestingDetValueEdits");
    pTimeValueLabel = FindAs<CLabelUI>(pm, L"NestingTimeValueLabel");
    pTimeValueEdits = FindAs<CEditUI>(pm, L"NestingTimeValueEdits");
    pAutoMultiPart = FindAs<COptionUI>(pm, L"AutoMultiPart");
    pLengthValueHor = pm.FindControl(L"NestingLengthValueHor");
    pLengthValueLabel = FindAs<CLabelUI>(pm, L"NestingLengthValueLabel");
    pLengthSelect1 = FindAs<COptionUI>(pm, L"NestingLengthSelect1");
    pLengthValueCombo = FindAs<CComboUI>(pm, L"NestingLengthValueCombo");
    pLengthSelect2 = FindAs<COptionUI>(pm, L"NestingLengthSelect2");
    pLengthEdits = FindAs<CEditUI>(pm, L"NestingLengthEdits");
    pLengthUnitLabel = FindAs<CLabelUI>(pm, L"NestingLengthUnitLabel");
    pInitAngle = FindAs<COptionUI>(pm, L"NestingInitAngle");
    pProgress = FindAs<CProgressUI>(pm, L"NestingProgress");
    pDelOldDraw = FindAs<COptionUI>(pm, L"NestingDelOldDraw");
    pStartBtn = FindAs<CButtonUI>(pm, L"Nesting_StartBtn");
    pStopBtn = FindAs<CButtonUI>(pm, L"Nesting_StopBtn");
    pOkBtn = FindAs<CButtonUI>(pm, L"Nesting_OkBtn");
    pCancelBtn = FindAs<CButtonUI>(pm, L"Nesting_CancelBtn");

    // Without a design view the default unit applies: scale 1 and an empty unit text.
    const DisplayUnit unit = views.design ? GetDisplayUnit(*views.design) : DisplayUnit{};
    const AppSettings& settings = Settings();
    nRunSeconds = settings.GetSumWaitTime();
    dResultLength = 0.0;

    // The design view's film along the roll, so that the layout stays on it.
    const double filmLength = vecFilmPoints.size() < 4 ? kDefaultFilmLength : BoundBox(vecFilmPoints).Width();
    // The default length of 15000 mm shows as 15000.00, or as 590.55 in inches.
    SetTextOf(pLenValueEdits, TwoDecimals(filmLength * unit.scale));
    // A negative stored width means that none was saved and gives 1490 mm; a stored 0 is shown as
    // it is.
    const float nestWidth = settings.GetNestWidth() < 0.0f ? kDefaultNestWidth : settings.GetNestWidth();
    SetTextOf(pWidthValueEdits, TwoDecimals(nestWidth * unit.scale));
    SetTipOf(pWidthValueEdits, L"MainWndDesignInputWidthValue");

    SetTextOf(pInitAngle, GetLanguageText(L"MainWndDesignOptInitAngle"));
    SetTextOf(pDelOldDraw, GetLanguageText(L"MainWndDesignKeepOldDraw"));
    // The option to keep the old drawing matters only once there is a result, so ShowKeepOldDraw
    // brings it up when a run ends or is stopped.
    SetVisibleOf(pDelOldDraw, false);

    SetVisibleOf(pLengthValueHor, false);
    if (pLengthValueCombo) {
        pLengthValueCombo->RemoveAll();
        pLengthValueCombo->SetText(GetLanguageText(L"MainWndDesignAutoMultiPart").c_str());
        AddComboItem(pLengthValueCombo, GetLanguageText(L"MainWndDesignAutoMultiPart").c_str());
        const wchar_t* const metric[] = {L"3m", L"3.5m", L"4m", L"5m"};
        const wchar_t* const feet[] = {L"9.84ft", L"11.84ft", L"13.12ft", L"16.4ft"};
        // The text of the chosen item is itself the value: PrepareRun hands it to SplitLengthOf,
        // so these texts and that parser have to agree.
        for (const wchar_t* preset : unit.imperial ? feet : metric)
            AddComboItem(pLengthValueCombo, preset);
    }

    // The saved nest length serves as a flag and not as a length: PrepareRun stores 10 for split
    // mode and 1 without it, and the limit of 5 tells them apart.
    const bool splitMode = settings.GetNestLength() > kSplitModeAbove;
    if (pAutoMultiPart) {
        pAutoMultiPart->Selected(splitMode, true);
        pAutoMultiPart->SetText(GetLanguageText(L"MainWndDesignMultiPart").c_str());
    }
    SetVisibleOf(pLengthValueHor, splitMode);

    SetTextOf(pLengthValueLabel, GetLanguageText(L"MainWndDesignMultiPartMethod"));
    SetTextOf(pLenValueLabel, GetLanguageText(unit.imperial ? L"MainWndDesignCutLenInch" : L"MainWndDesignCutLen"));
    SetTextOf(pWidthValueLabel,
              GetLanguageText(unit.imperial ? L"MainWndDesignCutWidthInch" : L"MainWndDesignCutWidth"));
    SetTextOf(pDetValueLabel, GetLanguageText(unit.imperial ? L"MainWndDesignSpaceInch" : L"MainWndDesignSpace"));
    SetTextOf(pTimeValueLabel, GetLanguageText(L"MainWndDesignTotalTime"));
    SetTextOf(pLengthUnitLabel, unit.imperial ? L"in" : L"m");

    // The layout decides which of the two options starts selected, and the edit or the combo is
    // shown to match.
    const bool custom = IsChecked(pLengthSelect2);
    SetVisibleOf(pLengthEdits, custom);
    SetVisibleOf(pLengthUnitLabel, custom);
    SetVisibleOf(pLengthValueCombo, !custom);
    SetTipOf(pLengthEdits, L"MainWndDesignInputLenValue");
    SetTextOf(pLengthSelect1, GetLanguageText(L"MainWndDesignSelect"));
    SetTextOf(pLengthSelect2, GetLanguageText(L"MainWndDesignCustomize"));

    // As with the width, a negative value means unset. The default gap of 2 mm shows as 0.08 in
    // inches.
    const float space = settings.GetSpaceParts() < 0.0f ? kDefaultSpace : settings.GetSpaceParts();
    SetTextOf(pDetValueEdits, TwoDecimals(space * unit.scale));
    SetTipOf(pDetValueEdits, L"MainWndDesignInputSpace");

    SetReadOnlyOf(pTimeValueEdits, false);
    const int seconds = settings.GetSumWaitTime();
    // A stored time below one second is replaced by 180 in the edit.
    SetTextOf(pTimeValueEdits, seconds < 1 ? std::to_wstring(kDefaultRunSeconds) : std::to_wstring(seconds));
    SetTipOf(pTimeValueEdits, L"MainWndDesignInputTime");

    SetTextOf(pPromptLab, L"0s");
    nElapsedSeconds = 0;
    if (pProgress)
        pProgress->SetValue(0);
    SetVisibleOf(pStartBtn, true);
    SetVisibleOf(pStopBtn, false);

    SetTextOf(pNewLength, L"0.0" + unit.unitText);
    SetTextOf(pNewWidth, L"0.0" + unit.unitText);
    SetTextOf(pResultPreviewLabel, GetLanguageText(L"MainWndDesignResultPreview"));
    SetTextOf(pNewLengthLabel, GetLanguageText(L"MainWndDesignCurLength"));
    SetTextOf(pNewWidthLabel, GetLanguageText(L"MainWndDesignCurWidth"));
    SetTextOf(pNewCurTime, GetLanguageText(L"MainWndDesignCurTimes"));
    SetTextOf(pTitle, GetLanguageText(L"MainWndDesignSmartNest"));
    SetTextOf(pStartBtn, GetLanguageText(L"MainWndDesignNestStart"));
    SetTextOf(pStopBtn, GetLanguageText(L"MainWndDesignNestStop"));
    SetTextOf(pOkBtn, GetLanguageText(L"MainWndDesignOk"));
    SetTextOf(pCancelBtn, GetLanguageText(L"MainWndDesignCancel"));

    // Read back from the edit, so that nRunSeconds agrees with what is shown: a stored 0 was put
    // there as 180 and would otherwise stay 0 in the field.
    if (const std::optional<int> whole = ReadWholeSeconds(EditText(pTimeValueEdits)))
        nRunSeconds = *whole;
}

bool DesignCarDataNest::AddComboItem(CComboUI* combo, const CDuiString& text) {
    if (combo == nullptr)
        return false;
    auto* item = new CListLabelElementUI;
    item->SetText(text.GetData());
    item->SetFixedHeight(kComboItemHeight);
    combo->Add(item);
    return true;
}

void DesignCarDataNest::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK)
        OnClick(msg);
    else if (msg.sType == DUI_MSGTYPE_SETFOCUS)
        OnSetFocus(msg);
    else if (msg.sType == DUI_MSGTYPE_KILLFOCUS)
        OnKillFocus(msg);
    else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED)
        OnSelectChanged(msg);
}

void DesignCarDataNest::OnSetFocus(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    // The edit returns to the last accepted time when it gets the focus, so a refused entry
    // disappears as soon as the user comes back to correct it.
    if (msg.pSender == pTimeValueEdits)
        pTimeValueEdits->SetText(std::to_wstring(nRunSeconds).c_str());
    else if (msg.pSender == pLengthEdits)
        pLengthEdits->SetText(strSplitText.GetData());
}

void DesignCarDataNest::OnKillFocus(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.pSender == pTimeValueEdits) {
        const std::optional<int> whole = ReadWholeSeconds(EditText(pTimeValueEdits));
        // Leaving the edit only asks for a whole number and keeps the old time if there is none.
        // The shortest allowed time is checked later, in PrepareRun.
        if (!whole) {
            ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndCarDataNestCorrectTime").c_str(),
                          GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
            return;
        }
        nRunSeconds = *whole;
    } else if (msg.pSender == pLengthEdits) {
        // PrepareRun reads this field and not the edit, so a typed length counts from the moment
        // the edit loses the focus.
        strSplitText = pLengthEdits->GetText();
        if (strSplitText.IsEmpty())
            SetTipOf(pLengthEdits, L"MainWndDesignInputLenValue");
    }
}

void DesignCarDataNest::OnSelectChanged(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.pSender == pAutoMultiPart) {
        SetVisibleOf(pLengthValueHor, pAutoMultiPart->IsSelected());
    } else if (msg.pSender == pLengthSelect1 && pLengthSelect1->IsSelected()) {
        SetVisibleOf(pLengthEdits, false);
        SetVisibleOf(pLengthUnitLabel, false);
        SetVisibleOf(pLengthValueCombo, true);
    } else if (msg.pSender == pLengthSelect2 && pLengthSelect2->IsSelected()) {
        // PrepareRun may have left the text of a preset here; emptied, it cannot pass for a length
        // the user typed.
        strSplitText.Empty();
        SetVisibleOf(pLengthEdits, true);
        SetVisibleOf(pLengthUnitLabel, true);
        SetVisibleOf(pLengthValueCombo, false);
    }
}

void DesignCarDataNest::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    // Buttons are told apart by their names in the layout, so renaming one there cuts it off from
    // its handler.
    const CDuiString name = msg.pSender->GetName();
    if (name == L"Nesting_StartBtn")
        OnStart();
    else if (name == L"Nesting_StopBtn")
        OnStop();
    else if (name == L"Nesting_OkBtn")
        OnOk();
    else if (name == L"Nesting_CancelBtn")
        OnCancel();
    else if (name == L"NestingCloseBtn")
        OnCloseButton();
}

void DesignCarDataNest::ShowPrompt(const wchar_t* key) {
    ShowPromptText(GetLanguageText(key));
}

void DesignCarDataNest::ShowPromptText(const std::wstring& text) {
    ::MessageBoxW(m_hWnd, text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

std::wstring DesignCarDataNest::EditText(CEditUI* edit) const {
    return edit ? std::wstring(edit->GetText().GetData()) : std::wstring();
}

// Metres in metric display; feet in imperial display, as the unit text says.
std::wstring DesignCarDataNest::ResultLengthText(double millimetres) const {
    const DisplayUnit unit = views.design ? GetDisplayUnit(*views.design) : DisplayUnit{};
    // A length of 3048 mm reads 3.05 in metric display and 10.00 in imperial.
    const double shown = unit.imperial ? millimetres / kFootMillimetres : 0.001 * millimetres;
    return TwoDecimals(shown) + unit.unitText;
}

// Points 0 and 1 are the near end of the film and stay; points 3 and 2 lie opposite them and are
// moved to the given distance along X. With point 0 at (0, 0) and a length of 22500, point 3
// becomes (22500, 0).
bool DesignCarDataNest::SetFilmLength(double length) {
    if (vecFilmPoints.size() < 4)
        return false;
    const float along = static_cast<float>(length);
    vecFilmPoints[2] = Position3D(vecFilmPoints[1].X() + along, vecFilmPoints[1].Y(), vecFilmPoints[1].Z(), 1.0f);
    vecFilmPoints[3] = Position3D(vecFilmPoints[0].X() + along, vecFilmPoints[0].Y(), vecFilmPoints[0].Z(), 1.0f);
    return true;
}

double DesignCarDataNest::AutoSplitLength(const std::vector<BlockLoopWire>& parts) {
    return AutoSplitLengthOf(parts);
}

// Checks the inputs one after the other, each failure with its own message and no run. The
// settings are saved only when all have passed, but a refusal can leave changed film corners,
// nRunSeconds and strSplitText behind; the next attempt sets them again.
std::optional<DesignCarDataNest::RunSettings> DesignCarDataNest::PrepareRun() {
    RunSettings run;
    if (!bSelectionOk) {
        ShowPrompt(L"MainWndDesignCannotRun");
        return std::nullopt;
    }
    if (vecParts.empty()) {
        ShowPrompt(L"MainWndDesignReimport");
        return std::nullopt;
    }
    // One piece alone gives nothing to arrange, so at least two are needed.
    if (vecParts.size() == 1) {
        ShowPrompt(L"MainWndDesignSelectMore");
        return std::nullopt;
    }
    if (vecFilmPoints.size() < 5) {
        ShowPrompt(L"MainWndCarDataNestCorrectWidth");
        return std::nullopt;
    }
    const DisplayUnit unit = GetDisplayUnit(*views.design);

    const std::optional<float> width = ReadNestNumber(EditText(pWidthValueEdits));
    if (!width) {
        ShowPrompt(L"MainWndCarDataNestCorrectWidth");
        return std::nullopt;
    }
    // Shown values have two decimals, so a round trip is not exact: 1490 mm shown as 58.66 inches
    // comes back as 1489.96 mm.
    run.cutWidth = *width / unit.scale;

    // The default stands only if the layout has no length edit. The value is used for runs without
    // split mode; split mode sets its own film length.
    double filmLength = kDefaultFilmLength;
    if (pLenValueEdits) {
        const std::optional<float> length = ReadNestNumber(EditText(pLenValueEdits));
        if (!length) {
            ShowPrompt(L"MainWndCarDataNestCorrectLen");
            return std::nullopt;
        }
        filmLength = *length / unit.scale;
    }

    // The roll is the design view's film across: a narrower film than the usual roll keeps the
    // layout on it.
    std::vector<Position3D> designFilm;
    // The film is asked for again because vecFilmPoints is rewritten by each attempt and would
    // give back the width of the previous one.
    views.design->GetCarFilmPt(designFilm);
    const double roll = designFilm.size() < 4 ? kDefaultRollWidth : BoundBox(designFilm).Length();
    const NestFilmWidth film = FilmWidthForCut(run.cutWidth, roll);
    const Position3D leftDown = vecFilmPoints[0];
    // Taken before the corners are rewritten, since point 3 holds the current length of the film.
    const float extent = vecFilmPoints[3].X() - vecFilmPoints[0].X();
    const float across = static_cast<float>(film.filmWidth);
    // The rectangle is rebuilt from point 0. With that at (0, 0), an extent of 15000 and a film
    // width of 1500, point 1 is (0, 1500), point 3 is (15000, 0) and point 2 is (15000, 1500).
    vecFilmPoints[1] = Position3D(leftDown.X(), leftDown.Y() + across, leftDown.Z(), 1.0f);
    vecFilmPoints[3] = Position3D(leftDown.X() + extent, leftDown.Y(), leftDown.Z(), 1.0f);
    // Point 2 is derived from the new point 3 and so has to come after it.
    vecFilmPoints[2] = Position3D(vecFilmPoints[3].X(), vecFilmPoints[3].Y() + across, leftDown.Z(), 1.0f);

    run.margin = film.margin;
    // A refusal here needs no undoing of the corners, because the next attempt computes the width
    // afresh from point 0.
    if (!IsCutWidthAccepted(run.cutWidth, roll)) {
        ShowPrompt(L"MainWndCarDataNestCorrectWidth");
        return std::nullopt;
    }

    const std::optional<float> space = ReadNestNumber(EditText(pDetValueEdits));
    // The limit applies to millimetres, so the entry is converted first: 0.08 inches is tested as
    // 2.032 mm.
    if (!space || !IsGapAccepted(*space / unit.scale)) {
        ShowPrompt(L"MainWndCarDataNestCorrectSpacing");
        return std::nullopt;
    }
    run.gap = *space / unit.scale;

    // The run takes the seconds of the value checked here, so no run is shorter than 30 s.
    const std::optional<float> time = ReadNestNumber(EditText(pTimeValueEdits));
    const std::optional<int> seconds = ReadWholeSeconds(EditText(pTimeValueEdits));
    // The text must pass both readers: one gives the number for the comparison with the shortest
    // run, the other the whole seconds the engine gets.
    if (!time || !seconds || *time < kShortestNestRun) {
        ShowPrompt(L"MainWndCarDataNestCorrectTime");
        return std::nullopt;
    }
    nRunSeconds = *seconds;

    float splitMode = kSplitModeOff;
    // Without split mode the film has the entered length and the split length equals it, so there
    // is one stretch. In split mode the film is 22500 mm long and the split length comes from the
    // preset or the typed text.
    if (!IsChecked(pAutoMultiPart)) {
        SetFilmLength(filmLength);
        run.split = filmLength;
    } else {
        splitMode = kSplitModeSaved;
        SetFilmLength(kSplitFilmLength);
        if (IsChecked(pLengthSelect2) && strSplitText.IsEmpty()) {
            ShowPrompt(L"MainWndCarDataNestCorrectValue");
            return std::nullopt;
        }
        if (IsChecked(pLengthSelect1)) {
            // The preset goes into the same field as a typed length, so one call below reads both.
            strSplitText = pLengthValueCombo ? pLengthValueCombo->GetText() : CDuiString();
            if (strSplitText.IsEmpty()) {
                ShowPrompt(L"MainWndCarDataNestCorrectValue");
                return std::nullopt;
            }
        }
        // The parts are passed along because the automatic choice carries no number of its own to
        // read.
        const std::optional<double> length = SplitLengthOf(strSplitText.GetData(), unit.imperial, unit.scale, vecParts);
        if (!length) {
            ShowPrompt(L"MainWndCarDataNestCorrectValue");
            return std::nullopt;
        }
        run.split = *length;
    }

    run.rotate = IsChecked(pInitAngle);

    // The old layout and job go only now that each input has been accepted. A start refused above
    // leaves the last result in the preview, where OnOk can still take it.
    if (views.nesting) {
        views.nesting->ClearScreen();
        views.nesting->UpdateViewRect(true);
    }
    theNestJob.Stop();
    ReleaseJob();

    AppSettings& settings = Settings();
    // Saved in millimetres whatever the display unit, so switching units does not change the
    // stored values.
    settings.SetNestWidth(static_cast<float>(run.cutWidth));
    settings.SetNestLength(splitMode);
    settings.SetSpaceParts(static_cast<float>(run.gap));
    settings.SetSumWaitTime(nRunSeconds);
    return run;
}

void DesignCarDataNest::OnStart() {
    if (!bIdle)
        return;
    bStopRequested = false;
    const std::optional<RunSettings> prepared = PrepareRun();
    if (!prepared)
        return;
    // The names are bound by position, so the members of RunSettings must stay declared in this
    // order; swapping two of the same type would compile and mix up the values.
    const auto& [rotate, margin, gap, split, cutWidth] = *prepared;

    const int code = theNestJob.BuildJob(rotate, static_cast<int>(nFirstGroupCount), margin, gap, nRunSeconds,
                                         vecFilmPoints, vecParts, split, {});
    // After any refusal the dialog stays idle with its controls open, because nothing has been
    // locked yet and bIdle changes only at the end.
    switch (code) {
    case NEST_JOB_TAKEN:
        break;
    case NEST_NO_PARTS:
        ShowPrompt(L"MainWndCarDataNestNoData");
        return;
    case NEST_PARTS_REFUSED:
        ShowPrompt(L"MainWndCarDataNestPartBig");
        return;
    case NEST_SELECT_MORE:
        ShowPrompt(L"MainWndDesignSelectMore");
        return;
    default:  // 0, 1 and anything the engine should not answer: the engine is not ours now
        ShowPrompt(L"MainWndCarDataNestWorking");
        return;
    }
    bJobLive = true;
    if (!theNestJob.Run()) {
        ShowPrompt(L"MainWndCarDataNestWorking");
        return;
    }
    // The width shown is the one asked for and stays as it is during the run; only the length is
    // updated by the ticks.
    SetTextOf(pNewWidth, ResultLengthText(cutWidth));
    // The inputs are locked while the engine works on them. FinishRunControls undoes each of these
    // steps, so a control added here has to be added there too.
    SetReadOnlyOf(pWidthValueEdits, true);
    SetReadOnlyOf(pDetValueEdits, true);
    SetReadOnlyOf(pTimeValueEdits, true);
    SetEnabledOf(pAutoMultiPart, false);
    SetEnabledOf(pOkBtn, false);
    SetEnabledOf(pCancelBtn, false);
    nElapsedSeconds = 0;
    dResultLength = 0.0;
    ::SetTimer(m_hWnd, kProgressTimer, kProgressPeriod, nullptr);
    bTimerRunning = true;
    SetVisibleOf(pStartBtn, false);
    SetVisibleOf(pStopBtn, true);
    bIdle = false;
}

// The click only marks the run as stopped. The next tick queues the finish task, whose message
// ends the run in OnFinishMessage; without a pool the tick calls EndNesting itself. Further clicks
// do nothing until then.
void DesignCarDataNest::OnStop() {
    if (bIdle || bStopRequested)
        return;
    bStopRequested = true;
    if (pThreadPool == nullptr)
        return;  // the ticks end the run
    ShowWaitingSplash(m_hWnd, &hWaitSplash, GetLanguageText(L"MainWndDesignLoadingDrawing"));
    // The flag can still be read although the window is gone, because the object is deleted only
    // when the outermost HandleMessage returns.
    if (bDeleteWhenUnwound)
        return;  // the window went while the splash showed
    ShowKeepOldDraw();
}

void DesignCarDataNest::ShowKeepOldDraw() {
    if (pDelOldDraw == nullptr)
        return;
    pDelOldDraw->Selected(Settings().GetKeepOldDraw() == 1, true);
    pDelOldDraw->SetVisible(true);
}

// Gives the controls back and takes the run's result. Both callers test bIdle first, so it runs
// once for each run, whichever way the run ends.
void DesignCarDataNest::FinishRunControls() {
    SetReadOnlyOf(pWidthValueEdits, false);
    SetReadOnlyOf(pDetValueEdits, false);
    SetReadOnlyOf(pTimeValueEdits, false);
    SetEnabledOf(pAutoMultiPart, true);
    SetEnabledOf(pOkBtn, true);
    SetEnabledOf(pCancelBtn, true);
    SetVisibleOf(pStartBtn, true);
    SetVisibleOf(pStopBtn, false);
    bIdle = true;
    TakeRunEnd();
}

void DesignCarDataNest::ShowBetterLayout() {
    std::vector<BlockLoopWire> loops;
    // A query without an answer, or with an empty one, leaves the layout already shown in place.
    // The query also updates dResultLength, which the tick then displays.
    if (theNestJob.QueryLayout(loops, dResultLength) && !loops.empty() && views.nesting) {
        views.nesting->ClearScreen();
        views.nesting->AddGLCurve(loops, false);
    }
}

void DesignCarDataNest::TakeRunEnd() {
    if (!bJobLive)
        return;
    // One more query catches a layout found between the last tick and the end of the run, while
    // the job still exists.
    ShowBetterLayout();
    const NestRunOutcome outcome = theNestJob.RunOutcome();
    if (outcome.end == NestRunEnd::Failed) {
        // OnOk saves whatever the preview holds, so the layout of a failed run is wiped and its
        // length goes back to 0.
        if (views.nesting)
            views.nesting->ClearScreen();
        dResultLength = 0.0;
        SetTextOf(pNewLength, ResultLengthText(dResultLength));
    }
    // The outcome is only stored here. A message box would let other messages in while the end of
    // the run is half done, so ShowRunEnd tells it after that.
    if (outcome.end != NestRunEnd::Whole)
        pendingRunEnd = outcome;
}

void DesignCarDataNest::ShowRunEnd() {
    if (!pendingRunEnd || bDeleteWhenUnwound)
        return;
    const NestRunOutcome outcome = *pendingRunEnd;
    pendingRunEnd.reset();  // a handler nested in the box's loop tells nothing again
    if (outcome.end == NestRunEnd::Failed)
        ShowPrompt(L"MainWndCarDataNestFailed");
    else
        ShowPromptText(GetLanguageText(L"MainWndCarDataNestUnplaced") + std::to_wstring(outcome.leftOut));
}

bool DesignCarDataNest::EndNesting() {
    // Stopping is a request, and the engine may need longer to close. In that case the answer is
    // false, the run stays open and the next tick tries again.
    theNestJob.Stop();
    if (!theNestJob.EngineApi().IsClosed())
        return false;
    FinishRunControls();
    return true;
}

// Clearing bJobLive together with the job keeps later ticks from querying a job that has been
// reset.
void DesignCarDataNest::ReleaseJob() {
    theNestJob.Reset();
    bJobLive = false;
}

void DesignCarDataNest::OnProgressTick() {
    // Run time used up: the first tick that finds the engine closed ends the run. A stopped
    // run is ended by its pool task instead (by the ticks too when there is no pool).
    const bool endsHere = bStopRequested ? pThreadPool == nullptr : nElapsedSeconds >= nRunSeconds;
    // EndNesting stands last in the condition because it stops the engine, which may happen only
    // when the run is due to end. With 180 seconds the count stands at 180 on the 181st tick, the
    // first that can end it.
    if (!bIdle && endsHere && EndNesting()) {
        ShowKeepOldDraw();
        ::KillTimer(m_hWnd, kProgressTimer);
        bTimerRunning = false;
    }
    ++nElapsedSeconds;
    if (pProgress && nRunSeconds > 0) {
        // The wide type keeps the product from overflowing for long times. After 45 of 180 the bar
        // shows 4500 / 180 = 25; beyond 100 percent it keeps its last value while the engine
        // closes.
        const long long percent = static_cast<long long>(nElapsedSeconds) * 100 / nRunSeconds;
        if (percent >= 0 && percent <= 100)
            pProgress->SetValue(static_cast<int>(percent));
    }
    // The request is repeated on each tick until the finish message has made the dialog idle.
    if (bStopRequested && !bIdle && pThreadPool)
        finishGuard->QueueFinish(*pThreadPool);
    // Querying has to come before the release below, since the layout is read from the job.
    if (bJobLive)
        ShowBetterLayout();
    // This also clears up after OnFinishMessage, which leaves the job and the timer alone: the
    // first tick after it finds the dialog idle and releases both.
    if (bIdle) {
        ReleaseJob();
        ::KillTimer(m_hWnd, kProgressTimer);
        bTimerRunning = false;
    }
    SetTextOf(pPromptLab, std::to_wstring(nElapsedSeconds) + L"s");
    SetTextOf(pNewLength, ResultLengthText(dResultLength));
    // Kept as the last step because the box runs a message loop in which other handlers may change
    // the state used above.
    ShowRunEnd();
}

void DesignCarDataNest::OnFinishMessage() {
    // The splash goes first, so that it does not cover the message about the outcome.
    hWaitSplash.Close();
    // A finish message can arrive when the run has already ended, and then the controls must not
    // be handled a second time.
    if (!bIdle)
        FinishRunControls();
    ShowRunEnd();
}

// Exports the selection with the same flag as the constructor and compares it piece by piece. An
// added, missing, edited or reordered piece gives false, and the old pieces are then left in the
// drawing.
bool DesignCarDataNest::SelectionStillHoldsSources() {
    std::vector<BlockLoopWire> selected;
    if (!views.design->GetAllSelectdGLCurve(selected, true) || selected.size() != vecSourcePieces.size())
        return false;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (!SamePiece(selected[i], vecSourcePieces[i]))
            return false;
    }
    return true;
}

void DesignCarDataNest::TakeLayoutIntoDesign(const std::string& layout) {
    CGLDrawView& design = *views.design;
    // Only the run's own sources go: a selection changed since the dialog opened keeps them.
    bool removed = pDelOldDraw != nullptr && !pDelOldDraw->IsSelected() && SelectionStillHoldsSources();
    // The drawing as it was, to come back to when the layout cannot be added.
    std::string before;
    std::vector<HistoryEntry> history;
    // The snapshot is taken before anything is removed. If it comes out empty there would be no
    // way back, so the sources are kept instead.
    if (removed) {
        design.SaveProject2String(before, false, false);
        removed = !before.empty();
    }
    if (removed) {
        // The undo steps are copied before the removal, so that they match the saved drawing.
        history = design.GetHistory();
        design.RemoveSelectedGroup(false);
    }
    // The setting records what was really done and not what the option says: asking for removal
    // after the selection has changed still stores 1, keep.
    Settings().SetKeepOldDraw(removed ? 0 : 1);
    // The layout is in the design view's film coordinates: it goes in where the preview shows
    // it, neither beside the drawing nor pushed against a corner of the film.
    if (design.AddProjectByStringInPlace(layout) != 1) {
        if (removed) {
            // The drawing as it was, sources included, with its undo steps.
            design.ClearScreen();
            design.OpenProjectByString(before, false, false, true);
            design.SetHistory(history);
            // The sources are back in the drawing, so the setting returns to keep.
            Settings().SetKeepOldDraw(1);
        }
        return;
    }
    design.AddHistory(0);  // one undo step for the whole change
    design.UpdateViewRect(true);
}

void DesignCarDataNest::OnOk() {
    if (!bIdle) {
        ShowPrompt(L"MainWndDesignStopOK");
        return;
    }
    // A finished run may have left its job in place until the next tick, so the engine and the
    // timer are both stopped before the layout is taken.
    theNestJob.Stop();
    ::KillTimer(m_hWnd, kProgressTimer);
    bTimerRunning = false;
    std::string layout;
    if (views.nesting)
        views.nesting->SaveProject2String(layout, false, false);
    if (!layout.empty() && views.design)
        TakeLayoutIntoDesign(layout);
    if (views.nesting)
        views.nesting->ClearScreen();
    // The close message is posted and not sent, so this handler returns before the window starts
    // to go. The dialog is idle, so HandleMessageInDepth lets the message pass.
    ReleaseJob();
    ::PostMessageW(m_hWnd, WM_CLOSE, kCloseOk, 0);
}

void DesignCarDataNest::OnCancel() {
    if (!bIdle) {
        ShowPrompt(L"MainWndDesignStopCANCEL");
        return;
    }
    // Cancelling throws the layout away and leaves the design view as it is, including the
    // sources.
    theNestJob.Stop();
    if (views.nesting)
        views.nesting->ClearScreen();
    ReleaseJob();
    ::KillTimer(m_hWnd, kProgressTimer);
    bTimerRunning = false;
    ::PostMessageW(m_hWnd, WM_CLOSE, kCloseCancel, 0);
}

void DesignCarDataNest::OnCloseButton() {
    if (!bIdle) {
        ShowPrompt(L"MainWndDesignStopExit");
        return;
    }
    // Ends like OnCancel without touching the drawing, but closes with its own code.
    if (views.nesting)
        views.nesting->ClearScreen();
    theNestJob.Stop();
    ReleaseJob();
    ::KillTimer(m_hWnd, kProgressTimer);
    bTimerRunning = false;
    ::PostMessageW(m_hWnd, WM_CLOSE, kCloseButton, 0);
}

LRESULT DesignCarDataNest::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Counts the nested calls, since message boxes and the splash bring further messages in while
    // one is being handled.
    ++nMessageDepth;
    const LRESULT result = HandleMessageInDepth(uMsg, wParam, lParam);
    // Only the outermost call may delete the object. The result is a local variable, so returning
    // it afterwards does not touch the freed memory.
    if (--nMessageDepth == 0 && bDeleteWhenUnwound)
        delete this;
    return result;
}

LRESULT DesignCarDataNest::HandleMessageInDepth(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT stepResult = 0;
    // Window steps are served before everything else, and a served one goes no further.
    if (ServeWindowStep(uMsg, wParam, lParam, stepResult))
        return stepResult;
    // Timer and task messages still go on to the base class after their handlers; only a served
    // step and a refused close stop here.
    if (uMsg == WM_TIMER && wParam == kProgressTimer) {
        OnProgressTick();
    } else if (uMsg == kTaskMessage && lParam == static_cast<LPARAM>(TaskPage::Nesting)) {
        OnFinishMessage();
    } else if (uMsg == WM_CLOSE && !bIdle) {
        // Closed another way during a run (the system menu): refused like the close button.
        ShowPrompt(L"MainWndDesignStopExit");
        return 0;
    } else if (uMsg == WM_DESTROY) {
        // No task reaches the dialog once its window goes; the engine is told to stop.
        finishGuard->DetachDialog();
        // The engine works on its own, so a window destroyed during a run has to stop it here; the
        // job itself is reset in the destructor.
        if (!bIdle)
            theNestJob.Stop();
        if (bTimerRunning)
            ::KillTimer(m_hWnd, kProgressTimer);
        bTimerRunning = false;
    }
    return WndDPIBase::HandleMessage(uMsg, wParam, lParam);
}
