#include "ui/project/ProjDrawingDesignWnd.h"

ProjDrawingDesignWnd::ProjDrawingDesignWnd(ProjectManageWnd* frame) : owner(frame) {}

ProjDrawingDesignWnd::~ProjDrawingDesignWnd() = default;

void ProjDrawingDesignWnd::InitWindow() {}

void ProjDrawingDesignWnd::Notify(TNotifyUI&) {}

LRESULT ProjDrawingDesignWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

int ProjDrawingDesignWnd::GetUseStatus() {
    return -1;
}

void ProjDrawingDesignWnd::FillList(int, int, int, const std::vector<CProjectData>&) {}
