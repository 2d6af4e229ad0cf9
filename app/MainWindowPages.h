// How the main window gets its page controllers and its drawing-view hosts: factories that
// the program fills with the real pages (tests with recording doubles). A factory left empty
// leaves its page or host out; the main window skips what it does not have.
#pragma once

#include "app/DesignPage.h"
#include "app/PageController.h"
#include "app/TimedThreadClock.h"
#include "platform/win32/WinDef.h"

#include <functional>
#include <memory>

class CMainWnd;
class CToolWndBase;

struct MainWindowPages {
    template <class Page> using Factory = std::function<std::unique_ptr<Page>(CMainWnd*)>;
    // Creates a hidden host window of a drawing view as a child of the main window.
    using HostFactory = std::function<HWND(HWND parent)>;
    // Creates the design tool bar as a popup owned by the main window, shown or hidden, for
    // the design page (null when the program has none); the bar's window owns it.
    using ToolBarFactory = std::function<CToolWndBase*(HWND parent, DesignPage* designPage, bool show)>;
    // Shows a dialog modally over its owner and returns the dialog's result.
    using ModalDialog = std::function<int(HWND owner)>;

    Factory<PageController> dataCenter;
    Factory<PageController> projectManage;
    Factory<DesignPage> designPlatform;
    Factory<PageController> projectFirstPage;
    Factory<CuttingLogsPageController> cuttingLogs;
    Factory<SavedFilesPageController> savedFiles;

    HostFactory designViewHost;
    HostFactory modelPickViewHost;
    ToolBarFactory designToolBar;
    // The password change dialog that the account button opens.
    ModalDialog passwordDialog;

    // The clocks the autosave and token threads wait on; null for real time. Not owned.
    TimedThreadClock* autosaveClock = nullptr;
    TimedThreadClock* tokenClock = nullptr;
};

// The program's pages, which the start-up hands to its main window; set by the program's
// entry before wWinMain runs.
void SetProgramMainWindowPages(const MainWindowPages& pages);
const MainWindowPages& GetProgramMainWindowPages();
