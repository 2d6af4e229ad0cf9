/*
 * Passes the step through stepText, the one copy of what was typed: InitWindow fills it from the
 * view, leaving the edit updates it, and OK parses it and hands the number to the view. OK does
 * not look at the edit itself, so the edit has to lose the focus before its new text counts.
 */
#include "ui/design/DesignMoveStep.h"

#include "app/DrawViews.h"
#include "app/ListRowHelpers.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

void SetStepTextOf(CControlUI* control, const std::wstring& text) {
    if (control != nullptr)
        control->SetText(text.c_str());
}

}  // namespace

DesignMoveStep::DesignMoveStep(int unit) : unit(unit) {}
DesignMoveStep::~DesignMoveStep() = default;

LPCTSTR DesignMoveStep::GetWindowClassName() const {
    return L"DesignMoveStepWnd";
}

void DesignMoveStep::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

CDuiString DesignMoveStep::GetSkinFile() {
    return L"DesignMoveStep.xml";
}

void DesignMoveStep::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"MoveStepCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    stepEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"MoveStepEdits"));

    double scale = 1.0;
    CDuiString unitText;
    bool imperial = false;
    GetLengthUnitText(scale, unitText, imperial);
    const double step = GetDesignView().GetTransStep();
    // An unset step of 0 leaves stepText empty, whereas a positive one is scaled to the display
    // unit and formatted with two decimals.
    stepText.clear();
    if (step > 0.0)
        stepText = Utf8ToUnicode(FormatTwoDecimals(step * scale));

    SetStepTextOf(m_pm.FindControl(L"MoveStepTitle"), GetLanguageText(L"MainWndDesignTransStepLabel"));
    SetStepTextOf(m_pm.FindControl(L"MoveStepEditsValue"), GetLanguageText(L"MainWndMoveStepStepValue"));
    // The prompt is put in as ordinary text but not into stepText. It therefore vanishes when the
    // edit gets the focus, and OK refuses it as an empty entry.
    SetStepTextOf(stepEdit, stepText.empty() ? GetLanguageText(L"MainWndMoveStepInputStepValue") : stepText);
    SetStepTextOf(m_pm.FindControl(L"MoveStep_OkBtn"), GetLanguageText(L"MainWndDesignOk"));
    SetStepTextOf(m_pm.FindControl(L"MoveStep_CancelBtn"), GetLanguageText(L"MainWndDesignCancel"));
    SetStepTextOf(m_pm.FindControl(L"MoveStepUnit"), unit == 0 ? L"mm" : L"in");
}

void DesignMoveStep::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == stepEdit) {
        stepEdit->SetText(stepText.c_str());
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == stepEdit) {
        OnKillFocus();
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        const CDuiString name = msg.pSender->GetName();
        if (name == L"MoveStepCloseBtn")
            Close(16);
        else if (name == L"MoveStep_CancelBtn")
            Close(0);
        else if (name == L"MoveStep_OkBtn")
            OnOk();
    }
}

void DesignMoveStep::OnKillFocus() {
    stepText = stepEdit->GetText().GetData();
    if (stepText.empty())
        stepEdit->SetTipValue(GetLanguageText(L"MainWndMoveStepInputStepValue").c_str());
}

std::optional<float> DesignMoveStep::ReadStep(const std::wstring& text) {
    const std::string utf8 = UnicodeToUtf8(text);
    if (utf8.empty() || !IsNumber(utf8))
        return std::nullopt;
    // strtof sets errno on a range error but does not clear it, so an older ERANGE would spoil the
    // test below.
    errno = 0;
    const float value = std::strtof(utf8.c_str(), nullptr);
    // A 1 followed by 39 zeros exceeds a float's limit of about 3.4e38 and comes back infinite, so
    // it is refused. A non-zero result marked ERANGE is refused too, while one that underflows to
    // 0 passes.
    if (!std::isfinite(value) || (errno == ERANGE && value != 0.0f))
        return std::nullopt;
    return value;
}

// A step beyond a float's range is refused like any other wrong text.
void DesignMoveStep::OnOk() {
    const std::optional<float> step = ReadStep(stepText);
    if (!step) {
        ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndDesignOffsetInputDet").c_str(),
                      GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
        return;
    }
    // The sign is dropped, so -2 is kept as 2. After a refusal the dialog stays open and the
    // view's step is untouched.
    GetDesignView().SetTransStep(std::fabs(static_cast<double>(*step)));
    Close(1);
}
