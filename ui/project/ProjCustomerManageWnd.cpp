/*
 * Shows the customers page by page and swaps to a second body for the one that is opened. Customer
 * tasks hand their rows to FillList, which also keeps the records by userId; opening copies the
 * selected record from there and refreshes the current sub-page. The personal tab is filled from
 * that copy and two count requests, while the saved-file and cutting-log tabs load a first page
 * through a cache owned here. Notifications and messages are passed on to the sub-pages as well.
 * InitWindow must come first, since it gives the caches their pool and looks up the controls.
 */
#include "ui/project/ProjCustomerManageWnd.h"

#include "app/CMainWnd.h"
#include "app/ListRowHelpers.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "platform/win32/MessageBox.h"
#include "service/ListRequests.h"
#include "service/tasks/ListTasks.h"
#include "ui/project/ListColumnWidths.h"
#include "ui/project/ProjDataCuttingLogsWnd.h"
#include "ui/project/ProjDataPersonalDataWnd.h"
#include "ui/project/ProjDataSavedFileWnd.h"
#include "ui/project/ProjectManageWnd.h"

namespace {

constexpr int kRowHeight = 30;
constexpr DWORD kCellTextColour = 0xFFCCCCCC;

// Buttons of the layout without an action.
const wchar_t* const kIdleButtons[] = {L"CustomerAdd",     L"CustomerEdit",   L"CustomerDel", L"CustomerEnable",
                                       L"CustomerDisable", L"CResetPassword", L"CResetGuid",  L"CustomerDetails"};

void AddText(CFileListItemUI* row, const std::wstring& text) {
    AddListLabel(row, text.c_str(), true, false, kCellTextColour);
}

void SetVisible(CControlUI* control, bool visible) {
    if (control != nullptr) {
        control->SetVisible(visible);
    }
}

void ShowPrompt(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

}  // namespace

// Static because it runs in the constructor's initialiser list, while the page is still being
// built.
PagedListSetup ProjCustomerManageWnd::Setup() {
    PagedListSetup setup;
    setup.names = {L"CustomerDataFindEdit",     L"CustomerDataFindBtn",    L"ProjCustomerManageWnd_List",
                   L"CustomerDataTotalPageNum", L"CustomerDataCurPageNum", L"CustomerDataFrontPageBtn",
                   L"CustomerDataNextPageBtn",  L"CustomerDataJumpEdit",   L"CustomerDataJumpBtn"};
    setup.identifiers = {static_cast<LPARAM>(TaskPage::Customers)};
    // The tasks fill the list; a find announces its success.
    setup.find = TaskCustomerFind;
    setup.prevPage = TaskCustomerPrevPage;
    setup.nextPage = TaskCustomerNextPage;
    setup.goToPage = TaskCustomerGoToPage;
    setup.findPromptKey = L"MainWndDesignFindSuccess";
    setup.rowHeight = kRowHeight;
    return setup;
}

// `frame` has to stay declared before the sub-pages: members are initialised in declaration order,
// and the cutting-log page's constructor already calls GetMainWnd() on this half-built page, which
// reads `frame`.
ProjCustomerManageWnd::ProjCustomerManageWnd(ProjectManageWnd* pageFrame)
    : frame(pageFrame), paging(pageFrame->GetMainWnd(), pageFrame->GetMainWnd()->GetListSplashSlot(), Setup()),
      personalDataPage(std::make_unique<ProjDataPersonalDataWnd>(pageFrame->GetMainWnd())),
      savedFilePage(std::make_unique<ProjDataSavedFileWnd>(this)),
      cuttingLogsPage(std::make_unique<ProjDataCuttingLogsWnd>(this)) {
    // The pointer travels untyped, so it is cast to the task interface first; the conversion to
    // the base cannot be made once the type is gone.
    paging.SetTaskWindow(static_cast<ListPage<CustomerManage>*>(this));
}

ProjCustomerManageWnd::~ProjCustomerManageWnd() {
    // Takes back the pool that InitWindow gave the caches, before the members themselves are
    // destroyed.
    userDrawCache.SetThreadPool(nullptr);
    cutingLogCache.SetThreadPool(nullptr);
}

CMainWnd* ProjCustomerManageWnd::GetMainWnd() const {
    return frame != nullptr ? frame->GetMainWnd() : nullptr;
}

void ProjCustomerManageWnd::InitWindow() {
    CMainWnd* window = GetMainWnd();
    CPaintManagerUI* pm = window != nullptr ? window->GetPaintManager() : nullptr;
    if (pm == nullptr) {
        return;
    }
    userDrawCache.SetThreadPool(window->GetThreadPool());
    cutingLogCache.SetThreadPool(window->GetThreadPool());
    paging.InitWindow();
    listBody = pm->FindControl(L"CustomerManageBody1");
    customerBody = pm->FindControl(L"CustomerManageBody2");
    closeButton = pm->FindControl(L"CustomerManageEditCloseBtn");
    detailsButton = pm->FindControl(L"CustomerDetails");
    // A missing control or one of another class gives null here. The code that uses these pointers
    // checks for that, so a layout without one of the options loses that tab's refresh and nothing
    // else.
    subPageSwitch = dynamic_cast<CTabLayoutUI*>(pm->FindControl(L"ProjUserMessDataSwitch"));
    personalDataOption = dynamic_cast<COptionUI*>(pm->FindControl(L"ProjPersonalData"));
    savedFileOption = dynamic_cast<COptionUI*>(pm->FindControl(L"ProjSavedFile"));
    cuttingLogsOption = dynamic_cast<COptionUI*>(pm->FindControl(L"ProjCuttingLogs"));
    // The two bodies are alternatives: OpenCustomer and CloseCustomer swap them, and the page
    // starts with the list.
    SetVisible(listBody, true);
    SetVisible(customerBody, false);
    for (const wchar_t* name : kIdleButtons) {
        SetVisible(pm->FindControl(name), false);
    }
    SetVisible(pm->FindControl(L"CustomerDataFindBtn"), true);
    customers.clear();
    personalDataPage->InitWindow();
    savedFilePage->InitWindow();
    cuttingLogsPage->InitWindow();
}

// The sub-pages see each notification first, even one without a sender, and cannot consume it. The
// page's own branches then exclude each other: the paged list base gets what is neither a click on
// the details or close button, nor a selection change, nor a double click on the list.
void ProjCustomerManageWnd::Notify(TNotifyUI& msg) {
    personalDataPage->Notify(msg);
    savedFilePage->Notify(msg);
    cuttingLogsPage->Notify(msg);
    if (msg.pSender == nullptr) {
        return;
    }
    if (msg.sType == DUI_MSGTYPE_CLICK && detailsButton != nullptr && msg.pSender == detailsButton) {
        OpenCustomer();
    } else if (msg.sType == DUI_MSGTYPE_CLICK && closeButton != nullptr && msg.pSender == closeButton) {
        CloseCustomer();
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        OnSubPageChosen(msg);
    } else if (msg.sType == DUI_MSGTYPE_ITEMDBCLICK && msg.pSender == paging.GetFileList()) {
        OpenCustomer();
    } else {
        paging.Notify(msg);
    }
}

LRESULT ProjCustomerManageWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    paging.HandleMessage(uMsg, wParam, lParam);  // the task filled the list on this thread
    savedFilePage->HandleMessage(uMsg, wParam, lParam);
    cuttingLogsPage->HandleMessage(uMsg, wParam, lParam);
    return 0;
}

// Passes the base two callbacks, one for a record's key and one that builds its row. `customers`
// is handed over as the record map, so OpenCustomer can later find a record by the id stored in
// the row.
void ProjCustomerManageWnd::FillList(int total, int pageCount, int curPage, const std::vector<CustomerManage>& rows) {
    paging.FillList(
        total, pageCount, curPage, rows, customers, [](const CustomerManage& record) { return record.userId; },
        [this](const CustomerManage& record, const std::wstring&) -> CControlUI* {
            CFileListItemUI* row = paging.NewListRow();
            if (row == nullptr) {
                return nullptr;
            }
            // The cells must be added in the order of the header's columns, because
            // FitCellsToHeader matches them by position. The check box is cell 0 and the remark,
            // as the last cell, keeps its own width setting.
            AddListCheckBox(row);
            AddText(row, record.userName);
            AddText(row, record.phonenumber);
            AddText(row, record.nickName);
            AddText(row, record.address);
            // A true status means disabled (停用), a false one normal (正常).
            AddListLabelA(row, UnicodeToAnsi(record.status ? L"停用" : L"正常"), true, false, kCellTextColour);
            AddText(row, record.createTime);
            AddText(row, record.remark);
            FitCellsToHeader(paging.GetFileList(), row);
            return row;
        });
}

bool ProjCustomerManageWnd::GetSelectedCustomerIds(std::vector<std::wstring>& ids) {
    ids.clear();
    CFileListUI* list = paging.GetFileList();
    for (int i = 0; list != nullptr && i < list->GetSelectedCount(); ++i) {
        if (CFileListItemUI* row = list->GetSelectedItemAt(i)) {
            ids.push_back(row->GetUserData().str());
        }
    }
    // Both no selection and several rows end in the prompt. On false `ids` still holds what was
    // selected, for example 2 ids for 2 rows, so callers must go by the return value.
    if (ids.size() != 1) {
        ShowPrompt(paging.GetMainWindowHandle(), L"请选择一个用户");
        return false;
    }
    return true;
}

void ProjCustomerManageWnd::OpenCustomer() {
    std::vector<std::wstring> ids;
    if (!GetSelectedCustomerIds(ids)) {
        return;
    }
    const auto found = customers.find(ids.front());
    // A copy, so refilling `customers` later does not change the opened customer. An id without a
    // record gives an empty one, and the body still opens.
    openedCustomer = found != customers.end() ? found->second : CustomerManage{};
    SetVisible(listBody, false);
    if (customerBody != nullptr) {
        // Refreshed before the body is made visible, so it does not appear with the previous
        // customer's data.
        ShowUserMessPage(-1);
        customerBody->SetVisible(true);
    }
}

void ProjCustomerManageWnd::CloseCustomer() {
    SetVisible(listBody, true);
    SetVisible(customerBody, false);
}

// Maps the option that sent the change to its tab index. The switch is moved before the refresh,
// and a selection change from another control matches no entry and is ignored.
void ProjCustomerManageWnd::OnSubPageChosen(TNotifyUI& msg) {
    const std::pair<COptionUI*, int> options[] = {{personalDataOption, kPersonalDataTab},
                                                  {savedFileOption, kSavedFilesTab},
                                                  {cuttingLogsOption, kCuttingLogsTab}};
    for (const auto& [option, tab] : options) {
        if (option != nullptr && msg.pSender == option) {
            if (subPageSwitch != nullptr) {
                subPageSwitch->SelectItem(tab);
            }
            RefreshUserMessPage(tab);
            return;
        }
    }
}

// With -1 and tab 1 current, index becomes 1 and the saved files are refreshed. If the switch has
// no current tab and reports a negative index, RefreshUserMessPage matches no branch and does
// nothing.
void ProjCustomerManageWnd::ShowUserMessPage(int index) {
    if (index < 0) {
        if (subPageSwitch == nullptr) {
            return;
        }
        index = subPageSwitch->GetCurSel();
    }
    RefreshUserMessPage(index);
}

// Works for a cache and a page with matching record types. The customer is taken from the list's
// selection, not from openedCustomer, so the selection prompt can appear here too. The load
// finishes before the rows are read, and a failed one shows its error and leaves the sub-page's
// rows as they were.
template <class Cache, class Page> void ProjCustomerManageWnd::LoadCustomerList(Cache& cache, Page* page) {
    std::vector<std::wstring> ids;
    if (!GetSelectedCustomerIds(ids)) {
        return;
    }
    cache.SetUserName(ids.front());
    std::wstring errorText;
    if (!cache.LoadFirstPage(errorText, L"", 0)) {
        ShowPrompt(paging.GetMainWindowHandle(), errorText);
        return;
    }
    int curPage = 0;
    typename Cache::Records rows;
    cache.GetCurPageData(curPage, rows);
    // Pages count from 1; curPage starts at 0, so a cache that reports no current page leaves the
    // list unfilled.
    if (curPage >= 1) {
        page->FillList(cache.GetTotalCount(), cache.GetTotalPageNum(), curPage, rows);
    }
}

// A tab whose option control is missing is skipped entirely, including its loading.
void ProjCustomerManageWnd::RefreshUserMessPage(int index) {
    if (index == kPersonalDataTab && personalDataOption != nullptr) {
        personalDataOption->Selected(true, false);
        const CustomerManage& customer = openedCustomer;
        personalDataPage->SetPersonalData(customer.userName, customer.phonenumber, customer.email, customer.storername,
                                          customer.address);
        const std::string userId = UnicodeToUtf8(customer.userId);
        std::wstring errorText;  // not shown: a failed count reads "-"
        int cuts = -1;
        if (!RequestCutListTotal(userId, errorText, cuts)) {
            // Set again after a failure, so that a value the request may have left behind is not
            // shown. A successful 0 reads as 0, which keeps it apart from a count that could not
            // be fetched.
            cuts = -1;
        }
        personalDataPage->SetCutCount(cuts);
        int drawings = -1;
        if (!RequestUserDrawListTotal(userId, errorText, drawings)) {
            drawings = -1;
        }
        personalDataPage->SetSaveFileCount(drawings);
    } else if (index == kSavedFilesTab && savedFileOption != nullptr) {
        savedFileOption->Selected(true, false);
        LoadCustomerList(userDrawCache, savedFilePage.get());
    } else if (index == kCuttingLogsTab && cuttingLogsOption != nullptr) {
        cuttingLogsOption->Selected(true, false);
        LoadCustomerList(cutingLogCache, cuttingLogsPage.get());
    }
}
