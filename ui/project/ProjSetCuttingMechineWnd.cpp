#include "ui/project/ProjSetCuttingMechineWnd.h"

#include "app/CMainWnd.h"
#include "app/ListRowHelpers.h"
#include "foundation/CFileListItemUI.h"
#include "foundation/CFileListUI.h"
#include "foundation/LanguagePack.h"
#include "foundation/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIListHeader.h"
#include "platform/win32/MessageBox.h"
#include "service/CuttingRequests.h"
#include "service/cache/AppGlobalData.h"
#include "ui/project/ProjSetCuttingMechineAddWnd.h"
#include "ui/project/ProjSystemSettingWnd.h"

namespace {

constexpr int kRowHeight = 30;
constexpr DWORD kRowTextColour = 0xFFCCCCCC;
constexpr DWORD kPromptColour = 0xFFAAAAAA;
constexpr const wchar_t* kDialogTitle = L"切割机添加";
constexpr const wchar_t* kMessageCaption = L"提示";

template <class Control> Control* FindAs(CPaintManagerUI* pm, LPCTSTR name) {
    return dynamic_cast<Control*>(pm->FindControl(name));
}

// A row lays its cells out by itself: each takes the width of its header column, and a column
// without a width leaves its cell the rest of the row.
void FitCellsToHeader(CContainerUI* row, CContainerUI* header) {
    for (int i = 0; header != nullptr && i < row->GetCount() && i < header->GetCount(); ++i) {
        const int width = header->GetItemAt(i)->GetFixedWidth();
        if (width > 0)
            row->GetItemAt(i)->SetFixedWidth(width);
    }
}

}  // namespace

ProjSetCuttingMechineWnd::ProjSetCuttingMechineWnd(ProjSystemSettingWnd* owner) : owner(owner) {}

ProjSetCuttingMechineWnd::~ProjSetCuttingMechineWnd() = default;

void ProjSetCuttingMechineWnd::InitWindow() {
    CMainWnd* mainWnd = owner != nullptr ? owner->GetMainWnd() : nullptr;
    CPaintManagerUI* pm = mainWnd != nullptr ? mainWnd->GetPaintManager() : nullptr;
    if (pm == nullptr)
        return;
    addButton = FindAs<CButtonUI>(pm, L"CuttingMechineAdd");
    editButton = FindAs<CButtonUI>(pm, L"CuttingMechineEdit");
    deleteButton = FindAs<CButtonUI>(pm, L"CuttingMechineDel");
    findEdit = FindAs<CEditUI>(pm, L"CuttingMechineFindEdit");
    findButton = FindAs<CButtonUI>(pm, L"CuttingMechineFindBtn");
    list = FindAs<CFileListUI>(pm, L"CuttingMechineBody_List");
    searchText.clear();
}

void ProjSetCuttingMechineWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnFind(msg);
        OnAdd(msg);
        OnEdit(msg);
        OnDelete(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender != nullptr && msg.pSender == findEdit) {
        OnFindKillFocus();
    }
}

LRESULT ProjSetCuttingMechineWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void ProjSetCuttingMechineWnd::FillList(const std::vector<CutMacParam>& models) {
    records.clear();
    if (list == nullptr)
        return;
    list->RemoveAll();
    for (const CutMacParam& model : models) {
        records[model.paramid] = model;
        CFileListItemUI* row = nullptr;
        CreateFileListItem(row, kRowHeight);
        row->SetOwnerList(list);
        AddListCheckBox(row);
        for (const std::wstring* text :
             {&model.paramname, &model.model, &model.pid, &model.vid, &model.factoryname, &model.remark}) {
            AddListLabel(row, text->c_str(), true, false, kRowTextColour);
        }
        FitCellsToHeader(row, list->GetHeader());
        row->SetUserData(model.paramid.c_str());
        list->Add(row);
    }
}

void ProjSetCuttingMechineWnd::SetOperationMsg(const std::string& text) {
    operationMsg = text;
}

void ProjSetCuttingMechineWnd::OnFind(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender != findButton)
        return;
    searchAsked = true;
}

void ProjSetCuttingMechineWnd::OnAdd(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender != addButton)
        return;
    if (ProjSetCuttingMechineAddWnd::ShowAddDialog(MainWindowHandle(), kDialogTitle, nullptr, false) == 1)
        ReloadList(L"添加成功");
}

void ProjSetCuttingMechineWnd::OnEdit(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender != editButton)
        return;
    const std::wstring id = SelectedId();
    if (id.empty())
        return;
    const auto record = records.find(id);
    if (record == records.end())
        return;
    // The dialog works on its own copy; the list reloads from the service after it.
    const CutMacParam model = record->second;
    if (ProjSetCuttingMechineAddWnd::ShowAddDialog(MainWindowHandle(), kDialogTitle, &model, true) == 1)
        ReloadList(L"编辑成功");
}

void ProjSetCuttingMechineWnd::OnDelete(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender != deleteButton)
        return;
    const std::wstring id = SelectedId();
    if (id.empty())
        return;
    std::wstring errorText;
    if (!RequestCutMacParamRemove({UnicodeToUtf8(id)}, errorText)) {
        ShowMessage(errorText);
        return;
    }
    ReloadList(L"删除成功");
}

void ProjSetCuttingMechineWnd::OnFindKillFocus() {
    searchText = findEdit->GetText().GetData();
    if (searchText.empty()) {
        findEdit->SetTipValueColor(kPromptColour);
        findEdit->SetTipValue(GetLanguageText(L"MainWndDesignInputFindMessage").c_str());
    }
}

std::wstring ProjSetCuttingMechineWnd::SelectedId() {
    if (list == nullptr || list->GetSelectedCount() != 1) {
        ::MessageBoxW(MainWindowHandle(), GetLanguageText(L"MainWndDesignChooseOnceFile").c_str(),
                      GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
        return L"";
    }
    const CFileListItemUI* row = list->GetSelectedItemAt(0);
    return row != nullptr ? row->GetUserData().GetData() : L"";
}

void ProjSetCuttingMechineWnd::ReloadList(const std::wstring& successMessage) {
    CutMacParamList& machines = GetAppGlobalData().cutMacParamList;
    std::wstring errorText;
    if (!machines.Load(errorText)) {
        ShowMessage(errorText);
        return;
    }
    std::vector<CutMacParam> models;
    machines.GetList(models);
    FillList(models);
    SetOperationMsg(UnicodeToAnsi(successMessage));
    ShowMessage(AnsiToUnicode(operationMsg));
}

void ProjSetCuttingMechineWnd::ShowMessage(const std::wstring& text) const {
    ::MessageBoxW(MainWindowHandle(), text.c_str(), kMessageCaption, MB_OK);
}

HWND ProjSetCuttingMechineWnd::MainWindowHandle() const {
    CMainWnd* mainWnd = owner != nullptr ? owner->GetMainWnd() : nullptr;
    return mainWnd != nullptr ? mainWnd->GetHWND() : nullptr;
}
