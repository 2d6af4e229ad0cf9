/*
 * Lists the opened customer's cuts and supplies their records to the task that opens drawings.
 * FillList replaces the record map and the rows together, then starts fetching the missing
 * thumbnails; their arrival comes back as a window message, and the pictures are put into the map,
 * the rows and the owner's cache. The open task reaches the chosen ids and the records through the
 * page's interface, so `lock` guards the map against the UI thread refilling it meanwhile.
 */
#include "ui/project/ProjDataCuttingLogsWnd.h"

#include "app/CMainWnd.h"
#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "service/tasks/ListTasks.h"
#include "service/tasks/SavedDrawingOpenTasks.h"
#include "ui/project/ListColumnWidths.h"
#include "ui/project/ProjCustomerManageWnd.h"

namespace {

constexpr int kLogRowHeight = 85;
constexpr DWORD kLogCellTextColour = 0xFFCCCCCC;

const PagedListControlNames kControls{
    L"ProjCuttingLogsFindEdit",     L"ProjCuttingLogsFindBtn",    L"ProjCuttingLogsBody_List",
    L"ProjCuttingLogsTotalPageNum", L"ProjCuttingLogsCurPageNum", L"ProjCuttingLogsFrontPageBtn",
    L"ProjCuttingLogsNextPageBtn",  L"ProjCuttingLogsJumpEdit",   L"ProjCuttingLogsJumpBtn"};

void AddLogText(CFileListItemUI* row, const std::wstring& text) {
    AddListLabel(row, text.c_str(), true, false, kLogCellTextColour);
}

}  // namespace

ProjDataCuttingLogsWnd::ProjDataCuttingLogsWnd(ProjCustomerManageWnd* pageOwner)
    : ProjCustomerListPage(pageOwner, kControls, TaskPage::CustomerCuttingLogs, TaskProjCuttingLogFind,
                           TaskProjCuttingLogPrevPage, TaskProjCuttingLogNextPage, kLogRowHeight,
                           TaskProjCuttingLogOpenDrawing, TaskPage::OpenCustomerCutDrawing) {}

ProjCutingLogCaChe& ProjDataCuttingLogsWnd::GetCustomerCache() {
    return owner->GetCutingLogCache();
}

// Returns a copy made under the lock, so the caller can go on using the record after FillList has
// replaced the map.
std::optional<CutingLog> ProjDataCuttingLogsWnd::FindLog(const std::wstring& id) const {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = logs.find(id);
    if (found == logs.end()) {
        return std::nullopt;
    }
    return found->second;
}

void ProjDataCuttingLogsWnd::CollectSelectedIds(std::vector<std::wstring>& ids) const {
    // Held for the whole walk because each selected row's id is looked up in the map.
    std::lock_guard<std::mutex> guard(lock);
    CFileListUI* list = paging.GetFileList();
    for (int i = 0; list != nullptr && i < list->GetSelectedCount(); ++i) {
        CFileListItemUI* row = list->GetSelectedItemAt(i);
        if (row != nullptr && logs.count(row->GetUserData().str()) != 0) {
            ids.push_back(row->GetUserData().str());
        }
    }
}

void ProjDataCuttingLogsWnd::FillList(int total, int pageCount, int curPage, const std::vector<CutingLog>& rows) {
    CPaintManagerUI* pm = paging.GetPaintManager();
    // The base fills `logs` during this call, so the lock is taken around it. The row builder
    // below runs while it is held and must not call FindLog or anything else that takes it:
    // std::mutex is not recursive.
    std::unique_lock<std::mutex> guard(lock);
    const bool filled = paging.FillList(
        total, pageCount, curPage, rows, logs, [](const CutingLog& record) { return record.cutId; },
        [this, pm](const CutingLog& record, const std::wstring&) -> CControlUI* {
            CFileListItemUI* row = paging.NewListRow();
            if (row == nullptr) {
                return nullptr;
            }
            if (!record.thumbnail.empty()) {
                AddListThumbnail(row, pm, record.cutId.c_str(), record.thumbnail, kPlainThumbnailWidth);
            }
            // No picture (none sent, or bytes that do not decode): an empty first cell keeps
            // the columns under their headers.
            if (row->GetCount() == 0) {
                AddLogText(row, L"");
            }
            AddLogText(row, record.fileName);
            AddLogText(row, record.cutMac);
            AddLogText(row, record.cutDate);
            AddLogText(row, record.remark);
            FitCellsToHeader(paging.GetFileList(), row);
            return row;
        });
    // What follows works on `rows` and the loader, not on the map, so the lock is not kept while
    // the fetch is started.
    guard.unlock();
    // A refused fill starts no fetch, since its rows are not the ones shown.
    if (filled) {
        CMainWnd* window = paging.GetMainWindow();
        thumbnails.Start(window != nullptr ? window->GetThreadPool() : nullptr, paging.GetMainWindowHandle(),
                         PendingThumbnails(rows, [](const CutingLog& record) { return record.cutId; }));
    }
}

// Stores the pictures in three places, since the map serves FindLog, the cells are what the user
// sees, and the cache supplies the rows of later fills. Nothing is touched when no picture
// arrived.
void ProjDataCuttingLogsWnd::SetArrivedThumbnails() {
    const std::map<std::wstring, std::string> pictures = PicturesById(thumbnails.TakeArrived());
    if (pictures.empty()) {
        return;
    }
    {
        // Limited to the map, so `lock` is not held during the calls into the list and the cache.
        std::lock_guard<std::mutex> guard(lock);
        for (auto& [id, record] : logs) {
            SetArrivedPicture(record, id, pictures);
        }
    }
    PutArrivedListThumbnails(paging.GetFileList(), 0, paging.GetPaintManager(), pictures);
    GetCustomerCache().EditRecords([&](CutingLog& record) { SetArrivedPicture(record, record.cutId, pictures); });
}

LRESULT ProjDataCuttingLogsWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Thumbnail messages end here, whereas WM_DESTROY stops the loader and still goes on to the
    // base.
    if (uMsg == kListThumbnailMessage) {
        SetArrivedThumbnails();
        return 0;
    }
    if (uMsg == WM_DESTROY) {
        thumbnails.Stop();  // no further link once the window goes
    }
    return ProjCustomerListPage::HandleMessage(uMsg, wParam, lParam);
}
