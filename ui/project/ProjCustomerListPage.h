// What the opened customer's two list pages (saved files and cutting logs) share beyond the
// paged list base: the base set up for the customer body (no jump, the impossible-page
// guard, no prompt after a find), the opening of the selected rows' drawings through the
// page's open task, and its result.
//
// Thread rule: UI thread only, except what the queued tasks reach through the pages' task
// interfaces on their pool worker: the base's texts (its own lock), the ids chosen for
// opening (written on the UI thread before the open task is queued) and the pages' record
// maps (guarded by `lock`).
#pragma once

#include "app/PagedListPage.h"

#include <mutex>
#include <string>
#include <vector>

class CloudDrawingTabGroup;
class ProjCustomerManageWnd;

class ProjCustomerListPage {
public:
    // The names of the page's controls, its list tasks and result code, its open task and
    // the open result's code; the main window must exist.
    ProjCustomerListPage(ProjCustomerManageWnd* owner, const PagedListControlNames& names, TaskPage listCode,
                         TaskFunction find, TaskFunction prevPage, TaskFunction nextPage, int rowHeight,
                         TaskFunction open, TaskPage openCode);
    virtual ~ProjCustomerListPage() = default;
    ProjCustomerListPage(const ProjCustomerListPage&) = delete;
    ProjCustomerListPage& operator=(const ProjCustomerListPage&) = delete;

    void InitWindow();
    // The base's find box and paging; a double click on the list opens the selected rows.
    void Notify(TNotifyUI& msg);
    // The list results (the task filled the list), then the open result; returns 0.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void SetOperationMsg(const std::wstring& text) { paging.SetOperationMsg(text); }
    const PagedListPage& GetPaging() const { return paging; }

protected:
    // The page as the interfaces its list tasks and its open task read it as.
    virtual WPARAM ListTaskArgument() = 0;
    virtual WPARAM OpenTaskArgument() = 0;
    // Adds the ids of the list's selected rows that the page can open to `ids`.
    virtual void CollectSelectedIds(std::vector<std::wstring>& ids) const = 0;

    ProjCustomerManageWnd* owner = nullptr;  // outlives the page
    PagedListPage paging;
    std::vector<std::wstring> openIds;
    CloudDrawingTabGroup* openTabs = nullptr;  // taken on the UI thread before the open task is queued
    mutable std::mutex lock;

private:
    void OpenSelected();

    TaskFunction openTask = nullptr;
    TaskPage openCode;
    bool taskWindowSet = false;
};
