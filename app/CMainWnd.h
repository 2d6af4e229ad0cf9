// The program's main window: the left menu and its six pages, the two drawing-view hosts of
// the design platform, the network state, and the shared thread pool the pages post their
// tasks on. Every notification and every message goes on to the page controllers.
// UI thread only.
#pragma once

#include "app/CMainWndBase.h"
#include "app/CarTypeBtnWnd.h"
#include "app/DesignPage.h"
#include "app/MainWindowPages.h"
#include "app/MyThread.h"
#include "app/MyThreadUpdateToken.h"
#include "app/PageController.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIWebBrowserEventHandler.h"
#include "service/tasks/WaitingSplash.h"

#include <memory>

class CLabelUI;
class COptionUI;
class CTabLayoutUI;

class CMainWnd : public CMainWndBase, public CWebBrowserEventHandler {
public:
    // Builds the page controllers from the factories, in the order data center, project
    // management, design platform, first page, cutting logs, saved files.
    CMainWnd(CThreadPool* pool, const MainWindowPages& pages);
    ~CMainWnd() override;

    // One rectangle relative to the main window.
    struct ViewRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Places the view hosts in one column (the design view) or two (with the pattern view).
    void LayoutDrawViews(bool singleView, bool show);
    // Selects the design platform's menu option, as a click would, and shows its prompt.
    void SelectDesignPlatform();
    bool IsDesignPlatformSelected();
    void GetViewRect1(int& x, int& y, int& width, int& height) const;
    void GetViewRect2(int& x, int& y, int& width, int& height) const;

    CThreadPool* GetThreadPool() const { return threadPool; }
    // The host windows of the design view and of the pattern view; null until OnCreate.
    HWND GetDesignViewHost() const { return designViewHost; }
    HWND GetModelPickViewHost() const { return modelPickViewHost; }
    // The floating tool bars over the drawing views: the design tool bar (a DesignBtnWnd of
    // the design workspace) and the pattern tool bar. Null before OnCreate, when the bar could
    // not be made, and once the window has ended (the bars end with it).
    CToolWndBase* GetDesignBtnWnd() const { return designBtnWnd; }
    CarTypeBtnWnd* GetCarTypeBtnWnd() const { return carTypeBtnWnd; }

    // The page controllers; null for a page the program did not provide.
    PageController* GetDataCenterWnd() const { return dataCenterWnd.get(); }
    PageController* GetProjectManageWnd() const { return projectManageWnd.get(); }
    DesignPage* GetDesignPlatformWnd() const { return designPlatformWnd.get(); }
    PageController* GetProjectFirstPageWnd() const { return projectFirstPageWnd.get(); }
    CuttingLogsPageController* GetDataCuttingLogsWnd() const { return dataCuttingLogsWnd.get(); }
    SavedFilesPageController* GetDataSavedFileWnd() const { return dataSavedFileWnd.get(); }
    // The wait splash of the list pages' actions (one at a time: the splash is modal).
    WaitingSplashSlot& GetListSplashSlot() { return listSplashSlot; }

    void Notify(TNotifyUI& msg) override;

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    bool MayClose() override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void OnClick(TNotifyUI& msg);
    void OnSelectChanged(TNotifyUI& msg);
    void HideViewHosts();
    void HideToolBars();
    void HidePrompt();
    void ShowPrompt();
    void SelectPage(int index);
    // A page other than the design platform: the view hosts, tool bars and prompt hidden.
    void ShowListPage(int index);
    // Single view unless the pattern view holds a drawing and "FileCarTypeOpt" is selected.
    bool IsSingleViewLayout();
    void ShowNetworkLost();

    // Header.
    CButtonUI* telNumberButton = nullptr;
    CButtonUI* settingButton = nullptr;
    CButtonUI* emailButton = nullptr;
    // Left menu.
    COptionUI* firstPageOption = nullptr;
    COptionUI* projectManageOption = nullptr;
    COptionUI* dataCenterOption = nullptr;
    COptionUI* designPlatformOption = nullptr;
    COptionUI* saveFileOption = nullptr;
    COptionUI* cuttingLogOption = nullptr;
    CLabelUI* networkLabel = nullptr;
    CTabLayoutUI* menuSwitch = nullptr;
    CControlUI* headerPart = nullptr;
    CControlUI* menuPart = nullptr;

    MainWindowPages factories;
    std::unique_ptr<PageController> dataCenterWnd;
    std::unique_ptr<PageController> projectManageWnd;
    std::unique_ptr<DesignPage> designPlatformWnd;
    std::unique_ptr<PageController> projectFirstPageWnd;
    std::unique_ptr<CuttingLogsPageController> dataCuttingLogsWnd;
    std::unique_ptr<SavedFilesPageController> dataSavedFileWnd;

    HWND designViewHost = nullptr;
    HWND modelPickViewHost = nullptr;
    CToolWndBase* designBtnWnd = nullptr;    // owned by its window
    CarTypeBtnWnd* carTypeBtnWnd = nullptr;  // owned by its window
    std::unique_ptr<MyThread> autosaveThread;
    std::unique_ptr<MyThreadUpdateToken> tokenThread;
    CThreadPool* threadPool = nullptr;
    WaitingSplashSlot listSplashSlot;  // its own lock
    ViewRect viewRect1;
    ViewRect viewRect2;
};
