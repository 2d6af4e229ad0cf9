/*
 * Collects a distance, a direction and a scope, and runs the view's offset operation once OK is
 * pressed. The three fixed choices set the distance at once, in millimetres. An own distance stays
 * as text in distanceText, taken over when the edit loses the focus, until OnOk parses and
 * converts it. The scope is settled in InitWindow from the view's selection and in turn decides
 * whether a direction can be chosen.
 */
#include "ui/design/DesignOffset.h"

#include "app/DrawViews.h"
#include "app/ListRowHelpers.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// The first three names pair by index with kPresetMillimetres; the fourth is the option for an own
// distance and has no fixed value. Code below relies on index 3 for it.
const wchar_t* const kPresetNames[4] = {L"OffsetValue1", L"OffsetValue2", L"OffsetValue3", L"OffsetValue4"};
constexpr double kPresetMillimetres[3] = {5.0, 10.0, 15.0};
constexpr double kLeastDistance = 0.1;  // millimetres
constexpr DWORD kOffsetPromptColour = 0xFFAAAAAA;

void SetOffsetTextOf(CControlUI* control, const std::wstring& text) {
    if (control != nullptr)
        control->SetText(text.c_str());
}

void SetOffsetEnabledOf(CControlUI* control, bool enabled) {
    if (control != nullptr)
        control->SetEnabled(enabled);
}

// A control missing from the skin counts as not selected, so OnOk then offsets outward or treats
// the scope as a curve part.
bool IsSelectedOffsetOption(const COptionUI* option) {
    return option != nullptr && option->IsSelected();
}

}  // namespace

DesignOffset::DesignOffset() = default;
DesignOffset::~DesignOffset() = default;

LPCTSTR DesignOffset::GetWindowClassName() const {
    return L"DesignOffsetWnd";
}

void DesignOffset::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

CDuiString DesignOffset::GetSkinFile() {
    return L"DesignOffset.xml";
}

// System commands get the default processing, and a DPI change while open is not applied.
LRESULT DesignOffset::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT DesignOffset::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

void DesignOffset::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"OffsetCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    distanceText.clear();
    // Despite the 3 in its name, this edit belongs to the fourth option, presets[3].
    distanceEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"OffsetValue3Edits"));
    unitLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"OffsetValueUnitLabel"));
    for (int i = 0; i < 4; ++i)
        presets[i] = dynamic_cast<COptionUI*>(m_pm.FindControl(kPresetNames[i]));
    outside = dynamic_cast<COptionUI*>(m_pm.FindControl(L"Offset_Outside"));
    inside = dynamic_cast<COptionUI*>(m_pm.FindControl(L"Offset_Inside"));
    wholeOption = dynamic_cast<COptionUI*>(m_pm.FindControl(L"OffsetAllData"));
    directionBox = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"OffsetType"));

    CDuiString unit;
    bool inch = false;
    GetLengthUnitText(unitScale, unit, inch);
    // OnOk divides by the scale, so 0 and negative values are replaced; written as a negated test,
    // it catches NaN as well.
    if (!(unitScale > 0.0))
        unitScale = 1.0;
    SetOffsetTextOf(unitLabel, inch ? L"in" : L"mm");
    // Only the captions change: at 1/25.4 inch per millimetre, 5 mm reads 0.20in, yet choosing it
    // still sets exactly 5.0. In millimetres the skin's own captions stay.
    if (inch) {
        for (int i = 0; i < 3; ++i)
            SetOffsetTextOf(presets[i], Utf8ToUnicode(FormatTwoDecimals(kPresetMillimetres[i] * unitScale)) + L"in");
    }
    EnableOwnDistance(IsSelectedOffsetOption(presets[3]));
    if (distanceEdit != nullptr)
        distanceEdit->SetTipValue(GetLanguageText(L"MainWndDesignOffsetInputWidthValue").c_str());
    SetOffsetTextOf(presets[3], GetLanguageText(L"MainWndDesignOffsetCustomize"));
    if (outside != nullptr) {
        outside->Selected(true, false);
        outside->SetText(GetLanguageText(L"MainWndDesignOffsetOuter").c_str());
    }
    SetOffsetTextOf(inside, GetLanguageText(L"MainWndDesignOffsetInner"));

    // The scope follows the selection and its option is disabled, so the user cannot switch it.
    // With a curve part selected the whole option is off and the direction is open; otherwise it
    // is on and the direction is disabled.
    const bool segmentSelected = GetDesignView().IsCurveSegSelected();
    if (wholeOption != nullptr) {
        wholeOption->Selected(!segmentSelected, false);
        wholeOption->SetEnabled(false);
        wholeOption->SetText(GetLanguageText(L"MainWndDesignOffsetAllData").c_str());
    }
    EnableDirection(!IsSelectedOffsetOption(wholeOption));

    distance = kPresetMillimetres[0];
    SetOffsetTextOf(m_pm.FindControl(L"OffsetValue_OkBtn"), GetLanguageText(L"MainWndDesignOk"));
    SetOffsetTextOf(m_pm.FindControl(L"OffsetValue_CancelBtn"), GetLanguageText(L"MainWndDesignCancel"));
    SetOffsetTextOf(m_pm.FindControl(L"OffsetTitle"),
                    GetLanguageText(segmentSelected ? L"MainWndDesignOffsetSegData" : L"MainWndDesignOffsetAllData"));
}

void DesignOffset::EnableOwnDistance(bool enable) {
    SetOffsetEnabledOf(distanceEdit, enable);
    SetOffsetEnabledOf(unitLabel, enable);
}

// The container and its two options, so that a disabled direction can be neither seen as
// enabled nor clicked.
void DesignOffset::EnableDirection(bool enable) {
    SetOffsetEnabledOf(directionBox, enable);
    SetOffsetEnabledOf(outside, enable);
    SetOffsetEnabledOf(inside, enable);
}

void DesignOffset::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        OnSelectChanged(msg);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == distanceEdit) {
        distanceEdit->SetText(distanceText.c_str());
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == distanceEdit) {
        OnKillFocus();
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        const CDuiString name = msg.pSender->GetName();
        if (name == L"OffsetCloseBtn")
            Close(16);
        else if (name == L"OffsetValue_CancelBtn")
            Close(0);
        else if (name == L"OffsetValue_OkBtn")
            OnOk();
    }
}

// A preset overwrites the distance immediately, while the own-distance option leaves the previous
// one in place until OnOk. Notify has already turned away a null sender, so a control that was not
// found cannot match here.
void DesignOffset::OnSelectChanged(const TNotifyUI& msg) {
    for (int i = 0; i < 3; ++i) {
        if (msg.pSender == presets[i]) {
            distance = kPresetMillimetres[i];
            EnableOwnDistance(false);
            return;
        }
    }
    if (msg.pSender == presets[3])
        EnableOwnDistance(true);
    else if (msg.pSender == wholeOption)
        EnableDirection(!wholeOption->IsSelected());
}

// The text is kept even when it is refused, which is why OnOk parses it again. An empty text
// brings a prompt in the edit instead of an error box.
void DesignOffset::OnKillFocus() {
    distanceText = distanceEdit->GetText().GetData();
    if (distanceText.empty()) {
        distanceEdit->SetTipValueColor(kOffsetPromptColour);
        distanceEdit->SetTipValue(GetLanguageText(L"MainWndDesignEnterOffsetDet").c_str());
    } else if (!ReadDistance(distanceText)) {
        ShowError(L"MainWndDesignOffsetInputDet");
    }
}

std::optional<float> DesignOffset::ReadDistance(const std::wstring& text) {
    const std::string utf8 = UnicodeToUtf8(text);
    if (utf8.empty() || !IsNumber(utf8))
        return std::nullopt;
    // errno is cleared because strtof leaves an old value standing. Overflow is caught as an
    // infinite result; a non-zero result marked ERANGE is refused as well.
    errno = 0;
    const float value = std::strtof(utf8.c_str(), nullptr);
    if (!std::isfinite(value) || (errno == ERANGE && value != 0.0f))
        return std::nullopt;
    return value;
}

void DesignOffset::ShowError(const wchar_t* key) const {
    ::MessageBoxW(m_hWnd, GetLanguageText(key).c_str(), GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
}

void DesignOffset::OnOk() {
    CGLDrawView& view = GetDesignView();
    const bool whole = IsSelectedOffsetOption(wholeOption);
    // Without the whole scope there must be a selected curve part to work on; the view is asked
    // again at this moment rather than relying on what InitWindow saw.
    if (!whole && !view.IsCurveSegSelected()) {
        ShowError(L"MainWndDesignOffsetTip1");
        return;
    }
    if (IsSelectedOffsetOption(presets[3])) {
        if (distanceText.empty()) {
            ShowError(L"MainWndDesignOffsetTip2");
            return;
        }
        const std::optional<float> typed = ReadDistance(distanceText);
        if (!typed) {
            ShowError(L"MainWndDesignOffsetInputDet");
            return;
        }
        // Converts to millimetres: 0.5 typed at a scale of 1/25.4 becomes 12.7. The sign is
        // dropped because the direction comes from the options, and a typed 0 is raised to the
        // least distance of 0.1.
        distance = std::fabs(static_cast<double>(*typed)) / unitScale;
        if (distance < kLeastDistance)
            distance = kLeastDistance;
    }
    const bool inward = IsSelectedOffsetOption(inside);
    // The direction goes in twice, as !inward and as inward. Results 0, -1 and -2 each show their
    // own message and then close with the same code 1 as success, so the caller cannot tell them
    // apart by that code.
    switch (view.OffsetCurveOperation(distance, !inward, whole, inward)) {
    case 1:
        Close(1);
        break;
    case 0:
        ShowError(L"MainWndDesignOffsetTip3");
        Close(1);
        break;
    case -1:
        ShowError(L"MainWndDesignOffsetTip4");
        Close(1);
        break;
    case -2:
        ShowError(L"MainWndDesignOffsetTip5");
        Close(1);
        break;
    default:
        break;  // stays open
    }
}
