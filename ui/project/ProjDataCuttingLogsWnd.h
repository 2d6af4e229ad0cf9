// The opened customer's cutting logs, sub-page 2 of the customer page: 85-pixel rows with the
// cut's thumbnail, the find box and the paging row over the customer page's cutting-log
// cache, and the opening of the selected cuts' drawings.
// Thread rule: as ProjCustomerListPage; `lock` also guards the record map.
#pragma once

#include "service/tasks/CutLogPage.h"
#include "service/tasks/ListPage.h"
#include "ui/project/ProjCustomerListPage.h"

#include <map>
#include <optional>

class ProjDataCuttingLogsWnd : public ProjCustomerListPage, public ProjCuttingLogsPage, public CutLogPage {
public:
    explicit ProjDataCuttingLogsWnd(ProjCustomerManageWnd* owner);

    // As ProjDataSavedFileWnd::FillList.
    void FillList(int total, int pageCount, int curPage, const std::vector<CutingLog>& rows) override;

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
    std::map<std::wstring, CutingLog> logs;  // guarded by lock; cutid -> the shown record
};
