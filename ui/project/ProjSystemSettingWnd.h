// The system settings page of project management: it owns the cutting-machine page and the
// update publishing page, switches between them with its options over the tab layout
// "SystemSettingSwitch", passes the frame's notifications and messages on to both, and refills
// the cutting-machine list from the global list (no request) when the frame refreshes it.
// UI thread only.
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"

#include <memory>

class CMainWnd;
class COptionUI;
class CTabLayoutUI;
class ProjectManageWnd;
class ProjSetCuttingMechineWnd;
class ProjSetUpdateSoftwareWnd;

class ProjSystemSettingWnd {
public:
    explicit ProjSystemSettingWnd(ProjectManageWnd* owner);
    ~ProjSystemSettingWnd();

    void InitWindow();
    // To the cutting-machine page, then the update publishing page; 0.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Notify(TNotifyUI& msg);
    // 0: selects the cutting-machine option and refills its list from the global list;
    // 1: selects the update publishing option; other indexes nothing.
    void SwitchPage(int index);

    ProjectManageWnd* GetOwner() const { return owner; }
    CMainWnd* GetMainWnd() const;
    ProjSetCuttingMechineWnd* GetCuttingMechinePage() const { return cuttingMechinePage.get(); }
    ProjSetUpdateSoftwareWnd* GetUpdateSoftwarePage() const { return updateSoftwarePage.get(); }

private:
    // The options' selection moves the tab layout and switches; true when it was one of them.
    bool OnSelectChanged(TNotifyUI& msg);

    ProjectManageWnd* owner = nullptr;  // the frame; outlives the page
    COptionUI* cuttingMechineOption = nullptr;
    COptionUI* updateSoftwareOption = nullptr;
    CTabLayoutUI* settingSwitch = nullptr;
    std::unique_ptr<ProjSetCuttingMechineWnd> cuttingMechinePage;
    std::unique_ptr<ProjSetUpdateSoftwareWnd> updateSoftwarePage;
};
