/*
 * Looks up the first page's five buttons in the main window's paint manager and receives their
 * clicks, which end in an empty handler. The pointers stay null until InitWindow has run.
 */
#include "ui/project/ProjectFirstPageWnd.h"

#include "platform/ui/UIButton.h"

namespace {

CButtonUI* FindButton(CPaintManagerUI* pm, LPCTSTR name) {
    // A control of another type under this name gives null, just as a missing one does.
    return dynamic_cast<CButtonUI*>(pm->FindControl(name));
}

}  // namespace

ProjectFirstPageWnd::ProjectFirstPageWnd(CMainWnd* window) : mainWnd(window) {}

ProjectFirstPageWnd::~ProjectFirstPageWnd() = default;

void ProjectFirstPageWnd::InitWindow() {
    // Without a window or paint manager the page stays usable, since Notify and HandleMessage do
    // not touch the buttons.
    if (mainWnd == nullptr || mainWnd->GetPaintManager() == nullptr) {
        return;
    }
    CPaintManagerUI* pm = mainWnd->GetPaintManager();
    softwareIntroductionButton = FindButton(pm, L"FirstPageSoftwareIntroduction");
    globalDistributorsButton = FindButton(pm, L"FirstPageGlobalDistributors");
    dataUpdateButton = FindButton(pm, L"FirstPageDataUpdate");
    productManualButton = FindButton(pm, L"FirstPageProductManual");
    constructionAttentionButton = FindButton(pm, L"FirstPageConstructionAttention");
}

void ProjectFirstPageWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    }
}

// The buttons lie in a hidden part of the layout and have no action.
void ProjectFirstPageWnd::OnClick(TNotifyUI&) {}

LRESULT ProjectFirstPageWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 1;
}
