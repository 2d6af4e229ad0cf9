/*
 * Shows library records in a checkable list and drives the worker tasks that load, page and act on
 * them. InitWindow has to run first, since it looks up the controls the other methods use. Clicks
 * and option changes enter through Notify, which stores the filter for the tasks before a find is
 * queued; derived pages start their actions through QueueAction. Results come back to
 * HandleMessage, told apart by lParam, and FillList replaces the rows together with the row map.
 * Thumbnails arrive separately and go into rows, row map and cache, but wait while an action is
 * running.
 */
#include "ui/project/ProjDrawingLibraryPage.h"

#include "app/DrawViews.h"
#include "app/ListRowHelpers.h"
#include "app/shared/ProgramFiles.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIListHeader.h"
#include "platform/ui/UIListHeaderItem.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/TaskFrame.h"
#include "thumbnail/DrawingThumbnails.h"
#include "ui/design/CurrentDrawingKind.h"
#include "ui/project/ProjectManageWnd.h"

#include <algorithm>
#include <utility>

namespace {

// The main window's slot of the list pages' splash; a page without a window never shows one.
WaitingSplashSlot& SplashSlotOf(ProjectManageWnd* frame) {
    // A reference has to be returned, so callers without a main window share this one static
    // object.
    static WaitingSplashSlot unused;
    return frame != nullptr && frame->GetMainWnd() != nullptr ? frame->GetMainWnd()->GetListSplashSlot() : unused;
}

PagedListSetup PagingOf(const DrawingLibrarySetup& library) {
    PagedListSetup setup;
    setup.names = library.names;
    // The same code that HandleMessage compares with lParam to recognise list results.
    setup.identifiers = {static_cast<LPARAM>(library.listPage)};
    setup.find = library.find;
    setup.prevPage = library.prevPage;
    setup.nextPage = library.nextPage;
    setup.goToPage = library.goToPage;
    setup.findBox = FindBoxStyle::Placeholder;
    setup.placeholderKey = L"MainWndDesignInputFindMessage";
    setup.rowHeight = library.rowHeight;
    return setup;
}

}  // namespace

// Members are initialised in the order the class declares them, so setup is filled before paging,
// and PagingOf reads the member, not the moved-from parameter. Declaring paging above setup would
// hand it an unfilled setup.
ProjDrawingLibraryPage::ProjDrawingLibraryPage(ProjectManageWnd* frame, DrawingLibrarySetup librarySetup)
    : owner(frame), setup(std::move(librarySetup)),
      paging(frame != nullptr ? frame->GetMainWnd() : nullptr, SplashSlotOf(frame), PagingOf(setup)) {
    // The class has two page bases: the paging tasks get the DrawingListPage part, while
    // QueueAction hands out the DrawingLibraryPage part.
    paging.SetTaskWindow(static_cast<DrawingListPage*>(this));
}

ProjDrawingLibraryPage::~ProjDrawingLibraryPage() = default;

CPaintManagerUI* ProjDrawingLibraryPage::GetPaintManager() const {
    return paging.GetPaintManager();
}

// A null name gives null too, so a setup name left at its null default counts as a missing
// control.
CControlUI* ProjDrawingLibraryPage::FindControl(const wchar_t* name) const {
    CPaintManagerUI* pm = GetPaintManager();
    return pm != nullptr && name != nullptr ? pm->FindControl(name) : nullptr;
}

void ProjDrawingLibraryPage::InitWindow() {
    if (owner == nullptr || owner->GetMainWnd() == nullptr || GetPaintManager() == nullptr) {
        return;
    }
    paging.InitWindow();
    body = FindControl(setup.body);
    if (body != nullptr) {
        body->SetVisible(true);
    }
    headerBox = dynamic_cast<CListHeaderItemUI*>(FindControl(setup.headerBox));
    // A missing or wrongly typed option is stored as null, not skipped, so that index i means the
    // same option here and in setup.statusOptions. Clearing first keeps this true if the method
    // runs again.
    statusOptions.clear();
    for (const LibraryStatusOption& option : setup.statusOptions) {
        statusOptions.push_back(dynamic_cast<COptionUI*>(FindControl(option.name)));
    }
    if (CFileListUI* list = paging.GetFileList()) {
        const bool english = IsEnglishLanguage();
        // Index 0 belongs to the check-box column, so the setup's columns start at 1; twenty of
        // them take 1 to 20.
        int index = 1;
        for (const LibraryColumn& column : setup.columns) {
            list->InsertColumn(index++, english ? column.english : column.chinese, 2, column.width);
        }
    }
}

void ProjDrawingLibraryPage::Notify(TNotifyUI& msg) {
    if (owner == nullptr || owner->GetMainWnd() == nullptr) {
        return;
    }
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender != nullptr) {
        const CControlUI* sender = msg.pSender;
        const PagedListPage& base = paging;
        // Every find, page or jump starts with an empty message, as the actions do.
        if (sender == base.GetFindButton() || sender == base.GetPrevPageButton() ||
            sender == base.GetNextPageButton() || sender == base.GetJumpButton()) {
            paging.SetOperationMsg(L"");
        }
        // Both values must be set before paging.Notify gets the click, because the find task reads
        // them. The previous, next and jump buttons leave them alone, so paging goes on with the
        // filter of the last find.
        if (sender == base.GetFindButton()) {
            useFindText = true;
            queuedUseStatus = GetUseStatus();
        }
    }
    if (!paging.Notify(msg)) {
        if (msg.sType == DUI_MSGTYPE_CLICK) {
            OnClick(msg);
        } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && IsStatusOption(msg.pSender) &&
                   FindControl(setup.menuOption) != nullptr) {
            // A change of status drops the find text: with false, GetFindText gives the task an
            // empty string.
            QueueFind(false);
        } else if (msg.sType == DUI_MSGTYPE_LISTHEADITEMCHECKED && msg.pSender != nullptr && msg.pSender == headerBox) {
            OnHeaderBox(msg);
        }
    }
}

void ProjDrawingLibraryPage::OnClick(TNotifyUI&) {}

bool ProjDrawingLibraryPage::IsStatusOption(const CControlUI* sender) const {
    // The null test is needed because statusOptions holds null for a missing option, which a null
    // sender would match.
    return sender != nullptr && std::find(statusOptions.begin(), statusOptions.end(), sender) != statusOptions.end();
}

// The header box selects the first rows, as many as the row map holds, or none.
void ProjDrawingLibraryPage::OnHeaderBox(TNotifyUI& msg) {
    CFileListUI* list = paging.GetFileList();
    if (list == nullptr) {
        return;
    }
    // The old selection goes first, so a checked box leaves just the rows picked below and an
    // unchecked one (wParam 0) leaves none.
    list->SelectAllItems(false);
    if (msg.wParam == 0) {
        return;
    }
    // The row map can be shorter than the list, as a repeated id adds a row but no entry: 3 rows
    // with 2 distinct ids give 2 here.
    const int rows = std::min(list->GetCount(), static_cast<int>(shownRecords.size()));
    for (int i = 0; i < rows; ++i) {
        list->SelectMultiItem(list->GetListItemAt(i), true);
    }
}

void ProjDrawingLibraryPage::QueueFind(bool withFindText) {
    paging.SetOperationMsg(L"");
    // Flag and status are stored before the task is queued, since the worker may read them as soon
    // as it runs.
    useFindText = withFindText;
    queuedUseStatus = GetUseStatus();
    paging.QueueWithSplash(setup.find, 0);
}

// Stops at the first selected option and passes its index to OnUseStatus, so FillList can call it
// just to refresh the page's buttons. On the review page a selected second option means
// OnUseStatus(1) and the result 3.
int ProjDrawingLibraryPage::GetUseStatus() {
    for (size_t i = 0; i < statusOptions.size(); ++i) {
        if (statusOptions[i] != nullptr && statusOptions[i]->IsSelected()) {
            OnUseStatus(i);
            return setup.statusOptions[i].status;
        }
    }
    return -1;
}

void ProjDrawingLibraryPage::OnUseStatus(size_t) {}

void ProjDrawingLibraryPage::FillList(int total, int pageCount, int curPage, const std::vector<CProjectData>& rows) {
    // On false the old rows, their row map and their thumbnail requests stay as they are, still
    // matching each other.
    if (!paging.WriteLabels(total, pageCount, curPage)) {
        return;
    }
    SetArrivedThumbnails();  // what came for the rows that go, into the cache
    paging.RemoveRows();
    shownRecords.clear();
    int index = 0;
    for (const CProjectData& record : rows) {
        // A later record of the same id leaves the first in the map.
        shownRecords.emplace(StringToWString(record.urlid), record);
        AddListRow(index++, record);
    }
    CMainWnd* main = owner != nullptr ? owner->GetMainWnd() : nullptr;
    std::vector<ListThumbnailRequest> links;
    // AddThumbnailCell sets this index while the loop above builds the rows, so the test has to
    // come after it. A page that makes no such cell passes an empty list.
    if (thumbnailCell >= 0) {
        links = PendingThumbnails(rows, [](const CProjectData& record) { return StringToWString(record.urlid); });
    }
    thumbnails.Start(main != nullptr ? main->GetThreadPool() : nullptr, paging.GetMainWindowHandle(), std::move(links));
    // The new rows are unselected: the row actions go with the old ones.
    GetUseStatus();
}

void ProjDrawingLibraryPage::SetArrivedThumbnails() {
    if (awaitedActions > 0) {
        return;  // the action's task reads the row map; taken when its result comes
    }
    const std::map<std::wstring, std::string> pictures = PicturesById(thumbnails.TakeArrived());
    if (pictures.empty()) {
        return;
    }
    for (auto& [id, record] : shownRecords) {
        SetArrivedPicture(record, id, pictures);
    }
    PutArrivedListThumbnails(paging.GetFileList(), thumbnailCell, GetPaintManager(), pictures);
    // The cache keeps the pictures too, so a later RefillFromCache builds its rows from records
    // that already hold them.
    if (setup.cache != nullptr) {
        setup.cache->EditRecords(
            [&](CProjectData& record) { SetArrivedPicture(record, StringToWString(record.urlid), pictures); });
    }
}

void ProjDrawingLibraryPage::AddListRow(int, const CProjectData& record) {
    CFileListItemUI* row = paging.NewListRow();
    if (row == nullptr) {
        return;
    }
    // The check box has to be the first cell, because InitWindow numbers the page's own columns
    // from 1.
    AddListCheckBox(row);
    AddRowCells(row, record);
    // Each cell as wide as its column.
    if (CListHeaderUI* header = paging.GetFileList()->GetHeader()) {
        // Cells and header items are paired by index, and the loop ends at the shorter of the two,
        // so neither is read past its end.
        for (int i = 0; i < row->GetCount() && i < header->GetCount(); ++i) {
            row->GetItemAt(i)->SetFixedWidth(header->GetItemAt(i)->GetFixedWidth());
        }
    }
    paging.AppendRow(row, StringToWString(record.urlid));
}

void ProjDrawingLibraryPage::RefillFromCache() {
    if (setup.cache == nullptr) {
        return;
    }
    // An unloaded cache is shown as an empty list with total 0, page count 0 and current page 1.
    if (!setup.cache->IsLoaded()) {
        FillList(0, 0, 1, {});
        return;
    }
    int curPage = 0;
    std::vector<CProjectData> rows;
    setup.cache->GetCurPageData(curPage, rows);
    FillList(setup.cache->GetTotalCount(), setup.cache->GetTotalPageNum(), curPage, rows);
}

// A row's user data is taken as its id. The ids are appended, so entries from before the call also
// make the result true; CollectSelection clears first, and there true means that a row is
// selected.
bool ProjDrawingLibraryPage::CollectSelectedIds(std::vector<std::wstring>& ids) const {
    if (const CFileListUI* list = paging.GetFileList()) {
        for (int i = 0; i < list->GetSelectedCount(); ++i) {
            if (const CFileListItemUI* row = list->GetSelectedItemAt(i)) {
                ids.push_back(row->GetUserData().str());
            }
        }
    }
    return !ids.empty();
}

bool ProjDrawingLibraryPage::CollectSelection() {
    selectedIds.clear();
    return CollectSelectedIds(selectedIds);
}

bool ProjDrawingLibraryPage::CollectSelectionOrPrompt() {
    if (CollectSelection()) {
        return true;
    }
    ShowPrompt(L"Please select a file");
    return false;
}

// On false nothing is left waiting: no splash was opened and awaitedActions is unchanged.
bool ProjDrawingLibraryPage::QueueAction(TaskFunction task) {
    CMainWnd* main = owner != nullptr ? owner->GetMainWnd() : nullptr;
    if (task == nullptr || main == nullptr || main->GetThreadPool() == nullptr) {
        return false;
    }
    paging.SetOperationMsg(L"");
    // The tab group as it is now: the tasks read it on their worker.
    DesignPage* design = main->GetDesignPlatformWnd();
    designTabs = design != nullptr ? dynamic_cast<DrawingTabGroup*>(design->CloudTabs()) : nullptr;
    if (!QueueWindowTask<DrawingLibraryPage>(*main->GetThreadPool(), task, this, 0)) {
        return false;
    }
    // Counted only once the task is queued, and before the splash opens, because CloseActionSplash
    // closes nothing while the count is 0.
    ++awaitedActions;
    ShowWaitingSplash(main->GetHWND(), &main->GetListSplashSlot(), GetLanguageText(L"MainWndDesignLoadingDrawing"));
    return true;
}

void ProjDrawingLibraryPage::CloseActionSplash() {
    // A result that belongs to no counted action leaves the splash slot alone. A count above 0
    // also implies an owner with a main window, as QueueAction checked both.
    if (awaitedActions > 0) {
        --awaitedActions;
        owner->GetMainWnd()->GetListSplashSlot().Close();
    }
}

LRESULT ProjDrawingLibraryPage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == kListThumbnailMessage) {
        SetArrivedThumbnails();
        return 1;
    }
    if (uMsg == WM_DESTROY) {
        thumbnails.Stop();  // no further link once the window goes
        return 1;
    }
    if (uMsg != kTaskMessage || owner == nullptr || owner->GetMainWnd() == nullptr) {
        return 1;
    }
    const auto result = static_cast<TaskResult>(wParam);
    if (lParam == static_cast<LPARAM>(setup.openPage)) {
        // The order matters, since SetArrivedThumbnails does nothing while awaitedActions is above
        // 0. With one action waiting, the count drops from 1 to 0 here and the pictures held back
        // are then taken.
        CloseActionSplash();
        SetArrivedThumbnails();
        // Any result other than JobDone and JobFailed just closes the splash, without a box.
        if (result == TaskResult::JobDone) {
            OnDrawingsOpened();
        } else if (result == TaskResult::JobFailed) {
            MessageBoxW(owner->GetMainWnd()->GetHWND(), GetLanguageText(L"MainWndDesignGetErrorDrawing").c_str(),
                        GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
        }
        return 1;
    }
    if (lParam != static_cast<LPARAM>(setup.listPage)) {
        return 1;
    }
    // The tasks have filled the list from the cache before they posted their result.
    if (paging.HandleMessage(uMsg, wParam, lParam)) {
        return 1;
    }
    // Reached when the paging base did not claim the list result, which is then treated as that of
    // an action. The splash closes before the stored text is shown.
    CloseActionSplash();
    SetArrivedThumbnails();
    paging.ShowOperationMessage();
    return 1;
}

void ProjDrawingLibraryPage::SetErrorText(const std::wstring& text) {
    paging.SetOperationMsg(text);
}

void ProjDrawingLibraryPage::ShowPrompt(const std::wstring& text) const {
    MessageBoxW(paging.GetMainWindowHandle(), text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

// Returns the answer of MessageBoxW, IDYES or IDNO; both are nonzero, so compare with IDYES.
int ProjDrawingLibraryPage::AskYesNo(const std::wstring& text) const {
    return MessageBoxW(paging.GetMainWindowHandle(), text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(),
                       MB_YESNO);
}

HWND ProjDrawingLibraryPage::GetTaskMessageWindow() const {
    // This is the main window's handle, not one of the page, so a result needs the code in lParam
    // to find its page.
    return paging.GetMainWindowHandle();
}

void ProjDrawingLibraryPage::SetTaskText(const std::wstring& text) {
    // Only stores the text; it is shown when HandleMessage calls ShowOperationMessage for the
    // action's list result.
    paging.SetOperationMsg(text);
}

std::wstring ProjDrawingLibraryPage::GetFindText() const {
    return useFindText ? paging.GetFindText() : std::wstring();
}

// The const overload is the one for the tasks: it reads the atomic and touches no control, while
// the non-const one asks the options and calls OnUseStatus.
int ProjDrawingLibraryPage::GetUseStatus() const {
    return queuedUseStatus;
}

const std::vector<std::wstring>& ProjDrawingLibraryPage::SelectedIds() const {
    return selectedIds;
}

std::optional<CProjectData> ProjDrawingLibraryPage::FindRow(const std::wstring& id) const {
    const auto found = shownRecords.find(id);
    if (found == shownRecords.end()) {
        return std::nullopt;
    }
    // A copy, so the caller can go on using the record after the row map changes.
    return found->second;
}

DrawingTabGroup* ProjDrawingLibraryPage::GetDesignTabGroup() const {
    return designTabs;
}

void ProjDrawingLibraryPage::ShowReviewBody() {
    if (body != nullptr) {
        body->SetVisible(true);
    }
}

void ProjDrawingLibraryPage::OnDrawingsOpened() {
    owner->GetMainWnd()->SelectDesignPlatform();
}

void ProjDrawingLibraryPage::AddThumbnailCell(CFileListItemUI* row, const CProjectData& record) {
    if (row == nullptr) {
        return;
    }
    const int cells = row->GetCount();
    // The count before the cell is added is the index the cell will get: 1 when the row holds just
    // its check box.
    thumbnailCell = cells;
    if (!record.thumbnail.empty()) {
        AddListThumbnail(row, GetPaintManager(), StringToWString(record.urlid).c_str(), record.thumbnail,
                         kPlainThumbnailWidth);
    }
    // A picture that does not decode adds no cell: the placeholder keeps the columns in place.
    if (row->GetCount() == cells) {
        AddListPicture(row, GetModuleDir(kProgramFileName) + "//LogPicture.png");
    }
}

void ProjDrawingLibraryPage::ShowOpenedLibraryDrawing(int kind) {
    CGLDrawView& view = GetDesignView();
    std::string width;
    std::string height;
    thumbnail::GetUsefullDataSizeText(view, width, height);
    view.AddHistory(0);
    CurrentDrawingKind() = kind;
    CControlUI* heightEdit = FindControl(L"ToolsSumLengthEdit");
    CControlUI* widthEdit = FindControl(L"ToolsSumWidthEdit");
    // The edits are filled only when both exist; the length edit takes the height and the width
    // edit the width.
    if (heightEdit != nullptr && widthEdit != nullptr) {
        heightEdit->SetText(AnsiToUnicode(height).c_str());
        widthEdit->SetText(AnsiToUnicode(width).c_str());
    }
    owner->GetMainWnd()->SelectDesignPlatform();
    view.UpdateViewRect(true);
}

CProjectData* ProjDrawingLibraryPage::MutableRow(const std::wstring& id) {
    const auto found = shownRecords.find(id);
    // The pointer leads into the map itself and is valid until the next FillList clears it, so
    // don't keep it across a refill.
    return found != shownRecords.end() ? &found->second : nullptr;
}
