#include "ui/project/ProjDrawingShareWnd.h"

ProjDrawingShareWnd::ProjDrawingShareWnd(ProjectManageWnd* frame) : owner(frame) {}

ProjDrawingShareWnd::~ProjDrawingShareWnd() = default;

void ProjDrawingShareWnd::InitWindow() {}

void ProjDrawingShareWnd::Notify(TNotifyUI&) {}

LRESULT ProjDrawingShareWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

int ProjDrawingShareWnd::GetUseStatus() {
    return -1;
}

void ProjDrawingShareWnd::FillList(int, int, int, const std::vector<CProjectData>&) {}
