/*
 * Drives the main window: it builds the page controllers through factories, then creates the view
 * hosts, the tool bars and two timed threads once the window exists. The constructor makes the
 * pages, OnCreate makes everything that needs a window handle, and InitWindow looks up the
 * controls by name. A click on a menu option arrives through Notify and OnSelectChanged, which
 * switches the page and either hides the drawing views or has LayoutDrawViews place them.
 * LayoutDrawViews also keeps the two view rectangles that the getters hand out. Pages, hosts, bars
 * and controls may each be null, so their uses are guarded.
 */
#include "app/CMainWnd.h"

#include "app/DrawViews.h"
#include "app/MainWndSetting.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/BuildSettings.h"
#include "foundation/system/WriteLogLine.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "platform/win32/Process.h"
#include "platform/win32/ShellFolders.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"

#include <string>

namespace {

constexpr UINT kMainIconResource = 110;
// HandleMessage compares both values, together with kTaskMessage, before it reports the network as
// lost.
constexpr WPARAM kOfflineWParam = MyThreadUpdateToken::kOfflineWParam;
constexpr LPARAM kOfflineLParam = MyThreadUpdateToken::kOfflineLParam;
constexpr DWORD kOfflineTextColor = 0xFFFF0000;
constexpr const wchar_t* kVersionText = L"V1.1.07";
constexpr const wchar_t* kPromptLabel = L"OperatingPromptLabel";

// Page indexes of "MainMenuSwitch".
constexpr int kProjectManagePage = 1;
constexpr int kDataCenterPage = 2;
constexpr int kDesignPlatformPage = 3;
constexpr int kSaveFilePage = 4;
constexpr int kCuttingLogPage = 5;

// Null means either that the layout has no control of that name or that the control is of another
// class.
template <class Control> Control* FindAs(CPaintManagerUI& pm, LPCTSTR name) {
    return dynamic_cast<Control*>(pm.FindControl(name));
}

// An option missing from the layout counts as not selected.
bool IsSelectedOption(CPaintManagerUI& pm, LPCTSTR name) {
    COptionUI* option = FindAs<COptionUI>(pm, name);
    return option != nullptr && option->IsSelected();
}

// The 4th to 7th characters become '*' when the number has at least four characters.
std::wstring MaskPhoneNumber(const std::wstring& number) {
    std::wstring shown = number;
    // Indexes 3 to 6 are replaced, so 12345678901 becomes 123****8901 and 12345 becomes 123**.
    // Three characters or fewer stay as they are.
    for (size_t i = 3; i < 7 && i < shown.size(); ++i) {
        shown[i] = L'*';
    }
    return shown;
}

void SetOptionText(COptionUI* option, LPCTSTR key) {
    if (option != nullptr) {
        option->SetText(GetLanguageText(key).c_str());
    }
}

// A paused thread's Run returns within a step; Stop then joins it.
template <class Thread> void EndTimedThread(std::unique_ptr<Thread>& thread) {
    // The pointer is still null when OnCreate did not get as far as starting the threads.
    if (thread) {
        thread->Pause();
        thread->Stop();
        thread.reset();
    }
}

// An empty factory gives a null page, which is why each use of a page is guarded by a null test.
template <class Page> std::unique_ptr<Page> Build(const MainWindowPages::Factory<Page>& factory, CMainWnd* window) {
    return factory ? factory(window) : nullptr;
}

}  // namespace

// Each factory receives this window before it has a handle, and while the pages built later are
// still null, so a page's constructor can't rely on either. The factories are kept because
// OnCreate and OnClick use the remaining ones.
CMainWnd::CMainWnd(CThreadPool* pool, const MainWindowPages& pages) : factories(pages), threadPool(pool) {
    WriteLogLine("-----Main Start-----");
    dataCenterWnd = Build(factories.dataCenter, this);
    WriteLogLine("-----Data Center End-----");
    projectManageWnd = Build(factories.projectManage, this);
    WriteLogLine("-----Data Center1 End-----");
    designPlatformWnd = Build(factories.designPlatform, this);
    WriteLogLine("-----Design Platform End-----");
    projectFirstPageWnd = Build(factories.projectFirstPage, this);
    dataCuttingLogsWnd = Build(factories.cuttingLogs, this);
    dataSavedFileWnd = Build(factories.savedFiles, this);
    WriteLogLine("-----Design Platform1 End-----");
}

// The resets fix the order of destruction. Left to the language, the members would go in reverse
// order of declaration, the threads before the pages. Here the first page outlives both threads,
// and the pages end while the window's other members still exist.
CMainWnd::~CMainWnd() {
    dataCenterWnd.reset();
    projectManageWnd.reset();
    designPlatformWnd.reset();
    dataCuttingLogsWnd.reset();
    dataSavedFileWnd.reset();
    EndTimedThread(autosaveThread);
    EndTimedThread(tokenThread);
    projectFirstPageWnd.reset();
}

LRESULT CMainWnd::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // The base goes first because the code below reads the layout's size from the paint manager. A
    // nonzero result ends creation before any host, bar or thread is made.
    const LRESULT built = CMainWndBase::OnCreate(uMsg, wParam, lParam, bHandled);
    if (built != 0) {
        return built;
    }
    // The window takes its layout's size, whatever size it was created with.
    const SIZE layoutSize = m_pm.GetInitSize();
    // A layout that gives no size leaves the window as it was created.
    if (layoutSize.cx > 0 && layoutSize.cy > 0) {
        SetWindowPos(m_hWnd, nullptr, 0, 0, layoutSize.cx, layoutSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Hosts start hidden. In this class only LayoutDrawViews with show set brings them up.
    if (factories.designViewHost) {
        designViewHost = factories.designViewHost(m_hWnd);
        if (designViewHost != nullptr) {
            ::ShowWindow(designViewHost, SW_HIDE);
        }
    }
    if (factories.modelPickViewHost) {
        modelPickViewHost = factories.modelPickViewHost(m_hWnd);
        if (modelPickViewHost != nullptr) {
            ::ShowWindow(modelPickViewHost, SW_HIDE);
        }
    }
    const AppSettings& settings = GetAppGlobalData().appSettings;
    CGLDrawView& designView = GetDesignView();
    // Any stored value other than 1 turns this off.
    designView.SetOpenThread(settings.GetOpenThread() == 1);
    designView.SetUnit(settings.GetUserUnit());
    // The bar is handed the design page made by the constructor, which is null when that page has
    // no factory.
    if (factories.designToolBar) {
        designBtnWnd = factories.designToolBar(m_hWnd, designPlatformWnd.get(), false);
    }
    carTypeBtnWnd = CarTypeBtnWnd::CreateAndShow(m_hWnd, false);
    // A null clock in the factories selects the system clock.
    auto clockOf = [](TimedThreadClock* clock) -> TimedThreadClock& {
        return clock != nullptr ? *clock : SystemTimedThreadClock();
    };
    // The threads start last, so whatever they send to this window finds the hosts and bars
    // already set up.
    autosaveThread = std::make_unique<MyThread>(m_hWnd, clockOf(factories.autosaveClock));
    autosaveThread->Start();
    tokenThread = std::make_unique<MyThreadUpdateToken>(m_hWnd, clockOf(factories.tokenClock));
    tokenThread->Start();
    return 0;
}

// Needs a loaded layout, since the controls are found by name. A name the layout lacks leaves its
// pointer null, and the later uses allow for that.
void CMainWnd::InitWindow() {
    SetIcon(kMainIconResource);
    WriteLogLine("-----MainWnd Init-----");
    CMainWndBase::InitWindow();

    firstPageOption = FindAs<COptionUI>(m_pm, L"ProjectFirstPage");
    projectManageOption = FindAs<COptionUI>(m_pm, L"ProjectManage");
    dataCenterOption = FindAs<COptionUI>(m_pm, L"DataCenter");
    designPlatformOption = FindAs<COptionUI>(m_pm, L"DesignPlatform");
    saveFileOption = FindAs<COptionUI>(m_pm, L"UserSaveFileList");
    cuttingLogOption = FindAs<COptionUI>(m_pm, L"UserCuttingLogList");
    SetOptionText(firstPageOption, L"MainWndFirstPage");
    SetOptionText(projectManageOption, L"MainWndManage");
    SetOptionText(dataCenterOption, L"MainWndDataCenter");
    SetOptionText(designPlatformOption, L"MainWndDesign");
    SetOptionText(saveFileOption, L"MainWndSaveFile");
    SetOptionText(cuttingLogOption, L"MainWndCuttingLog");
    // Project management shows only for a role that the menu grants it.
    if (projectManageOption != nullptr) {
        const MenuPermissionMap& menus = GetAppGlobalData().menuPermissions;
        // A role with no entry and a role whose entry is false both hide the option.
        const auto granted = menus.find(L"ProjectManage");
        projectManageOption->SetVisible(granted != menus.end() && granted->second);
    }

    const bool english = IsEnglishLanguage();
    if (CControlUI* menuTab = m_pm.FindControl(L"MainMenuTab")) {
        menuTab->SetPadding(RECT{english ? 30 : 65, 0, 0, 0});
    }

    telNumberButton = FindAs<CButtonUI>(m_pm, L"MainTelNumber");
    if (telNumberButton != nullptr) {
        // Only the displayed text is masked; the number in loginUser is unchanged.
        telNumberButton->SetText(MaskPhoneNumber(GetAppGlobalData().loginUser.phonenumber).c_str());
    }
    if (CControlUI* welcome = m_pm.FindControl(L"MainWndAuthorizationLabel")) {
        welcome->SetText(GetLanguageText(L"MainWndWelcome").c_str());
    }

    CControlUI* versionCN = m_pm.FindControl(L"MainWndVersionCN");
    CControlUI* versionEN = m_pm.FindControl(L"MainWndVersionEN");
    if (versionCN != nullptr) {
        versionCN->SetVisible(!english);
    }
    if (versionEN != nullptr) {
        versionEN->SetVisible(english);
    }
    // The language flag that picks the visible version control also picks these two labels.
    // networkLabel keeps pointing to the one chosen here, and ShowNetworkLost writes to it later.
    CControlUI* versionLabel = m_pm.FindControl(english ? L"DataCenterVersionEN" : L"DataCenterVersion");
    networkLabel = FindAs<CLabelUI>(m_pm, english ? L"DataCenterInternetEN" : L"DataCenterInternet");
    if (CControlUI* development = m_pm.FindControl(L"DataCenterDevelopment")) {
        development->SetText(GetLanguageText(L"MainWndDevelopment").c_str());
    }
    if (versionLabel != nullptr) {
        versionLabel->SetText((GetLanguageText(L"MainWndVersion") + kVersionText).c_str());
    }
    if (networkLabel != nullptr) {
        // The text has a fixed first part and a state. ShowNetworkLost replaces the state with
        // MainWndInternet2.
        networkLabel->SetText((GetLanguageText(L"MainWndInternet") + GetLanguageText(L"MainWndInternet1")).c_str());
    }

    if (dataCenterWnd) {
        dataCenterWnd->InitWindow();
    }
    if (projectManageWnd) {
        projectManageWnd->InitWindow();
    }
    if (designPlatformWnd) {
        designPlatformWnd->InitWindow();
    }
    WriteLogLine("-----FirstPage Init End-----");
    if (projectFirstPageWnd) {
        projectFirstPageWnd->InitWindow();
    }
    WriteLogLine("-----FirstPage Init End-----");
    if (dataSavedFileWnd) {
        dataSavedFileWnd->InitWindow();
    }
    if (dataCuttingLogsWnd) {
        dataCuttingLogsWnd->InitWindow();
    }

    // Until these three are found, SelectPage and LayoutDrawViews do nothing, so calls to them
    // during the pages' own InitWindow have no effect.
    menuSwitch = FindAs<CTabLayoutUI>(m_pm, L"MainMenuSwitch");
    headerPart = m_pm.FindControl(L"MainWndHeaderName");
    menuPart = m_pm.FindControl(L"MainWndMenuName");
    WriteLogLine("-----FirstPage Init End00-----");
    SetOptionText(designPlatformOption, L"MainWndDesign");
    SetOptionText(dataCenterOption, L"MainWndDataCenter");
    WriteLogLine("-----FirstPage Init End11-----");
    WriteLogLine("-----FirstPage Init End22-----");

    settingButton = FindAs<CButtonUI>(m_pm, L"MainWndSettingBtn");
    if (settingButton != nullptr) {
        // With the text emptied, the tool tip is what names this button.
        settingButton->SetText(L"");
        settingButton->SetToolTip(GetLanguageText(L"MainWndSystemSetting").c_str());
    }
    emailButton = FindAs<CButtonUI>(m_pm, L"MainWndEmailBtn");
    WriteLogLine("-----MainWnd Init End-----");
}

// The window acts before the pages. When a menu option changes, the page is already switched and
// its list filled by the time the controllers see the same notification. Nothing stops the passing
// on, so each controller has to pick out its own senders.
void CMainWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        OnSelectChanged(msg);
    }
    if (dataCenterWnd) {
        dataCenterWnd->Notify(msg);
    }
    if (projectManageWnd) {
        projectManageWnd->Notify(msg);
    }
    if (designPlatformWnd) {
        designPlatformWnd->Notify(msg);
    }
    if (projectFirstPageWnd) {
        projectFirstPageWnd->Notify(msg);
    }
    if (dataCuttingLogsWnd) {
        dataCuttingLogsWnd->Notify(msg);
    }
    if (dataSavedFileWnd) {
        dataSavedFileWnd->Notify(msg);
    }
}

void CMainWnd::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    // A button absent from the layout is null and can't match, because a null sender has already
    // returned.
    if (msg.pSender == settingButton && settingButton != nullptr) {
        MainWndSetting::Open(GetHWND());
        return;
    }
    if (msg.pSender == telNumberButton && telNumberButton != nullptr) {
        if (factories.passwordDialog) {
            factories.passwordDialog(GetHWND());
        }
        return;
    }
    if (msg.pSender == emailButton && emailButton != nullptr) {
        // The address comes from the build settings. Without one, or when the Program Files folder
        // can't be found, the click does nothing.
        const std::wstring address = AnsiToUnicode(GetBuildSetting("MakerWebSiteUrl"));
        if (address.empty()) {
            return;
        }
        wchar_t programFiles[MAX_PATH] = {};
        if (!SHGetSpecialFolderPathW(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE)) {
            return;
        }
        // With the folder at C:\Program Files this gives C:\Program Files\Internet
        // Explorer\iexplore.exe; the address is passed to it as its parameter.
        const std::wstring browser = std::wstring(programFiles) + L"\\Internet Explorer\\iexplore.exe";
        ShellExecuteW(nullptr, nullptr, browser.c_str(), address.c_str(), nullptr, SW_SHOWNORMAL);
    }
}

void CMainWnd::OnSelectChanged(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    // This test also protects the comparisons below: an option missing from the layout is null,
    // and a null sender would match it.
    if (sender == nullptr) {
        return;
    }
    if (sender == firstPageOption) {
        HideViewHosts();
        HideToolBars();
        HidePrompt();
    } else if (sender == projectManageOption) {
        // Here the controller refreshes before the page is shown. The saved files and cutting logs
        // work the other way round: their page is shown first and then filled from the caches.
        if (projectManageWnd) {
            projectManageWnd->RefreshPage(-1);
        }
        ShowListPage(kProjectManagePage);
    } else if (sender == dataCenterOption) {
        if (dataCenterWnd) {
            dataCenterWnd->RefreshPage(-1);
        }
        ShowListPage(kDataCenterPage);
    } else if (sender == designPlatformOption) {
        // The page is selected before the layout call, whose second argument shows the hosts again
        // after another page has hidden them.
        SelectPage(kDesignPlatformPage);
        ShowPrompt();
        LayoutDrawViews(IsSingleViewLayout(), true);
    } else if (sender == saveFileOption) {
        ShowListPage(kSaveFilePage);
        if (dataSavedFileWnd) {
            AppGlobalData& data = GetAppGlobalData();
            int curPage = 0;
            std::vector<UserDraw> rows;
            // The selected sub-option decides which cache fills the list, and the last argument of
            // FillList tells the controller which one it was. With neither selected, the list
            // keeps what it had.
            if (IsSelectedOption(m_pm, L"DataSavedMyLove")) {
                data.userLoveDrawCache.GetCurPageData(curPage, rows);
                dataSavedFileWnd->FillList(data.userLoveDrawCache.GetTotalCount(),
                                           data.userLoveDrawCache.GetTotalPageNum(), curPage, rows, true);
            } else if (IsSelectedOption(m_pm, L"DataSavedMyBuild")) {
                data.userDrawCache.GetCurPageData(curPage, rows);
                dataSavedFileWnd->FillList(data.userDrawCache.GetTotalCount(), data.userDrawCache.GetTotalPageNum(),
                                           curPage, rows, false);
            }
        }
    } else if (sender == cuttingLogOption) {
        ShowListPage(kCuttingLogPage);
        if (dataCuttingLogsWnd) {
            AppGlobalData& data = GetAppGlobalData();
            int curPage = 0;
            std::vector<CutingLog> rows;
            data.cutingLogCache.GetCurPageData(curPage, rows);
            dataCuttingLogsWnd->FillList(data.cutingLogCache.GetTotalCount(), data.cutingLogCache.GetTotalPageNum(),
                                         curPage, rows);
        }
    }
}

// The hosts and tool bars are windows of their own, not controls inside the tab, so switching the
// tab alone would leave them on the screen over the new page.
void CMainWnd::ShowListPage(int index) {
    HideViewHosts();
    HideToolBars();
    SelectPage(index);
    HidePrompt();
}

void CMainWnd::HideViewHosts() {
    if (designViewHost != nullptr) {
        ::ShowWindow(designViewHost, SW_HIDE);
    }
    if (modelPickViewHost != nullptr) {
        ::ShowWindow(modelPickViewHost, SW_HIDE);
    }
}

// HideToolWindow accepts null, so this also works before OnCreate and after OnFinalMessage.
void CMainWnd::HideToolBars() {
    HideToolWindow(designBtnWnd);
    HideToolWindow(carTypeBtnWnd);
}

void CMainWnd::HidePrompt() {
    if (CControlUI* prompt = m_pm.FindControl(kPromptLabel)) {
        prompt->SetVisible(false);
    }
}

void CMainWnd::ShowPrompt() {
    if (CControlUI* prompt = m_pm.FindControl(kPromptLabel)) {
        prompt->SetText(GetLanguageText(L"CSM_THETIPS").c_str());
        prompt->SetVisible(true);
    }
}

void CMainWnd::SelectPage(int index) {
    if (menuSwitch != nullptr) {
        menuSwitch->SelectItem(index);
    }
}

bool CMainWnd::IsSingleViewLayout() {
    return GetPatternView().IsEmpty() || !IsSelectedOption(m_pm, L"FileCarTypeOpt");
}

// The prompt is shown directly as well, so it appears even if the option is missing or its
// selection raises no notification.
void CMainWnd::SelectDesignPlatform() {
    if (designPlatformOption != nullptr) {
        designPlatformOption->Selected(true, true);
    }
    ShowPrompt();
}

bool CMainWnd::IsDesignPlatformSelected() {
    return designPlatformOption != nullptr && designPlatformOption->IsSelected();
}

// Gives the result of the last completed LayoutDrawViews, or zeros before the first one.
void CMainWnd::GetViewRect1(int& x, int& y, int& width, int& height) const {
    x = viewRect1.x;
    y = viewRect1.y;
    width = viewRect1.width;
    height = viewRect1.height;
}

void CMainWnd::GetViewRect2(int& x, int& y, int& width, int& height) const {
    x = viewRect2.x;
    y = viewRect2.y;
    width = viewRect2.width;
    height = viewRect2.height;
}

// Works out the view rectangles from the window's size and the fixed sizes of the surrounding
// controls, then moves the hosts and attaches the tool bars. The bars are attached only while the
// design platform is selected.
void CMainWnd::LayoutDrawViews(bool singleView, bool show) {
    CControlUI* drawing = m_pm.FindControl(L"ProjectDrawing");
    CControlUI* headerMenu = m_pm.FindControl(L"DesignPlatformHeaderMenu");
    CControlUI* bottomMenu = m_pm.FindControl(L"DesignPlatformBtmMenu");
    // If one of these is missing, the earlier rectangles and window positions stay in force.
    if (menuPart == nullptr || headerPart == nullptr || !designPlatformWnd || drawing == nullptr ||
        headerMenu == nullptr || bottomMenu == nullptr) {
        return;
    }
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const int W = window.right - window.left;
    const int H = window.bottom - window.top;
    // The views start right of the menu and the drawing panel, and below the header and the header
    // menu.
    const int x0 = menuPart->GetFixedWidth() + drawing->GetFixedWidth();
    const int y0 = headerPart->GetFixedHeight() + headerMenu->GetFixedHeight();
    const int b = bottomMenu->GetFixedHeight();
    RECT bar{};
    if (designBtnWnd != nullptr) {
        GetWindowRect(designBtnWnd->GetHWND(), &bar);
    }
    // Height of the design tool bar, or 0 when there is no bar.
    const int t = bar.bottom - bar.top;
    const bool designSelected = IsDesignPlatformSelected();
    if (singleView) {
        // With W 1200, H 800, x0 300, y0 100 and b 40, the view is 1200 - 300 - 1 = 899 wide and
        // 800 - 100 - 40 = 660 high. The second rectangle is zeroed so that GetViewRect2 doesn't
        // report an old column.
        viewRect1 = ViewRect{x0, y0, W - x0 - 1, H - y0 - b};
        viewRect2 = ViewRect{};
        if (designViewHost != nullptr) {
            MoveWindow(designViewHost, viewRect1.x, viewRect1.y, viewRect1.width, viewRect1.height, TRUE);
        }
        // Without show the hosts are moved but keep their visibility, so a resize on a list page
        // doesn't uncover them.
        if (show) {
            if (designViewHost != nullptr) {
                ::ShowWindow(designViewHost, SW_SHOW);
            }
            if (modelPickViewHost != nullptr) {
                ::ShowWindow(modelPickViewHost, SW_HIDE);
            }
        }
        // The bar's top lies 1.3 bar heights above the view's lower edge, which leaves a gap of
        // 0.3 below the bar. In the example, a bar 40 high goes to x 449 and y 760 - 52 = 708,
        // measured from the window's corner.
        if (designSelected && designBtnWnd != nullptr) {
            designBtnWnd->AttachToOwner(m_hWnd, static_cast<int>(viewRect1.width * 0.5),
                                        static_cast<int>((viewRect1.height + y0) - 1.3 * t));
        }
        return;
    }
    // The first column takes 70 percent of the free width, cut to a whole number. With the same
    // window, w1 is 629 (from 629.3), h is 650, x2 is 300 + 629 + 2 = 931 and the second column is
    // 1200 - 931 - 1 = 268 wide. That leaves 2 pixels between the columns and 1 at the right.
    const int w1 = static_cast<int>((W - x0 - 1) * 0.7);
    const int h = H - y0 - 50;
    viewRect1 = ViewRect{x0, y0, w1, h};
    const int x2 = x0 + w1 + 2;
    viewRect2 = ViewRect{x2, y0, W - x2 - 1, h};
    if (designViewHost != nullptr) {
        MoveWindow(designViewHost, viewRect1.x, viewRect1.y, viewRect1.width, viewRect1.height, TRUE);
    }
    if (modelPickViewHost != nullptr) {
        MoveWindow(modelPickViewHost, viewRect2.x, viewRect2.y, viewRect2.width, viewRect2.height, TRUE);
    }
    if (show) {
        if (designViewHost != nullptr) {
            ::ShowWindow(designViewHost, SW_SHOW);
        }
        if (modelPickViewHost != nullptr) {
            ::ShowWindow(modelPickViewHost, SW_SHOW);
        }
    }
    // These x offsets are shares of the whole window width, not of a column. With W 1200 the
    // design bar starts at 420, and with h 650 and a bar 40 high its y is 750 - 52 = 698. The
    // pattern bar sits at the top edge of the views.
    if (designSelected) {
        if (designBtnWnd != nullptr) {
            designBtnWnd->AttachToOwner(m_hWnd, static_cast<int>(0.35 * W), static_cast<int>((h + y0) - 1.3 * t));
        }
        if (carTypeBtnWnd != nullptr) {
            carTypeBtnWnd->AttachToOwner(m_hWnd, static_cast<int>(0.82 * W), y0);
        }
    }
}

// SetWindowPos in OnCreate can lead here before the hosts and bars exist, which the null tests in
// LayoutDrawViews allow for. A minimized window is skipped because its size is of no use for a
// layout.
LRESULT CMainWnd::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CMainWndBase::OnSize(uMsg, wParam, lParam, bHandled);
    if (wParam == SIZE_MINIMIZED || m_hWnd == nullptr) {
        return 0;
    }
    const bool single = IsSingleViewLayout();
    LayoutDrawViews(single, false);
    // The bars come up only on the design platform, and the pattern bar only beside a second
    // column.
    if (IsDesignPlatformSelected()) {
        ShowToolWindow(designBtnWnd);
        if (single) {
            HideToolWindow(carTypeBtnWnd);
        } else {
            ShowToolWindow(carTypeBtnWnd);
        }
    }
    return 0;
}

void CMainWnd::ShowNetworkLost() {
    if (networkLabel == nullptr) {
        return;
    }
    networkLabel->SetText((GetLanguageText(L"MainWndInternet") + GetLanguageText(L"MainWndInternet2")).c_str());
    networkLabel->SetTextColor(kOfflineTextColor);
}

// The order matters: window steps and autosave snapshots end here and reach no page. Other
// messages go to the design page, then to the other pages, and to the base last.
LRESULT CMainWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The pages' pool tasks hand their window steps over here.
    if (LRESULT stepResult = 0; ServeWindowStep(uMsg, wParam, lParam, stepResult)) {
        return stepResult;
    }
    // lParam carries a pointer to the caller's snapshot, which must stay alive until this returns.
    // TakeSnapshot runs on the window's thread here.
    if (uMsg == kAutosaveSnapshotMessage) {
        MyThread::TakeSnapshot(*reinterpret_cast<AutosaveSnapshot*>(lParam));
        return 0;
    }
    // The message still has to reach the base, because Windows' default handling of it is what
    // produces WM_SIZE, and so OnSize.
    if (uMsg == WM_WINDOWPOSCHANGED) {
        if (designBtnWnd != nullptr) {
            designBtnWnd->FollowOwner();
        }
    } else if (uMsg == kTaskMessage && wParam == kOfflineWParam && lParam == kOfflineLParam) {
        ShowNetworkLost();
    }
    // A 0 from the design page means that it has dealt with the message: the other pages and the
    // base are then skipped. The results of the other pages are ignored.
    if (designPlatformWnd && designPlatformWnd->HandleMessage(uMsg, wParam, lParam) == 0) {
        return 1;
    }
    if (dataCenterWnd) {
        dataCenterWnd->HandleMessage(uMsg, wParam, lParam);
    }
    if (projectManageWnd) {
        projectManageWnd->HandleMessage(uMsg, wParam, lParam);
    }
    if (projectFirstPageWnd) {
        projectFirstPageWnd->HandleMessage(uMsg, wParam, lParam);
    }
    if (dataCuttingLogsWnd) {
        dataCuttingLogsWnd->HandleMessage(uMsg, wParam, lParam);
    }
    if (dataSavedFileWnd) {
        dataSavedFileWnd->HandleMessage(uMsg, wParam, lParam);
    }
    return CMainWndBase::HandleMessage(uMsg, wParam, lParam);
}

// The page gets a flag of its own, which is dropped, so it can't keep the message from the base or
// alter the caller's bHandled.
LRESULT CMainWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (dataCenterWnd) {
        BOOL pageHandled = FALSE;
        dataCenterWnd->HandleCustomMessage(uMsg, wParam, lParam, pageHandled);
    }
    return CMainWndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

// Clearing the pointers makes the getters and the null tests see that the windows are gone, as
// this object may outlive its window.
void CMainWnd::OnFinalMessage(HWND hWnd) {
    CMainWndBase::OnFinalMessage(hWnd);
    // The tool bars' windows ended with this one and freed their objects.
    designBtnWnd = nullptr;
    carTypeBtnWnd = nullptr;
    if (designViewHost != nullptr) {
        DestroyWindow(designViewHost);
        designViewHost = nullptr;
    }
    if (modelPickViewHost != nullptr) {
        DestroyWindow(modelPickViewHost);
        modelPickViewHost = nullptr;
    }
}

// Without a design page nothing holds the window open. Otherwise a false from KeepDrawingsForClose
// cancels the close.
bool CMainWnd::MayClose() {
    return designPlatformWnd == nullptr || designPlatformWnd->KeepDrawingsForClose();
}
