/*
 * Lets the user pick a part name from a fixed list or type one, and gives it to the design view as
 * the display name. InitWindow settles the language once, offers the matching names and preselects
 * the view's present name, adding it if the list lacks it. nameText keeps the typed name apart
 * from the edit, whose visible text may be a prompt. OK passes on the combo's text or nameText,
 * adds a history entry in the view and closes.
 */
#include "ui/design/DesignMarkBlockName.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"

#include <algorithm>

namespace {

constexpr int kBlockNameItemHeight = 23;
constexpr DWORD kBlockNamePromptColour = 0xFFAAAAAA;

// One language's wording for the dialog's own controls, so InitWindow can switch all of it by
// choosing one table.
struct FixedTexts {
    const wchar_t* placeholder;
    const wchar_t* select;
    const wchar_t* customize;
    const wchar_t* ok;
    const wchar_t* cancel;
    const wchar_t* title;
};
// The strings are matched to the members by position. All six have the same type, so swapped
// entries would still compile and show up under the wrong control.
constexpr FixedTexts kEnglishTexts{L"Please enter a part name", L"Select", L"Customize", L"OK", L"CANCEL", L"Notes"};
constexpr FixedTexts kChineseTexts{L"请输入部件名称", L"选择", L"自定义", L"确定", L"取消", L"注释"};

void SetTextOf(CControlUI* control, const wchar_t* text) {
    if (control != nullptr)
        control->SetText(text);
}

}  // namespace

// Both lists are built at the first call and live until the program ends, so the reference stays
// valid. They differ in length and order: index 10 is "Trunk lid" in the English list but "前杠附件1"
// in the Chinese one. An index must therefore not be carried from one language to the other.
const std::vector<std::wstring>& DesignMarkBlockName::PartNames(bool englishNames) {
    static const std::vector<std::wstring> englishList{L"Front bumpers",
                                                       L"Left front fenders",
                                                       L"Left front doors",
                                                       L"Left rear doors",
                                                       L"Left rear fenders",
                                                       L"Right front fenders",
                                                       L"Right front doors",
                                                       L"Right rear doors",
                                                       L"Right rear fenders",
                                                       L"Rear fenders",
                                                       L"Trunk lid",
                                                       L"Hood",
                                                       L"Roof"};
    static const std::vector<std::wstring> chineseList{
        L"前杠",      L"左前叶",    L"左前门",    L"左后门",    L"左后叶",    L"右前叶",
        L"右前门",    L"右后门",    L"右后叶",    L"后杠",      L"前杠附件1", L"前杠附件2",
        L"前杠附件3", L"前杠附件4", L"后杠附件1", L"后杠附件2", L"后杠附件3", L"后杠附件4"};
    return englishNames ? englishList : chineseList;
}

DesignMarkBlockName::DesignMarkBlockName() = default;
DesignMarkBlockName::~DesignMarkBlockName() = default;

LPCTSTR DesignMarkBlockName::GetWindowClassName() const {
    return L"DesignMarkBlockNameWnd";
}

// Frees the dialog once its window is gone; this is why it has to be created with new.
void DesignMarkBlockName::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

CDuiString DesignMarkBlockName::GetSkinFile() {
    return L"DesignMarkBlockName.xml";
}

void DesignMarkBlockName::InitWindow() {
    // Kept in a member so that OnKillFocus later shows its prompt in the same language as the rest
    // of the dialog.
    english = IsEnglishLanguage();
    const FixedTexts& texts = english ? kEnglishTexts : kChineseTexts;
    if (CControlUI* close = m_pm.FindControl(L"MarkBlockCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    nameEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"MarkBlockEdits"));
    nameCombo = dynamic_cast<CComboUI*>(m_pm.FindControl(L"MarkBlockCombo"));
    fromList = dynamic_cast<COptionUI*>(m_pm.FindControl(L"MarkBlockSelect1"));
    ownName = dynamic_cast<COptionUI*>(m_pm.FindControl(L"MarkBlockSelect2"));
    if (nameEdit != nullptr)
        nameEdit->SetTipValue(texts.placeholder);

    // A copy, because the view's present name may be appended and the shared static list must not
    // change.
    std::vector<std::wstring> names = PartNames(english);
    std::wstring current, currentEnglish;
    GetDesignView().GetDamainDisplayName(current, currentEnglish);
    // Without a present name the first entry is preselected.
    std::size_t index = 0;
    if (!current.empty()) {
        const auto found = std::find(names.begin(), names.end(), current);
        // For an unknown name the distance equals the list's length, which is just where push_back
        // then puts it: with 13 English names it gets index 13. The index is taken before the
        // push_back, which may invalidate the iterator.
        index = static_cast<std::size_t>(found - names.begin());
        if (found == names.end())
            names.push_back(current);
    }
    if (nameCombo != nullptr) {
        nameCombo->RemoveAll();
        for (const std::wstring& name : names) {
            auto* item = new CListLabelElementUI;
            item->SetText(name.c_str());
            item->SetFixedHeight(kBlockNameItemHeight);
            nameCombo->Add(item);
        }
        // Selects only after the items are in, as the index refers to them.
        nameCombo->SelectItem(static_cast<int>(index), false);
    }

    // The typed name starts empty even if the view has a name; that one is offered through the
    // list.
    nameText.clear();
    SetTextOf(fromList, texts.select);
    SetTextOf(ownName, texts.customize);
    SetTextOf(m_pm.FindControl(L"MarkBlock_OkBtn"), texts.ok);
    SetTextOf(m_pm.FindControl(L"MarkBlock_CancelBtn"), texts.cancel);
    SetTextOf(m_pm.FindControl(L"MarkBlockTitle"), texts.title);
    // Comes last so that the edit and the list match the options' state from the start.
    ChooseEditOrList();
}

// Exactly one side is meant to be usable: the edit for an own name, otherwise the list, also when
// the own option is missing.
void DesignMarkBlockName::ChooseEditOrList() {
    const bool own = ownName != nullptr && ownName->IsSelected();
    if (nameEdit != nullptr)
        nameEdit->SetEnabled(own);
    if (nameCombo != nullptr)
        nameCombo->SetEnabled(!own);
}

void DesignMarkBlockName::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        if (msg.pSender == fromList || msg.pSender == ownName)
            ChooseEditOrList();
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == nameEdit) {
        // Brings back the typed name, so that a prompt standing in the edit as text is not taken
        // for a name when the focus leaves.
        nameEdit->SetText(nameText.c_str());
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == nameEdit) {
        OnKillFocus();
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        const CDuiString name = msg.pSender->GetName();
        if (name == L"MarkBlockCloseBtn")
            Close(16);
        else if (name == L"MarkBlock_CancelBtn")
            Close(0);
        else if (name == L"MarkBlock_OkBtn")
            OnOk();
    }
}

// An empty edit shows its prompt: as text in English (replaced by the empty name when the edit
// gets the focus again), as the placeholder in Chinese.
void DesignMarkBlockName::OnKillFocus() {
    // The edit sent the message that led here, so the pointer needs no test.
    nameText = nameEdit->GetText().GetData();
    if (!nameText.empty())
        return;
    nameEdit->SetTipValueColor(kBlockNamePromptColour);
    if (english)
        nameEdit->SetText(kEnglishTexts.placeholder);
    else
        nameEdit->SetTipValue(kChineseTexts.placeholder);
}

void DesignMarkBlockName::OnOk() {
    const bool own = ownName != nullptr && ownName->IsSelected();
    // The combo counts only with the list option on and the own option off; in the other cases
    // nameText is used as last typed.
    if (!own && fromList != nullptr && fromList->IsSelected()) {
        nameText = nameCombo != nullptr ? nameCombo->GetText().GetData() : L"";
        // Only a list choice is tested for being empty. An own name goes on to the view as it is,
        // even when empty.
        if (nameText.empty()) {
            ::MessageBoxW(m_hWnd, L"请输入正确数值！", GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
            return;
        }
    }
    CGLDrawView& view = GetDesignView();
    // The name goes in as the first argument in either language, and the second is passed empty.
    view.SetDamainDisplayName(nameText, std::wstring());
    view.AddHistory(0);
    Close(1);
}
