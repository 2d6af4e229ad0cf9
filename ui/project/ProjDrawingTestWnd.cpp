#include "ui/project/ProjDrawingTestWnd.h"

ProjDrawingTestWnd::ProjDrawingTestWnd(ProjectManageWnd* frame) : owner(frame) {}

ProjDrawingTestWnd::~ProjDrawingTestWnd() = default;

void ProjDrawingTestWnd::InitWindow() {}

void ProjDrawingTestWnd::Notify(TNotifyUI&) {}

LRESULT ProjDrawingTestWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

int ProjDrawingTestWnd::GetUseStatus() {
    return -1;
}

void ProjDrawingTestWnd::FillList(int, int, int, const std::vector<CProjectData>&) {}
