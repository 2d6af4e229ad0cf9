// The project-management page of the main window (its menu option stays hidden).
#pragma once

#include "app/CMainWnd.h"

class ProjectManageWnd : public PageController {
public:
    explicit ProjectManageWnd(CMainWnd* mainWnd);
    ~ProjectManageWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    CMainWnd* GetMainWnd() const { return mainWnd; }

private:
    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
};
