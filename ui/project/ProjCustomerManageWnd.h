// The customer page, tab 2 of the project-management frame: the customers of the service
// page by page (body 1), and the customer opened with a double click (body 2) with its
// personal data, saved drawings and cutting logs. It owns the opened customer's two caches
// and the controllers of its three sub-pages.
// The find box, the paging row and the list results are the paged list base's.
// Thread rule: UI thread only, except the base's texts, which the customer tasks read and
// write on their pool workers (the base's lock). The sub-pages' first pages load on the UI
// thread.
#pragma once

#include "app/PagedListPage.h"
#include "service/CustomerManage.h"
#include "service/cache/ProjCutingLogCaChe.h"
#include "service/cache/ProjUserDrawCaChe.h"
#include "service/tasks/ListPage.h"

#include <map>
#include <memory>

class COptionUI;
class CTabLayoutUI;
class ProjDataCuttingLogsWnd;
class ProjDataPersonalDataWnd;
class ProjDataSavedFileWnd;
class ProjectManageWnd;

class ProjCustomerManageWnd : public ListPage<CustomerManage> {
public:
    // The sub-pages of "ProjUserMessDataSwitch".
    static constexpr int kPersonalDataTab = 0;
    static constexpr int kSavedFilesTab = 1;
    static constexpr int kCuttingLogsTab = 2;

    // The frame and its main window must exist; they outlive the page.
    explicit ProjCustomerManageWnd(ProjectManageWnd* frame);
    ~ProjCustomerManageWnd();
    ProjCustomerManageWnd(const ProjCustomerManageWnd&) = delete;
    ProjCustomerManageWnd& operator=(const ProjCustomerManageWnd&) = delete;

    // The caches get the main window's pool, the controls are looked up, body 1 is shown,
    // then the sub-pages are initialised. Nothing without the frame and its main window.
    void InitWindow();
    void Notify(TNotifyUI& msg);
    // The customers' list messages, then every message to the saved-files and cutting-log
    // sub-pages. Returns 0.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The labels and one row per customer (never refuses a page combination).
    void FillList(int total, int pageCount, int curPage, const std::vector<CustomerManage>& rows) override;
    void SetOperationMsg(const std::wstring& text) { paging.SetOperationMsg(text); }

    // The userIds of the selected rows; false, after the prompt "请选择一个用户", unless
    // exactly one row is selected.
    bool GetSelectedCustomerIds(std::vector<std::wstring>& ids);
    // Refreshes a sub-page (-1: the switch's current one).
    void ShowUserMessPage(int index);
    void RefreshUserMessPage(int index);

    CMainWnd* GetMainWnd() const;
    ProjUserDrawCaChe& GetUserDrawCache() { return userDrawCache; }
    ProjCutingLogCaChe& GetCutingLogCache() { return cutingLogCache; }
    const CustomerManage& GetOpenedCustomer() const { return openedCustomer; }
    ProjDataPersonalDataWnd* GetPersonalDataPage() const { return personalDataPage.get(); }
    ProjDataSavedFileWnd* GetSavedFilePage() const { return savedFilePage.get(); }
    ProjDataCuttingLogsWnd* GetCuttingLogsPage() const { return cuttingLogsPage.get(); }
    const PagedListPage& GetPaging() const { return paging; }

    // ListPage.
    HWND GetTaskMessageWindow() const override { return paging.GetMainWindowHandle(); }
    void SetTaskText(const std::wstring& text) override { paging.SetOperationMsg(text); }
    std::wstring GetFindText() const override { return paging.GetFindText(); }

private:
    static PagedListSetup Setup();
    // Opens the one selected customer.
    void OpenCustomer();
    void CloseCustomer();
    void OnSubPageChosen(TNotifyUI& msg);
    // Loads the first page of a sub-page's cache for the selected customer and shows it.
    template <class Cache, class Page> void LoadCustomerList(Cache& cache, Page* page);

    ProjectManageWnd* frame = nullptr;  // outlives the page
    PagedListPage paging;
    ProjUserDrawCaChe userDrawCache;
    ProjCutingLogCaChe cutingLogCache;
    std::unique_ptr<ProjDataPersonalDataWnd> personalDataPage;
    std::unique_ptr<ProjDataSavedFileWnd> savedFilePage;
    std::unique_ptr<ProjDataCuttingLogsWnd> cuttingLogsPage;

    CControlUI* listBody = nullptr;      // "CustomerManageBody1"
    CControlUI* customerBody = nullptr;  // "CustomerManageBody2"
    CControlUI* closeButton = nullptr;
    CControlUI* detailsButton = nullptr;
    CTabLayoutUI* subPageSwitch = nullptr;
    COptionUI* personalDataOption = nullptr;
    COptionUI* savedFileOption = nullptr;
    COptionUI* cuttingLogsOption = nullptr;

    std::map<std::wstring, CustomerManage> customers;  // userId -> the shown record
    CustomerManage openedCustomer;
};
