/*
 * Turns cutting-machine models into list rows and carries the add, edit and delete buttons through
 * to the service. FillList builds the rows and the id map together; a row holds only its model's
 * id, which SelectedId reads back and OnEdit looks up in the map. Each of the three actions ends,
 * on success, in ReloadList, which loads the global list again and passes it to FillList. Rows and
 * map must therefore be replaced only together.
 */
#include "ui/project/ProjSetCuttingMechineWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIListHeader.h"
#include "platform/win32/MessageBox.h"
#include "service/CuttingRequests.h"
#include "service/cache/AppGlobalData.h"
#include "ui/project/ProjSetCuttingMechineAddWnd.h"

namespace {

constexpr int kMechineRowHeight = 30;
constexpr DWORD kRowTextColour = 0xFFCCCCCC;
constexpr const wchar_t* kDialogTitle = L"切割机添加";
constexpr const wchar_t* kMessageCaption = L"提示";

// A row lays its cells out by itself: each takes the width of its header column, and a column
// without a width leaves its cell the rest of the row.
void FitCellsToHeader(CContainerUI* row, CContainerUI* header) {
    // Cells and columns are paired by index, and the shorter of the two sets the end. A null
    // header ends the loop at once, so the cells keep the widths they were created with.
    for (int i = 0; header != nullptr && i < row->GetCount() && i < header->GetCount(); ++i) {
        const int width = header->GetItemAt(i)->GetFixedWidth();
        if (width > 0)
            row->GetItemAt(i)->SetFixedWidth(width);
    }
}

}  // namespace

ProjSetCuttingMechineWnd::ProjSetCuttingMechineWnd(ProjSystemSettingWnd* owner)
    : ProjSettingListPage(owner, {L"CuttingMechineAdd", L"CuttingMechineEdit", L"CuttingMechineDel",
                                  L"CuttingMechineFindEdit", L"CuttingMechineFindBtn", L"CuttingMechineBody_List"}) {}

ProjSetCuttingMechineWnd::~ProjSetCuttingMechineWnd() = default;

void ProjSetCuttingMechineWnd::FillList(const std::vector<CutMacParam>& models) {
    // Cleared before the list check, so without a list control the map ends up empty instead of
    // keeping models from an earlier fill.
    records.clear();
    if (list == nullptr)
        return;
    list->RemoveAll();
    for (const CutMacParam& model : models) {
        // If two models share an id, the later one replaces the earlier in the map while both rows
        // are shown; editing either row then opens the later model.
        records[model.paramid] = model;
        CFileListItemUI* row = nullptr;
        CreateFileListItem(row, kMechineRowHeight);
        row->SetOwnerList(list);
        AddListCheckBox(row);
        // The order of these six texts must match the header's columns, because nothing but the
        // index ties a cell to its column.
        for (const std::wstring* text :
             {&model.paramname, &model.model, &model.pid, &model.vid, &model.factoryname, &model.remark}) {
            AddListLabel(row, text->c_str(), true, false, kRowTextColour);
        }
        // Has to come after the cells are added: it walks the cells the row holds at this moment.
        FitCellsToHeader(row, list->GetHeader());
        // The id is the row's only link to its model. SelectedId returns it, and it must equal the
        // key used in the map above.
        row->SetUserData(model.paramid.c_str());
        list->Add(row);
    }
}

void ProjSetCuttingMechineWnd::OnAdd() {
    // Any result other than 1 leaves the list as it is, with no reload and no message.
    if (ProjSetCuttingMechineAddWnd::ShowAddDialog(MainWindowHandle(), kDialogTitle, nullptr, false) == 1)
        ReloadList(L"添加成功");
}

void ProjSetCuttingMechineWnd::OnEdit() {
    const std::wstring id = SelectedId();
    if (id.empty())
        return;
    // A lookup with find adds nothing to the map; indexing with an unknown id would insert an
    // empty model and open the dialog on it.
    const auto record = records.find(id);
    if (record == records.end())
        return;
    // The dialog works on its own copy; the list reloads from the service after it.
    const CutMacParam model = record->second;
    if (ProjSetCuttingMechineAddWnd::ShowAddDialog(MainWindowHandle(), kDialogTitle, &model, true) == 1)
        ReloadList(L"编辑成功");
}

void ProjSetCuttingMechineWnd::OnDelete() {
    const std::wstring id = SelectedId();
    if (id.empty())
        return;
    // The service reads a comma-separated list: an id holding a comma would name more models.
    if (id.find(L',') != std::wstring::npos) {
        // Refused here, before any request is sent, so the list needs no reload.
        ShowMessage(GetLanguageText(L"MainWndDesignUnknowError"));
        return;
    }
    std::wstring errorText;
    // The list passed holds exactly one id, converted to UTF-8. On failure the service's text is
    // shown and the rows stay.
    if (!RequestCutMacParamRemove({UnicodeToUtf8(id)}, errorText)) {
        ShowMessage(errorText);
        return;
    }
    ReloadList(L"删除成功");
}

std::wstring ProjSetCuttingMechineWnd::SelectedId() {
    if (list == nullptr || list->GetSelectedCount() != 1) {
        ::MessageBoxW(MainWindowHandle(), GetLanguageText(L"MainWndDesignChooseOnceFile").c_str(),
                      GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
        return L"";
    }
    const CFileListItemUI* row = list->GetSelectedItemAt(0);
    // A null row gives the same empty id as a wrong selection, so callers need only one test, but
    // here no prompt is shown.
    return row != nullptr ? row->GetUserData().GetData() : L"";
}

void ProjSetCuttingMechineWnd::ReloadList(const std::wstring& successMessage) {
    CutMacParamList& machines = GetAppGlobalData().cutMacParamList;
    std::wstring errorText;
    // Leaving before FillList keeps the old rows and the old map in step with each other.
    if (!machines.Load(errorText)) {
        ShowMessage(errorText);
        return;
    }
    std::vector<CutMacParam> models;
    machines.GetList(models);
    FillList(models);
    // The text is stored narrow in the base class and widened again for the box, so the user sees
    // what GetOperationMsg returns.
    SetOperationMsg(UnicodeToAnsi(successMessage));
    ShowMessage(AnsiToUnicode(GetOperationMsg()));
}

void ProjSetCuttingMechineWnd::ShowMessage(const std::wstring& text) const {
    ::MessageBoxW(MainWindowHandle(), text.c_str(), kMessageCaption, MB_OK);
}
