// The opened customer's cutting logs, sub-page 2 of the customer page: 85-pixel rows with the
// cut's thumbnail, the find box and the paging row over the customer page's cutting-log
// cache, and the opening of the selected cuts' drawings. The thumbnails come after the rows.
// Thread rule: as ProjCustomerListPage; `lock` also guards the record map.
#pragma once

#include "service/tasks/CutLogPage.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/ListThumbnailLoader.h"
#include "ui/project/ProjCustomerListPage.h"

#include <map>
#include <optional>

class ProjDataCuttingLogsWnd : public ProjCustomerListPage, public ProjCuttingLogsPage, public CutLogPage {
public:
    explicit ProjDataCuttingLogsWnd(ProjCustomerManageWnd* owner);

    // As ProjDataSavedFileWnd::FillList; then the rows' thumbnails are fetched.
    void FillList(int total, int pageCount, int curPage, const std::vector<CutingLog>& rows) override;
    // The arrived thumbnails and the window's end, then the base's messages.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    const ListThumbnailLoader& GetThumbnailLoader() const { return thumbnails; }

    // ListPage and CutLogPage.
    HWND GetTaskMessageWindow() const override { return paging.GetMainWindowHandle(); }
    void SetTaskText(const std::wstring& text) override { paging.SetOperationMsg(text); }
    std::wstring GetFindText() const override { return paging.GetFindText(); }
    ProjCutingLogCaChe& GetCustomerCache() override;
    const std::vector<std::wstring>& SelectedIds() const override { return openIds; }
    std::optional<CutingLog> FindLog(const std::wstring& id) const override;
    CloudDrawingTabGroup* GetDesignTabGroup() const override { return openTabs; }

protected:
    WPARAM ListTaskArgument() override { return reinterpret_cast<WPARAM>(static_cast<ProjCuttingLogsPage*>(this)); }
    WPARAM OpenTaskArgument() override { return reinterpret_cast<WPARAM>(static_cast<CutLogPage*>(this)); }
    // The selected rows whose id has a record, in selection order.
    void CollectSelectedIds(std::vector<std::wstring>& ids) const override;

private:
    // The thumbnails that arrived into their rows' first cells, the record map and the cache.
    void SetArrivedThumbnails();

    std::map<std::wstring, CutingLog> logs;  // guarded by lock; cutid -> the shown record
    ListThumbnailLoader thumbnails;          // of the shown rows
};
