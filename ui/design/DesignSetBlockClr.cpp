/*
 * Gives the selected pieces a class picked from a list. InitWindow fills the combo from kClasses
 * in the program's language and preselects the present name; OnOk maps the chosen text back to a
 * number with ClassOfText and hands it to the design view. The text is the only link between a
 * list row and its class, so the table's spellings serve both directions. The dialog ends with 1
 * after OK, 0 after cancel and 16 from the close button.
 */
#include "ui/design/DesignSetBlockClr.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "model/CGLCurveDomain.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/win32/MessageBox.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kBlockClrItemHeight = 23;

struct ClassItem {
    DomainClrEnum value;
    const wchar_t* chinese;
    const wchar_t* english;
};
// Row order is list order, and the first row is preselected when no piece name is known. A new
// class needs the array size raised with it; a size above the number of rows would leave null
// texts, which ClassOfText must not compare.
constexpr std::array<ClassItem, 6> kClasses{{
    {DomainClrFront, L"前", L"Front"},
    {DomainClrBack, L"后", L"Back"},
    {DomainClrLeft, L"左", L"Left"},
    {DomainClrRight, L"右", L"Right"},
    {DomainClrTop, L"顶", L"Top"},
    {DomainClrOther, L"其他", L"Other"},
}};

void SetBlockClrTextOf(CControlUI* control, const wchar_t* text) {
    if (control != nullptr)
        control->SetText(text);
}

}  // namespace

// Both spellings are tried whatever the current language, so "Left" and "左" give the same class.
// The comparison is exact: "left" ends as DomainClrOther.
int DesignSetBlockClr::ClassOfText(const std::wstring& text) {
    for (const ClassItem& item : kClasses) {
        if (text == item.chinese || text == item.english)
            return item.value;
    }
    return DomainClrOther;
}

DesignSetBlockClr::DesignSetBlockClr() = default;
DesignSetBlockClr::~DesignSetBlockClr() = default;

LPCTSTR DesignSetBlockClr::GetWindowClassName() const {
    return L"DesignSetBlockClrWnd";
}

void DesignSetBlockClr::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

CDuiString DesignSetBlockClr::GetSkinFile() {
    return L"DesignSetBlockClr.xml";
}

void DesignSetBlockClr::InitWindow() {
    const bool english = IsEnglishLanguage();
    if (CControlUI* close = m_pm.FindControl(L"MarkBlockClrCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    classCombo = dynamic_cast<CComboUI*>(m_pm.FindControl(L"MarkBlockClrCombo"));

    std::vector<std::wstring> items;
    for (const ClassItem& item : kClasses)
        items.emplace_back(english ? item.english : item.chinese);
    // The one selected piece's display name, when exactly one piece with one outline is selected.
    std::wstring name, englishName;
    CGLDrawView& view = GetDesignView();
    if (view.IsOneGroupWithOneDomainSelected())
        view.GetDamainDisplayName(name, englishName);
    std::size_t index = 0;
    if (!name.empty()) {
        // The index is taken before the list can grow. "Left" is found at 2; a name missing from
        // the six rows gives 6, exactly the place push_back then fills, so it can be selected as a
        // seventh row. If that row is confirmed, ClassOfText still decides its class.
        const auto found = std::find(items.begin(), items.end(), name);
        index = static_cast<std::size_t>(found - items.begin());
        if (found == items.end())
            items.push_back(name);
    }
    if (classCombo != nullptr) {
        classCombo->RemoveAll();
        if (english)
            classCombo->SetText(L"SelectClassType");
        for (const std::wstring& text : items) {
            auto* item = new CListLabelElementUI;
            item->SetText(text.c_str());
            item->SetFixedHeight(kBlockClrItemHeight);
            classCombo->Add(item);
        }
        classCombo->SelectItem(static_cast<int>(index), false);
    }

    SetBlockClrTextOf(m_pm.FindControl(L"MarkBlockClrSelect1"), english ? L"Select" : L"选择");
    SetBlockClrTextOf(m_pm.FindControl(L"MarkBlockClr_OkBtn"), english ? L"OK" : L"确定");
    SetBlockClrTextOf(m_pm.FindControl(L"MarkBlockClr_CancelBtn"), english ? L"CANCEL" : L"取消");
    SetBlockClrTextOf(m_pm.FindControl(L"MarkBlockClrTitle"), english ? L"Class" : L"归类");
}

void DesignSetBlockClr::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.sType != DUI_MSGTYPE_CLICK)
        return;
    const CDuiString name = msg.pSender->GetName();
    if (name == L"MarkBlockClrCloseBtn")
        Close(16);
    else if (name == L"MarkBlockClr_CancelBtn")
        Close(0);
    else if (name == L"MarkBlockClr_OkBtn")
        OnOk();
}

void DesignSetBlockClr::OnOk() {
    // A missing combo counts as an empty text and ends in the message below. The text is copied
    // within this statement because the string returned by GetText is gone after it.
    classText = classCombo != nullptr ? classCombo->GetText().GetData() : L"";
    if (classText.empty()) {
        ::MessageBoxW(m_hWnd, L"请输入正确数值！", GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
        return;
    }
    CGLDrawView& view = GetDesignView();
    // When the view returns false, the selection and the history stay untouched, yet the dialog
    // still closes with 1.
    if (view.SetDomainClr(ClassOfText(classText))) {
        view.CancelSelectedGroup(false);
        view.AddHistory(0);
    }
    Close(1);
}
