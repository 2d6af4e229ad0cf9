/*
 * Fills the settings dialog from the application's settings record and, on OK, writes the choices
 * back. InitWindow looks up the controls and loads the record; Notify then routes focus changes
 * and clicks. The compensation travels as text: InitWindow seeds offsetText, a loss of focus
 * refreshes it, and OnOk parses that string rather than the edit. A changed unit goes through
 * ChangeUnit, which also converts the film size and passes it to the design view.
 */
#include "app/MainWndSetting.h"

#include "app/DrawViews.h"
#include "app/FilmSizePresets.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/MessageBox.h"
#include "service/cache/AppGlobalData.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD kSettingPopupClipChildren = 0x82000000;
constexpr DWORD kToolWindowExStyle = 0x80;
constexpr int kListItemHeight = 23;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kLargestFilm = 1e8;
constexpr DWORD kPromptColour = 0xFFAAAAAA;
// The position matters: entry i is the option for PrintCut i + 1.
const wchar_t* const kTransferModeNames[4] = {L"MainWndCOMDefult", L"MainWndCOM9600", L"MainWndCOM38400",
                                              L"MainWndCOM38400I"};

void SetTextOf(CControlUI* control, const wchar_t* key) {
    if (control != nullptr)
        control->SetText(GetLanguageText(key).c_str());
}

bool IsSelectedOption(const COptionUI* option) {
    return option != nullptr && option->IsSelected();
}

std::string TwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf", value);
    return text;
}

}  // namespace

MainWndSetting::MainWndSetting() = default;
MainWndSetting::~MainWndSetting() = default;

UINT MainWndSetting::Open(HWND owner) {
    // Allocated with new because OnFinalMessage deletes it; after ShowModal returns the pointer
    // must not be used.
    auto* window = new MainWndSetting;
    // A window that fails in its creation has ended, and the object with it.
    if (window->Create(owner, L"MainWndSettingWnd", kSettingPopupClipChildren, kToolWindowExStyle) == nullptr)
        return 0;
    window->SetDPI(CPaintManagerUI::GetMainMonitorDPI());
    window->CenterWindow();
    return window->ShowModal();
}

LPCTSTR MainWndSetting::GetWindowClassName() const {
    return L"MainWndSettingWnd";
}

void MainWndSetting::OnFinalMessage(HWND hWnd) {
    // The base still works on this object, so the deletion comes last and nothing may touch a
    // member after it.
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

CDuiString MainWndSetting::GetSkinFile() {
    return L"MainWndSetting.xml";
}

// System commands get the default processing, and a DPI change while open is not applied.
LRESULT MainWndSetting::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT MainWndSetting::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

void MainWndSetting::Select(COptionUI* option) const {
    if (option != nullptr)
        option->Selected(true, true);
}

void MainWndSetting::InitWindow() {
    // The cast gives null for a missing control and for one of another type, so later uses test
    // the pointers.
    unitCombo = dynamic_cast<CComboUI*>(m_pm.FindControl(L"MainWndUniteCombo"));
    threadOpen = dynamic_cast<COptionUI*>(m_pm.FindControl(L"MainWndThreadOpen"));
    threadClose = dynamic_cast<COptionUI*>(m_pm.FindControl(L"MainWndThreadClose"));
    COptionUI* projectAuto = dynamic_cast<COptionUI*>(m_pm.FindControl(L"MainWndProjectAuto"));
    projectHand = dynamic_cast<COptionUI*>(m_pm.FindControl(L"MainWndProjectHand"));
    for (int i = 0; i < 4; ++i)
        transferModes[i] = dynamic_cast<COptionUI*>(m_pm.FindControl(kTransferModeNames[i]));
    compensationEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"MainWndEndDetEdits"));

    SetTextOf(m_pm.FindControl(L"MainWndSettingTitle"), L"MainWndSystemSetting");
    SetTextOf(m_pm.FindControl(L"MainSetting_Unite"), L"MainWndSettingUnit");
    SetTextOf(m_pm.FindControl(L"MainSetting_Thread"), L"MainWndSettingThread");
    SetTextOf(m_pm.FindControl(L"MainSetting_Project"), L"MainWndSettingProject");
    SetTextOf(m_pm.FindControl(L"MainSetting_COM"), L"MainWndSettingCOM");
    SetTextOf(m_pm.FindControl(L"MainSetting_DetValue"), L"MainWndPSettinglotterDetValue");
    SetTextOf(threadOpen, L"MainWndOpen");
    SetTextOf(threadClose, L"MainWndClose");
    SetTextOf(projectAuto, L"MainWndSettingAutomatic");
    SetTextOf(projectHand, L"MainWndSettingManually");
    const wchar_t* const modeKeys[4] = {L"MainWndSettingDefault", L"MainWndSettingMode01", L"MainWndSettingMode02",
                                        L"MainWndSettingMode03"};
    for (int i = 0; i < 4; ++i)
        SetTextOf(transferModes[i], modeKeys[i]);
    SetTextOf(m_pm.FindControl(L"MainWndEndDetLabel"), L"MainWndSettingEndValue");
    SetTextOf(m_pm.FindControl(L"MainWndSetting_OkBtn"), L"MainWndDesignOk");
    SetTextOf(m_pm.FindControl(L"MainWndSetting_CancelBtn"), L"MainWndDesignCancel");

    const AppSettings& settings = GetAppGlobalData().appSettings;
    if (unitCombo != nullptr) {
        // Items are added in unit order, so the index is the unit code: 0 millimetres, 1 inches.
        // OnOk relies on this when it takes GetCurSel as the unit.
        unitCombo->RemoveAll();
        unitCombo->SetText(GetLanguageText(L"MainWndSettingUnitTips").c_str());
        for (const wchar_t* key : {L"MainWndSettingUnitMM", L"MainWndSettingUnitInch"}) {
            auto* item = new CListLabelElementUI;
            item->SetText(GetLanguageText(key).c_str());
            item->SetFixedHeight(kListItemHeight);
            unitCombo->Add(item);
        }
        const int unit = settings.GetUserUnit();
        if (unit == 0 || unit == 1)
            unitCombo->SelectItem(unit, false);
    }
    Select(settings.GetOpenThread() == 1 ? threadOpen : threadClose);
    Select(projectHand);
    const int printCut = settings.GetPrintCut();
    // PrintCut 1 to 4 maps to index 0 to 3, so 2 selects the second option; a value outside that
    // range, such as 0 or 7, selects the last.
    Select(transferModes[printCut >= 1 && printCut <= 4 ? printCut - 1 : 3]);

    char text[64];
    // The record holds tenths: 7 is shown as 0.700000, and ReadCompensation turns that text back
    // into 7. Dividing by 10.0 keeps the fraction.
    std::snprintf(text, sizeof text, "%f", settings.GetOffsetEnd() / 10.0);
    offsetText = Utf8ToUnicode(text);
    if (compensationEdit != nullptr) {
        compensationEdit->SetText(offsetText.c_str());
        compensationEdit->SetTipValue(GetLanguageText(L"MainWndSettingDetValue").c_str());
    }
}

void MainWndSetting::Notify(TNotifyUI& msg) {
    // With a null sender gone, a match with compensationEdit proves the edit exists, so
    // OnKillFocus can use it unchecked.
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == compensationEdit) {
        compensationEdit->SetText(offsetText.c_str());
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == compensationEdit) {
        OnKillFocus();
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        const CDuiString name = msg.pSender->GetName();
        if (name == L"MainWndSettingCloseBtn")
            Close(16);
        else if (name == L"MainWndSetting_CancelBtn")
            Close(0);
        else if (name == L"MainWndSetting_OkBtn")
            OnOk();
    }
}

std::optional<int> MainWndSetting::ReadCompensation(const std::wstring& text) {
    const std::string utf8 = UnicodeToUtf8(text);
    if (utf8.empty() || !IsNumber(utf8))
        return std::nullopt;
    // strtof sets errno on a range error but does not clear it, so an old value would be misread.
    errno = 0;
    const float value = std::strtof(utf8.c_str(), nullptr);
    // Overflow gives infinity and is refused. A range error with a nonzero result, a value too
    // small for a normal float, is refused too, while one that underflows to zero counts as zero.
    if (!std::isfinite(value) || (errno == ERANGE && value != 0.0f))
        return std::nullopt;
    // In float, as the value is kept: 0.7 gives 7.
    const double tenfold = std::trunc(static_cast<double>(value * 10.0f));
    // Compared as double, which holds both int limits exactly; converting a value outside them to
    // int would be undefined. Truncation drops further digits: 3.27 gives 32 and -3.27 gives -32.
    if (!std::isfinite(tenfold) || tenfold < static_cast<double>(INT_MIN) || tenfold > static_cast<double>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(tenfold);
}

// A compensation whose tenfold does not fit the stored int is refused like a non-number.
void MainWndSetting::OnKillFocus() {
    // The text is stored before it is checked, so a refused entry stays in offsetText and returns
    // to the edit on the next focus.
    offsetText = compensationEdit->GetText().GetData();
    if (offsetText.empty()) {
        compensationEdit->SetTipValueColor(kPromptColour);
        compensationEdit->SetTipValue(GetLanguageText(L"MainWndDesignEnterOffsetDet").c_str());
    } else if (!ReadCompensation(offsetText)) {
        ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndSettingRightOffset").c_str(),
                      GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
    }
}

std::string MainWndSetting::ConvertFilmSize(const std::string& film, int fromUnit, int toUnit) {
    // Presets are matched by their exact text first, because scaling and rounding would not
    // necessarily give the preset's text in the other unit.
    for (const FilmSizePreset& preset : FilmSizePresets)
        if (film == FilmSizePresetText(preset, fromUnit))
            return FilmSizePresetText(preset, toUnit);
    AppSettings parsed;
    parsed.SetFilmSize(film);
    float width = 0.0f, length = 0.0f;
    parsed.GetFilmSize(width, length);
    // The factor depends on toUnit alone, so a caller must pass differing units, as ChangeUnit
    // does. Without a matching preset, a film of 10 by 20 millimetres becomes 0.39 by 0.79 inches.
    const double factor = toUnit == 0 ? kMillimetresPerInch : 1.0 / kMillimetresPerInch;
    return TwoDecimals(width * factor) + "*" + TwoDecimals(length * factor);
}

void MainWndSetting::ChangeUnit(int unit) {
    AppSettings& settings = GetAppGlobalData().appSettings;
    // Read before SetUserUnit replaces it, since the old unit decides how the film text is
    // converted.
    const int previous = settings.GetUserUnit();
    settings.SetUserUnit(unit);
    CGLDrawView& view = GetDesignView();
    view.SetUnit(unit);
    // Units collapse to 0 for millimetres and 1 for everything else, so a change from 1 to 2 keeps
    // the film text instead of scaling it again.
    const int from = previous == 0 ? 0 : 1;
    const int to = unit == 0 ? 0 : 1;
    const std::string film =
        from == to ? settings.GetFilmSizeText() : ConvertFilmSize(settings.GetFilmSizeText(), from, to);
    settings.SetFilmSize(film);

    // From here on the film goes to the view; text that is not two positive numbers around a star
    // stays in the settings but leaves the view's film size alone.
    const std::size_t star = film.rfind('*');
    if (star == std::string::npos)
        return;
    const std::string widthText = film.substr(0, star);
    const std::string lengthText = film.substr(star + 1);
    if (widthText.empty() || lengthText.empty() || !IsNumber(widthText) || !IsNumber(lengthText))
        return;
    const double width = std::atof(widthText.c_str());
    const double length = std::atof(lengthText.c_str());
    if (width > 0.0 && width < kLargestFilm && length > 0.0 && length < kLargestFilm)
        view.SetCarFilmSize(width, length);
}

void MainWndSetting::OnOk() {
    AppSettings& settings = GetAppGlobalData().appSettings;
    settings.SetOpenThread(IsSelectedOption(threadOpen) ? 1 : 0);
    const int unit = unitCombo != nullptr ? unitCombo->GetCurSel() : -1;
    if (unit >= 0 && unit != settings.GetUserUnit())
        ChangeUnit(unit);
    settings.SetScreenTri(1);
    // Stays 1 when no option is selected; were several selected, the last one would count.
    int printCut = 1;
    for (int i = 0; i < 4; ++i)
        if (IsSelectedOption(transferModes[i]))
            printCut = i + 1;
    settings.SetPrintCut(printCut);
    // An empty or refused text leaves the stored compensation unchanged.
    if (const std::optional<int> compensation = ReadCompensation(offsetText))
        settings.SetOffsetEnd(*compensation);
    Close(1);
}
