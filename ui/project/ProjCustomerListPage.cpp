/*
 * Runs a paged list inside the opened customer's view and opens the drawings of its selected rows.
 * Notifications and messages go to the paged list base first; what it leaves is checked for a
 * double click on the list or for the open task's result. List tasks and the open task get their
 * page through the base's single task window, which OpenSelected switches for the opening and then
 * switches back.
 */
#include "ui/project/ProjCustomerListPage.h"

#include "app/CMainWnd.h"
#include "app/DesignPage.h"
#include "foundation/language/LanguagePack.h"
#include "platform/win32/MessageBox.h"
#include "ui/project/ProjCustomerManageWnd.h"

namespace {

PagedListSetup CustomerBodySetup(const PagedListControlNames& names, TaskPage listCode, TaskFunction find,
                                 TaskFunction prevPage, TaskFunction nextPage, int rowHeight) {
    PagedListSetup setup;
    setup.names = names;
    setup.identifiers = {static_cast<LPARAM>(listCode)};
    setup.find = find;
    setup.prevPage = prevPage;
    setup.nextPage = nextPage;
    setup.guardedFill = true;
    setup.rowHeight = rowHeight;
    return setup;
}

}  // namespace

ProjCustomerListPage::ProjCustomerListPage(ProjCustomerManageWnd* pageOwner, const PagedListControlNames& names,
                                           TaskPage listCode, TaskFunction find, TaskFunction prevPage,
                                           TaskFunction nextPage, int rowHeight, TaskFunction open,
                                           TaskPage openResultCode)
    : owner(pageOwner), paging(pageOwner->GetMainWnd(), pageOwner->GetMainWnd()->GetListSplashSlot(),
                               CustomerBodySetup(names, listCode, find, prevPage, nextPage, rowHeight)),
      openTask(open), openCode(openResultCode) {}

void ProjCustomerListPage::InitWindow() {
    if (paging.GetPaintManager() == nullptr) {
        return;
    }
    // The argument comes from a pure virtual, so it cannot be fetched in the constructor. Without
    // a paint manager taskWindowSet stays false and OpenSelected queues nothing.
    paging.SetTaskWindow(reinterpret_cast<void*>(ListTaskArgument()));
    taskWindowSet = true;
    paging.InitWindow();
}

void ProjCustomerListPage::Notify(TNotifyUI& msg) {
    if (paging.Notify(msg)) {
        return;
    }
    if (msg.sType == DUI_MSGTYPE_ITEMDBCLICK && msg.pSender != nullptr && msg.pSender == paging.GetFileList()) {
        OpenSelected();
    }
}

void ProjCustomerListPage::OpenSelected() {
    // Rebuilt on each call, so an earlier choice does not carry over; an empty choice ends here,
    // before the queue.
    openIds.clear();
    CollectSelectedIds(openIds);
    if (openIds.empty() || !taskWindowSet) {
        return;
    }
    CMainWnd* window = paging.GetMainWindow();
    DesignPage* design = window != nullptr ? window->GetDesignPlatformWnd() : nullptr;
    openTabs = design != nullptr ? design->CloudTabs() : nullptr;
    paging.SetTaskWindow(reinterpret_cast<void*>(OpenTaskArgument()));
    paging.QueueWithSplash(openTask, 0);
    // Back to the list interface: a derived page may hand out different base subobjects for the
    // two arguments, and a later find or page step must not be queued with the open one.
    paging.SetTaskWindow(reinterpret_cast<void*>(ListTaskArgument()));
}

LRESULT ProjCustomerListPage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (paging.HandleMessage(uMsg, wParam, lParam)) {
        return 0;  // the task filled the list from the cache on this thread
    }
    if (uMsg != kTaskMessage || lParam != static_cast<LPARAM>(openCode)) {
        return 0;
    }
    // Past the check of the result code, so results of other tasks leave the splash alone. A
    // result that is neither JobDone nor JobFailed just closes it.
    paging.CloseOwnSplash();
    if (static_cast<TaskResult>(wParam) == TaskResult::JobDone) {
        if (CMainWnd* window = paging.GetMainWindow()) {
            window->SelectDesignPlatform();
        }
    } else if (static_cast<TaskResult>(wParam) == TaskResult::JobFailed) {
        MessageBoxW(paging.GetMainWindowHandle(), GetLanguageText(L"MainWndDesignGetErrorDrawing").c_str(),
                    GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
    }
    return 0;
}
