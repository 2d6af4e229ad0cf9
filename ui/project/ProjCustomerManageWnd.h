// The customer management page of the project-management frame (tab 2).
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"
#include "service/CustomerManage.h"

#include <vector>

class ProjectManageWnd;

class ProjCustomerManageWnd {
public:
    explicit ProjCustomerManageWnd(ProjectManageWnd* owner);
    ~ProjCustomerManageWnd();

    void InitWindow();
    void Notify(TNotifyUI& msg);
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    ProjectManageWnd* GetOwner() const { return owner; }
    // Shows one page of the customer list.
    void FillList(int total, int pageCount, int curPage, const std::vector<CustomerManage>& rows);

private:
    ProjectManageWnd* owner = nullptr;  // the frame; outlives the page
};
