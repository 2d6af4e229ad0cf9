#include "ui/project/ProjectFirstPageWnd.h"

ProjectFirstPageWnd::ProjectFirstPageWnd(CMainWnd* window) : mainWnd(window) {}

ProjectFirstPageWnd::~ProjectFirstPageWnd() = default;

void ProjectFirstPageWnd::InitWindow() {}

void ProjectFirstPageWnd::Notify(TNotifyUI&) {}

LRESULT ProjectFirstPageWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 1;
}
