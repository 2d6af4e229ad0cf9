// The system settings page of the project-management frame (tab 6).
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"

class ProjectManageWnd;

class ProjSystemSettingWnd {
public:
    explicit ProjSystemSettingWnd(ProjectManageWnd* owner);
    ~ProjSystemSettingWnd();

    void InitWindow();
    void Notify(TNotifyUI& msg);
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    ProjectManageWnd* GetOwner() const { return owner; }
    // Selects a sub-page: 0 the cutting machines (its list refilled from the global list), 1
    // the update publishing.
    void SwitchPage(int index);

private:
    ProjectManageWnd* owner = nullptr;  // the frame; outlives the page
};
