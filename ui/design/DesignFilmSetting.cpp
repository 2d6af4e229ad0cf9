/*
 * Lets the user take a preset roll size or type one, and applies it on OK. InitWindow looks up the
 * controls, fills the list and works out whether the stored size is a preset or an own one. From
 * then on sizeText carries the typed size, because the edit itself may be showing a prompt
 * instead. OK takes its text from the combo or from sizeText, has ReadSize check it, and only then
 * writes to the settings and the design view.
 */
#include "ui/design/DesignFilmSetting.h"

#include "app/DrawViews.h"
#include "app/FilmSizePresets.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"

#include <cstdlib>

namespace {

constexpr int kListItemHeight = 23;
constexpr double kLargestSize = 100000000.0;
constexpr DWORD kPromptColour = 0xFFAAAAAA;

void SetFilmTextOf(CControlUI* control, const std::wstring& text) {
    if (control != nullptr)
        control->SetText(text.c_str());
}

void SetFilmEnabledOf(CControlUI* control, bool enabled) {
    if (control != nullptr)
        control->SetEnabled(enabled);
}

// A missing option counts as not selected, so callers need no null test of their own.
bool IsSelectedOption(const COptionUI* option) {
    return option != nullptr && option->IsSelected();
}

}  // namespace

DesignFilmSetting::DesignFilmSetting(int unit) : unit(unit) {}
DesignFilmSetting::~DesignFilmSetting() = default;

LPCTSTR DesignFilmSetting::GetWindowClassName() const {
    return L"DesignFilmSettingWnd";
}

// The object frees itself here, after the base class has finished with the window. It must
// therefore be created with new, and its members must not be used once the window has ended.
void DesignFilmSetting::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

CDuiString DesignFilmSetting::GetSkinFile() {
    return L"DesignFilmSetting.xml";
}

void DesignFilmSetting::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"FilmSettingCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    // Each cast gives null when the layout lacks the control or has another type under that name,
    // which is why the later uses test the pointers.
    sizeEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"FilmSettingEdits"));
    sizeCombo = dynamic_cast<CComboUI*>(m_pm.FindControl(L"FilmSettingCombo"));
    comboUnit = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"FilmSettingUnitCombo"));
    editUnit = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"FilmSettingUnitEdits"));
    presetOption = dynamic_cast<COptionUI*>(m_pm.FindControl(L"FilmSettingSelect1"));
    ownOption = dynamic_cast<COptionUI*>(m_pm.FindControl(L"FilmSettingSelect2"));

    // Every nonzero unit counts as inches, so the code below and FilmSizePresetText see just 0 or
    // 1.
    if (unit != 0)
        unit = 1;
    if (comboUnit != nullptr && editUnit != nullptr) {
        const wchar_t* unitText = unit == 0 ? L"mm" : L"in";
        comboUnit->SetText(unitText);
        editUnit->SetText(unitText);
    }

    const std::string& stored = GetAppGlobalData().appSettings.GetFilmSizeText();
    // -1 stands for "no preset matched". An empty setting starts on preset 0. A stored text has to
    // equal a preset character for character: against a preset "1520*15000", a stored
    // "1520*15000.0" would count as an own size. Without a combo the search does not run, and a
    // stored size is then an own one too.
    int selected = stored.empty() ? 0 : -1;
    if (sizeCombo != nullptr) {
        sizeCombo->RemoveAll();
        sizeCombo->SetText(GetLanguageText(L"MainWndFilmSettingSelectCanvasSize").c_str());
        for (std::size_t i = 0; i < FilmSizePresets.size(); ++i) {
            const char* preset = FilmSizePresetText(FilmSizePresets[i], unit);
            auto* item = new CListLabelElementUI;
            item->SetText(Utf8ToUnicode(preset).c_str());
            item->SetFixedHeight(kListItemHeight);
            sizeCombo->Add(item);
            if (selected < 0 && !stored.empty() && stored == preset)
                selected = static_cast<int>(i);
        }
        if (selected >= 0)
            sizeCombo->SelectItem(selected, false);
    }
    const bool ownSize = selected < 0;

    // An own size stands in the edit and is taken as it is unless the user changes it.
    sizeText = ownSize ? AnsiToUnicode(stored) : std::wstring();
    if (ownSize && ownOption != nullptr)
        ownOption->Selected(true, true);
    // Has to follow the selection of the own option, since it reads that option's state to decide
    // which side is enabled.
    ChooseEditOrList();
    // With a preset the prompt goes in as ordinary text while sizeText stays empty. Gaining the
    // focus swaps it for sizeText, so the prompt is not read back as a size.
    if (sizeEdit != nullptr)
        sizeEdit->SetText(ownSize ? sizeText.c_str() : GetLanguageText(L"MainWndFilmSettingInputCanvasSize").c_str());

    SetFilmTextOf(presetOption, GetLanguageText(L"MainWndFilmSettingSelect"));
    SetFilmTextOf(ownOption, GetLanguageText(L"MainWndFilmSettingCustomize"));
    SetFilmTextOf(m_pm.FindControl(L"FilmSettingTitle"), GetLanguageText(L"MainWndFilmSettingFilmSetting"));
    SetFilmTextOf(m_pm.FindControl(L"FilmSetting_OkBtn"), GetLanguageText(L"MainWndDesignOk"));
    SetFilmTextOf(m_pm.FindControl(L"FilmSetting_CancelBtn"), GetLanguageText(L"MainWndDesignCancel"));
}

// Enables either the edit or the list, each with its unit label. The own option alone decides, so
// without it the list side is enabled.
void DesignFilmSetting::ChooseEditOrList() {
    const bool own = IsSelectedOption(ownOption);
    SetFilmEnabledOf(sizeEdit, own);
    SetFilmEnabledOf(editUnit, own);
    SetFilmEnabledOf(sizeCombo, !own);
    SetFilmEnabledOf(comboUnit, !own);
}

void DesignFilmSetting::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        if (msg.pSender == presetOption || msg.pSender == ownOption)
            ChooseEditOrList();
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == sizeEdit) {
        // Shows the size itself again in place of a prompt before the user types.
        sizeEdit->SetText(sizeText.c_str());
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == sizeEdit) {
        OnKillFocus();
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        const CDuiString name = msg.pSender->GetName();
        if (name == L"FilmSettingCloseBtn")
            Close(16);
        else if (name == L"FilmSetting_CancelBtn")
            Close(0);
        else if (name == L"FilmSetting_OkBtn")
            OnOk();
    }
}

// Runs only when sizeEdit sent the message, so the pointer is not null here. OnOk reads sizeText
// and not the edit, so typed text counts from the moment the edit loses the focus.
void DesignFilmSetting::OnKillFocus() {
    sizeText = sizeEdit->GetText().GetData();
    if (sizeText.empty()) {
        sizeEdit->SetTipValueColor(kPromptColour);
        sizeEdit->SetTipValue(GetLanguageText(L"MainWndFilmSettingInputCanvasSize").c_str());
    }
}

// "1520*30000" gives 1520 and 30000. "1520*30*2" is cut into "1520" and "30*2", and the second
// part fails as a number.
std::optional<std::pair<double, double>> DesignFilmSetting::ReadSize(const std::string& text) {
    const std::size_t star = text.find('*');
    if (star == std::string::npos)
        return std::nullopt;
    const std::string widthText = text.substr(0, star);
    const std::string lengthText = text.substr(star + 1);
    // Checked before converting, because atof reports no error and simply gives 0 for text it
    // cannot read.
    if (widthText.empty() || lengthText.empty() || !IsNumber(widthText) || !IsNumber(lengthText))
        return std::nullopt;
    const double width = std::atof(widthText.c_str());
    const double length = std::atof(lengthText.c_str());
    // Written so that a NaN fails too.
    if (!(width > 0.0 && width < kLargestSize && length > 0.0 && length < kLargestSize))
        return std::nullopt;
    return std::make_pair(width, length);
}

void DesignFilmSetting::Refuse() const {
    ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndCarDataNestCorrectValue").c_str(),
                  GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
}

// A size out of range is refused before it is stored, so the settings never hold a film the
// canvases cannot use.
void DesignFilmSetting::OnOk() {
    // The combo's text replaces sizeText only if the preset option is on and the own option is
    // off. With neither on, sizeText is used as it stands.
    if (!IsSelectedOption(ownOption) && IsSelectedOption(presetOption))
        sizeText = sizeCombo != nullptr ? sizeCombo->GetText().GetData() : L"";
    if (sizeText.empty()) {
        Refuse();
        return;
    }
    const std::string text = UnicodeToAnsi(sizeText);
    const std::optional<std::pair<double, double>> size = ReadSize(text);
    // A refusal leaves the dialog open and both the settings and the view unchanged.
    if (!size) {
        Refuse();
        return;
    }
    // The settings get the text and not the numbers, as InitWindow compares that text with the
    // presets the next time.
    GetAppGlobalData().appSettings.SetFilmSize(text);
    GetDesignView().SetCarFilmSize(size->first, size->second);
    Close(1);
}
