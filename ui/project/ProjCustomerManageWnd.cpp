#include "ui/project/ProjCustomerManageWnd.h"

ProjCustomerManageWnd::ProjCustomerManageWnd(ProjectManageWnd* frame) : owner(frame) {}

ProjCustomerManageWnd::~ProjCustomerManageWnd() = default;

void ProjCustomerManageWnd::InitWindow() {}

void ProjCustomerManageWnd::Notify(TNotifyUI&) {}

LRESULT ProjCustomerManageWnd::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void ProjCustomerManageWnd::FillList(int, int, int, const std::vector<CustomerManage>&) {}
