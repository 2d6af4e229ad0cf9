#include "ui/project/ProjDrawingReviewWnd.h"

ProjDrawingReviewWnd::ProjDrawingReviewWnd(ProjectManageWnd* frame) : owner(frame) {}

ProjDrawingReviewWnd::~ProjDrawingReviewWnd() = default;

void ProjDrawingReviewWnd::InitWindow() {}

void ProjDrawingReviewWnd::Notify(TNotifyUI&) {}

LRESULT ProjDrawingReviewWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

int ProjDrawingReviewWnd::GetUseStatus() {
    return -1;
}

void ProjDrawingReviewWnd::FillList(int, int, int, const std::vector<CProjectData>&) {}
