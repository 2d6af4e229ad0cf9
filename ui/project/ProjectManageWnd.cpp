#include "ui/project/ProjectManageWnd.h"

ProjectManageWnd::ProjectManageWnd(CMainWnd* window) : mainWnd(window) {}

ProjectManageWnd::~ProjectManageWnd() = default;

void ProjectManageWnd::InitWindow() {}

void ProjectManageWnd::Notify(TNotifyUI&) {}

LRESULT ProjectManageWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 1;
}
