// The user's cutting-log page of the main window (page 5 of "MainMenuSwitch"): one tile per
// cut with its thumbnail, the find box and the paging row over the cutting-log cache, and the
// opening of the ticked (or double-clicked) cuts' drawings in the design platform. The tiles'
// thumbnails are fetched after the tiles are shown.
//
// The find box, the paging row and the list results are the paged list base's.
//
// Thread rule: UI thread only, except the calls of the queued tasks through ListPage and
// CutLogPage on their pool worker: GetFindText and SetTaskText (the base's lock), SelectedIds
// (written before the open task is queued) and FindLog (`lock` guards the record map).
#pragma once

#include "app/CMainWnd.h"
#include "app/PagedListPage.h"
#include "service/tasks/CutLogPage.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/ListThumbnailLoader.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class CButtonUI;
class CTileLayoutUI;

class DataCuttingLogsWnd : public CuttingLogsPageController, public ListPage<CutingLog>, public CutLogPage {
public:
    // The main window must exist; it outlives the page.
    explicit DataCuttingLogsWnd(CMainWnd* mainWnd);
    ~DataCuttingLogsWnd() override;
    DataCuttingLogsWnd(const DataCuttingLogsWnd&) = delete;
    DataCuttingLogsWnd& operator=(const DataCuttingLogsWnd&) = delete;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The labels, then one tile per record (a later record of the same cutid replaces the
    // earlier one in the record map). Never refuses a page combination.
    void FillList(int total, int pageCount, int curPage, const std::vector<CutingLog>& rows) override;
    void SetOperationMsg(const std::wstring& text) { paging.SetOperationMsg(text); }

    // Builds one tile from the layout "listitemcuttingLogs.xml" and appends it.
    void AddTile(const CutingLog& record, const std::wstring& title, const std::wstring& sizeText,
                 const std::wstring& description, const std::wstring& uploadText, const std::wstring& author,
                 const std::wstring& contributor, const std::wstring& mobileText);
    // The cutid of every ticked tile, in tile order; true when there is one.
    bool CollectChecked(std::vector<std::wstring>& ids) const;
    // Queues the open task for the ticked tiles behind the wait splash; nothing without one.
    void OpenChecked();

    // ListPage and CutLogPage.
    HWND GetTaskMessageWindow() const override { return paging.GetMainWindowHandle(); }
    void SetTaskText(const std::wstring& text) override { paging.SetOperationMsg(text); }
    std::wstring GetFindText() const override { return paging.GetFindText(); }
    const std::vector<std::wstring>& SelectedIds() const override { return selectedIds; }
    std::optional<CutingLog> FindLog(const std::wstring& id) const override;
    CloudDrawingTabGroup* GetDesignTabGroup() const override { return openTabs; }

    // For the tests.
    std::size_t GetRecordCount() const;
    const ListThumbnailLoader& GetThumbnailLoader() const { return thumbnails; }

private:
    static PagedListSetup Setup();
    CPaintManagerUI* PaintManager() const { return paging.GetPaintManager(); }
    bool IsPageShown() const;
    // Unticks every tile, then ticks the one shown under the point; true when one was ticked.
    bool TickTileAt(POINT point);
    void HandleOpenResult(WPARAM result);
    void ApplyTileColours();
    // The thumbnails that arrived onto their tiles, into the record map and the list's cache.
    void SetArrivedThumbnails();

    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
    PagedListPage paging;
    CButtonUI* addButton = nullptr;
    CTileLayoutUI* tileList = nullptr;

    mutable std::mutex lock;
    std::map<std::wstring, CutingLog> logs;    // guarded by lock; cutid -> the shown record
    std::vector<std::wstring> selectedIds;     // written on the UI thread before the open task is queued
    CloudDrawingTabGroup* openTabs = nullptr;  // taken on the UI thread before the open task is queued
    ListThumbnailLoader thumbnails;            // of the shown tiles
};
