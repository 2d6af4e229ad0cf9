/*
 * Shows one page of a customer's saved drawings as list rows and hands the records behind those
 * rows to the tasks that open them. FillList builds the rows and refills `draws` in one step under
 * `lock`; FindDraw and UpdateDraw then look records up by id under the same lock, so a lookup
 * cannot meet a half-filled map. The selected rows give their ids through their user data, and
 * those ids are the keys of the map.
 */
#include "ui/project/ProjDataSavedFileWnd.h"

#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/SavedDrawingOpenTasks.h"
#include "ui/project/ListColumnWidths.h"
#include "ui/project/ProjCustomerManageWnd.h"

namespace {

constexpr int kSavedRowHeight = 30;
constexpr DWORD kSavedCellTextColour = 0xFFCCCCCC;

const PagedListControlNames kSavedControls{
    L"ProjSaveFileDataFindEdit",     L"ProjSaveFileDataFindBtn",    L"ProjProjectSaveFileMsgBody_List",
    L"ProjSaveFileDataTotalPageNum", L"ProjSaveFileDataCurPageNum", L"ProjSaveFileDataFrontPageBtn",
    L"ProjSaveFileDataNextPageBtn",  L"ProjSaveFileDataJumpEdit",   L"ProjSaveFileDataJumpBtn"};

void AddSavedText(CFileListItemUI* row, const std::wstring& text) {
    AddListLabel(row, text.c_str(), true, false, kSavedCellTextColour);
}

}  // namespace

ProjDataSavedFileWnd::ProjDataSavedFileWnd(ProjCustomerManageWnd* pageOwner)
    : ProjCustomerListPage(pageOwner, kSavedControls, TaskPage::CustomerSavedFiles, TaskProjSavedFileFind,
                           TaskProjSavedFilePrevPage, TaskProjSavedFileNextPage, kSavedRowHeight,
                           TaskProjSavedFileOpenDrawing, TaskPage::OpenCustomerSavedFile) {}

ProjUserDrawCaChe& ProjDataSavedFileWnd::GetCustomerCache() {
    return owner->GetUserDrawCache();
}

// Returns a copy, so the caller can go on using the record after the lock is released and a new
// page has replaced the map.
std::optional<UserDraw> ProjDataSavedFileWnd::FindDraw(const std::wstring& id) const {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = draws.find(id);
    if (found == draws.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Replaces a record that is still in the map and ignores an unknown id, so a late update cannot
// add a record that has no row.
void ProjDataSavedFileWnd::UpdateDraw(const std::wstring& id, const UserDraw& record) {
    std::lock_guard<std::mutex> guard(lock);
    if (const auto found = draws.find(id); found != draws.end()) {
        found->second = record;
    }
}

void ProjDataSavedFileWnd::CollectSelectedIds(std::vector<std::wstring>& ids) const {
    CFileListUI* list = paging.GetFileList();
    for (int i = 0; list != nullptr && i < list->GetSelectedCount(); ++i) {
        if (CFileListItemUI* row = list->GetSelectedItemAt(i)) {
            ids.push_back(row->GetUserData().str());
        }
    }
}

// The lock is held for the whole fill, row callback included. std::mutex is not recursive, so the
// callback must not call FindDraw or UpdateDraw.
void ProjDataSavedFileWnd::FillList(int total, int pageCount, int curPage, const std::vector<UserDraw>& rows) {
    std::lock_guard<std::mutex> guard(lock);
    paging.FillList(
        total, pageCount, curPage, rows, draws, [](const UserDraw& record) { return record.userUrlId; },
        [this](const UserDraw& record, const std::wstring&) -> CControlUI* {
            CFileListItemUI* row = paging.NewListRow();
            if (row == nullptr) {
                return nullptr;
            }
            AddListCheckBox(row);
            AddSavedText(row, record.shareNumber);
            AddSavedText(row, record.userFileName);
            AddSavedText(row, record.createDate);
            // Another user's share code is not shown in the clear.
            AddSavedText(row, record.sharePassword.empty() ? std::wstring() : std::wstring(kMaskedCode));
            AddSavedText(row, record.userRemark);
            FitCellsToHeader(paging.GetFileList(), row);
            return row;
        });
}
