// The customer page, tab 2 of the project-management frame: the customers of the service
// page by page (body 1), and the customer opened with a double click (body 2) with its
// personal data, saved drawings and cutting logs. It owns the opened customer's two caches
// and the controllers of its three sub-pages.
// Thread rule: as ProjCustomerListPage; `lock` also guards the record map. The sub-pages'
// first pages load on the UI thread.
#pragma once

#include "service/CustomerManage.h"
#include "service/cache/ProjCutingLogCaChe.h"
#include "service/cache/ProjUserDrawCaChe.h"
#include "service/tasks/ListPage.h"
#include "ui/project/ProjCustomerListPage.h"

#include <map>
#include <memory>

class COptionUI;
class CTabLayoutUI;
class ProjDataCuttingLogsWnd;
class ProjDataPersonalDataWnd;
class ProjDataSavedFileWnd;
class ProjectManageWnd;

class ProjCustomerManageWnd : public ProjCustomerListPage, public ListPage<CustomerManage> {
public:
    // The sub-pages of "ProjUserMessDataSwitch".
    static constexpr int kPersonalDataTab = 0;
    static constexpr int kSavedFilesTab = 1;
    static constexpr int kCuttingLogsTab = 2;

    explicit ProjCustomerManageWnd(ProjectManageWnd* frame);
    ~ProjCustomerManageWnd() override;

    // The caches get the main window's pool, the controls are looked up, body 1 is shown,
    // then the sub-pages are initialised. Nothing without the frame and its main window.
    void InitWindow();
    void Notify(TNotifyUI& msg);
    // The customers' list messages, then every message to the saved-files and cutting-log
    // sub-pages. Returns 0.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The labels and one row per customer (never refuses a page combination).
    void FillList(int total, int pageCount, int curPage, const std::vector<CustomerManage>& rows) override;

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

    // ListPage.
    HWND GetTaskMessageWindow() const override { return MainHandle(); }
    void SetTaskText(const std::wstring& text) override { SetOperationMsg(text); }
    std::wstring GetFindText() const override { return SearchText(); }

protected:
    WPARAM ListTaskArgument() override {
        return reinterpret_cast<WPARAM>(static_cast<ListPage<CustomerManage>*>(this));
    }
    WPARAM OpenTaskArgument() override { return 0; }
    // Every selected row's userId.
    void CollectSelectedIds(std::vector<std::wstring>& ids) const override;
    // Opens the one selected customer.
    void OnListDoubleClick() override;

private:
    void CloseCustomer();
    void OnSubPageChosen(TNotifyUI& msg);
    // Loads the first page of a sub-page's cache for the selected customer and shows it.
    template <class Cache, class Page> void LoadCustomerList(Cache& cache, Page* page);

    ProjectManageWnd* frame = nullptr;  // outlives the page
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

    std::map<std::wstring, CustomerManage> customers;  // guarded by lock; userId -> the shown record
    CustomerManage openedCustomer;
};
