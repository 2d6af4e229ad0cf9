// What the four pages of the drawing library share (the design list, review, share and test
// pages of project management): a checkable list of one page of library drawings from the
// page's cache, filtered by the status options, with the find box and paging bar of
// PagedListPage, the header's select-all box, the row map of the shown records, and the
// cycle of an action: the selected ids collected, the task queued behind the wait splash and
// refilling the list (once, on the page's thread), its message 2022 closing the splash and
// showing the stored text. Every fill sets the row actions for the new, unselected rows.
//
// A page parameterises it with a DrawingLibrarySetup (control names, columns, cache, status
// options, tasks and codes) and adds its own cells and actions.
//
// Thread rule: UI thread only, except what the tasks read on their pool workers while the
// page's modal splash is up (the page changes none of it meanwhile): the selected ids, the
// row map, the tab group and the queued status and find flag (atomics); the paging base
// guards the search text and the operation message.
#pragma once

#include "app/PagedListPage.h"
#include "files/records/CProjectData.h"
#include "service/cache/DrawingListCache.h"
#include "service/tasks/DrawingLibraryPage.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/ListThumbnailLoader.h"
#include "service/tasks/TaskMessage.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

class CFileListItemUI;
class CListHeaderItemUI;
class COptionUI;
class ProjectManageWnd;

struct LibraryColumn {
    const wchar_t* english;
    const wchar_t* chinese;
    int width;
};

struct LibraryStatusOption {
    const wchar_t* name;
    int status;  // "usestatus" of the list request; -1 for every state
};

struct DrawingLibrarySetup {
    const wchar_t* body = nullptr;        // shown at start
    const wchar_t* headerBox = nullptr;   // the header's select-all item
    const wchar_t* menuOption = nullptr;  // the frame's option of the page; no status find without it
    PagedListControlNames names;
    DrawingListCache* cache = nullptr;  // the global cache the page shows
    TaskPage listPage = TaskPage::DrawingDesign;
    TaskPage openPage = TaskPage::OpenDesignDrawing;
    TaskFunction find = nullptr;
    TaskFunction prevPage = nullptr;
    TaskFunction nextPage = nullptr;
    TaskFunction goToPage = nullptr;
    // In the order in which GetUseStatus tests them.
    std::vector<LibraryStatusOption> statusOptions;
    std::vector<LibraryColumn> columns;  // behind the check-box column
    int rowHeight = 30;
};

class ProjDrawingLibraryPage : public DrawingListPage, public DrawingLibraryPage {
public:
    ProjDrawingLibraryPage(ProjectManageWnd* owner, DrawingLibrarySetup setup);
    virtual ~ProjDrawingLibraryPage();

    void InitWindow();
    void Notify(TNotifyUI& msg);
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // The status of the first selected option (UI thread); -1 and nothing else when none is.
    int GetUseStatus();
    void FillList(int total, int pageCount, int curPage, const std::vector<CProjectData>& rows) override;
    void SetErrorText(const std::wstring& text);
    // Appends the id of every selected row, in the list's selection order; true when the
    // list then holds one at least.
    bool CollectSelectedIds(std::vector<std::wstring>& ids) const;
    // Appends one row for the record.
    void AddListRow(int index, const CProjectData& record);

    ProjectManageWnd* GetOwner() const { return owner; }
    const std::map<std::wstring, CProjectData>& GetShownRecords() const { return shownRecords; }
    const PagedListPage& GetPaging() const { return paging; }
    const ListThumbnailLoader& GetThumbnailLoader() const { return thumbnails; }

    // For the tasks (see the thread rule).
    HWND GetTaskMessageWindow() const override;
    void SetTaskText(const std::wstring& text) override;
    std::wstring GetFindText() const override;
    // The status the last find was queued with.
    int GetUseStatus() const override;
    const std::vector<std::wstring>& SelectedIds() const override;
    std::optional<CProjectData> FindRow(const std::wstring& id) const override;
    DrawingTabGroup* GetDesignTabGroup() const override;
    void ShowReviewBody() override;

protected:
    // Whatever the page's status means for its own buttons; `chosen` is the selected option's
    // index in the setup's list.
    virtual void OnUseStatus(size_t chosen);
    // The cells behind the check box.
    virtual void AddRowCells(CFileListItemUI* row, const CProjectData& record) = 0;
    // The page's own clicks; the paging base has had the notification first.
    virtual void OnClick(TNotifyUI& msg);
    // An open task opened a drawing at least: the main window shows the design workspace.
    virtual void OnDrawingsOpened();

    // The thumbnail cell of the review, share and test rows: the record's picture 420 wide
    // under the name of its id, or the program folder's "LogPicture.png" when it has none or
    // its bytes do not decode.
    void AddThumbnailCell(CFileListItemUI* row, const CProjectData& record);
    // After an open of the share or test page: the used size into the workspace's size edits,
    // the drawing as a whole undo state, the drawing kind, then the design workspace shown.
    void ShowOpenedLibraryDrawing(int kind);
    // The shown record of that id, to change in place; null when none is shown.
    CProjectData* MutableRow(const std::wstring& id);

    // Empties the operation message, queues the action with the page as DrawingLibraryPage
    // and shows the wait splash until the action's result closes it.
    bool QueueAction(TaskFunction task);
    // A find of the first page with the status of the options; the find text only after the
    // find button.
    void QueueFind(bool withFindText);
    // Empties the selected ids and collects the selected rows into them.
    bool CollectSelection();
    // The same, with the box "Please select a file" when no row is selected.
    bool CollectSelectionOrPrompt();
    // Refills the list from the page's cache (current page, page count, total).
    void RefillFromCache();
    // A modal box over the main window with the prompt caption.
    void ShowPrompt(const std::wstring& text) const;
    int AskYesNo(const std::wstring& text) const;

    CPaintManagerUI* GetPaintManager() const;
    CControlUI* FindControl(const wchar_t* name) const;
    std::vector<std::wstring>& MutableSelectedIds() { return selectedIds; }

private:
    void OnHeaderBox(TNotifyUI& msg);
    bool IsStatusOption(const CControlUI* sender) const;
    void CloseActionSplash();
    // The thumbnails that arrived into their rows' thumbnail cells, the row map and the cache;
    // left with the loader while an action's task reads the rows.
    void SetArrivedThumbnails();

    ProjectManageWnd* owner = nullptr;  // the frame; outlives the page
    DrawingLibrarySetup setup;
    PagedListPage paging;
    std::vector<COptionUI*> statusOptions;  // by the setup's order; null when missing
    CControlUI* body = nullptr;
    CListHeaderItemUI* headerBox = nullptr;

    std::vector<std::wstring> selectedIds;
    std::map<std::wstring, CProjectData> shownRecords;
    std::atomic<int> queuedUseStatus{-1};
    std::atomic<bool> useFindText{false};
    std::atomic<DrawingTabGroup*> designTabs{nullptr};
    int awaitedActions = 0;  // actions whose splash waits for their result
    // The thumbnails of the shown rows, fetched after them; only a page with a thumbnail cell
    // (its index in the row, -1 before one was made) asks for them.
    ListThumbnailLoader thumbnails;
    int thumbnailCell = -1;
};
