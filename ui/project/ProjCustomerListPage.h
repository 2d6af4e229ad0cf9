// What the list pages of customer management (the customers, and the opened customer's saved
// files and cutting logs) share and what does not depend on their record: the find box and
// the paging row, the search text, the operation message, the wait splash, and the answers
// to their list and open results. The pages add their rows, their record map and what a
// double click on a row opens.
//
// Thread rule: UI thread only, except what the queued tasks reach through the pages' task
// interfaces on their pool worker: the search text and the operation message (guarded by
// `lock`, which the pages also take for their record maps) and the ids chosen for opening,
// written on the UI thread before the open task is queued.
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WaitingSplash.h"

#include <mutex>
#include <string>
#include <vector>

class CButtonUI;
class CEditUI;
class CFileListUI;
class CLabelUI;
class CMainWnd;
class CPaintManagerUI;
class CloudDrawingTabGroup;
class ProjCustomerManageWnd;

class ProjCustomerListPage {
public:
    using Task = int (*)(WPARAM page, LPARAM value);
    // The names of the page's controls in the customer body.
    struct Controls {
        const wchar_t* findEdit;
        const wchar_t* findButton;
        const wchar_t* list;
        const wchar_t* totalLabel;
        const wchar_t* curPageLabel;
        const wchar_t* prevButton;
        const wchar_t* nextButton;
        const wchar_t* jumpEdit;
        const wchar_t* jumpButton;
    };
    // The page's tasks and the lParam codes of their messages.
    struct Tasks {
        Task find;
        Task prevPage;
        Task nextPage;
        Task goToPage;  // null: the jump button has no action
        Task open;      // null: the page opens rows itself (OnListDoubleClick)
        TaskPage listCode;
        TaskPage openCode;
        const wchar_t* findPromptKey;  // the text announced after a successful find; null: none
    };

    ProjCustomerListPage(ProjCustomerManageWnd* owner, const Controls& names, const Tasks& tasks);
    virtual ~ProjCustomerListPage() = default;
    ProjCustomerListPage(const ProjCustomerListPage&) = delete;
    ProjCustomerListPage& operator=(const ProjCustomerListPage&) = delete;

    // Looks the controls up (when the owner chain reaches the main window) and empties the
    // search text.
    void InitWindow();
    void Notify(TNotifyUI& msg);
    // Message 2022 of the page's list and open codes; everything else is ignored. Returns 0.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void SetOperationMsg(const std::wstring& text);

    CFileListUI* GetList() const { return list; }
    WaitingSplashSlot& GetSplashSlot() { return splashSlot; }

protected:
    // The page as the interfaces its list tasks and its open task read it as.
    virtual WPARAM ListTaskArgument() = 0;
    virtual WPARAM OpenTaskArgument() = 0;
    // Adds the ids of the list's selected rows that the page can open to `ids`.
    virtual void CollectSelectedIds(std::vector<std::wstring>& ids) const = 0;
    // A double click on the list: the open task for the selected rows.
    virtual void OnListDoubleClick();

    // Whether a page combination may be shown: (0, 0, 1), or a page count not below the
    // current page.
    static bool IsShownPage(int total, int pageCount, int curPage);
    // The current-page and total labels.
    void SetPageLabels(int total, int pageCount, int curPage);
    CMainWnd* MainWindow() const;
    CPaintManagerUI* PaintManager() const;
    HWND MainHandle() const;
    std::wstring SearchText() const;
    CloudDrawingTabGroup* OpenTabs() const { return openTabs; }

    ProjCustomerManageWnd* owner = nullptr;  // outlives the page
    CFileListUI* list = nullptr;
    std::vector<std::wstring> openIds;
    mutable std::mutex lock;

private:
    void OnFindKillFocus(TNotifyUI& msg);
    void OnJumpClick();
    void Queue(Task task, WPARAM page, LPARAM value);
    void ShowOperationMessage();

    Controls names;
    Tasks tasks;
    CEditUI* findEdit = nullptr;
    CButtonUI* findButton = nullptr;
    CLabelUI* totalLabel = nullptr;
    CLabelUI* curPageLabel = nullptr;
    CButtonUI* prevButton = nullptr;
    CButtonUI* nextButton = nullptr;
    CEditUI* jumpEdit = nullptr;
    CButtonUI* jumpButton = nullptr;
    std::wstring findText;                     // guarded by lock
    std::wstring operationMsg;                 // guarded by lock
    CloudDrawingTabGroup* openTabs = nullptr;  // taken on the UI thread before the open task is queued
    WaitingSplashSlot splashSlot;
};
