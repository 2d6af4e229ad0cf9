#include "ui/project/ProjSystemSettingWnd.h"

#include "app/CMainWnd.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "service/cache/AppGlobalData.h"
#include "ui/project/ProjSetCuttingMechineWnd.h"
#include "ui/project/ProjSetUpdateSoftwareWnd.h"
#include "ui/project/ProjectManageWnd.h"

#include <vector>

namespace {

constexpr int kCuttingMechineTab = 0;
constexpr int kUpdateSoftwareTab = 1;

}  // namespace

ProjSystemSettingWnd::ProjSystemSettingWnd(ProjectManageWnd* owner)
    : owner(owner), cuttingMechinePage(std::make_unique<ProjSetCuttingMechineWnd>(this)),
      updateSoftwarePage(std::make_unique<ProjSetUpdateSoftwareWnd>(this)) {}

ProjSystemSettingWnd::~ProjSystemSettingWnd() = default;

CMainWnd* ProjSystemSettingWnd::GetMainWnd() const {
    return owner != nullptr ? owner->GetMainWnd() : nullptr;
}

void ProjSystemSettingWnd::InitWindow() {
    CMainWnd* mainWnd = GetMainWnd();
    CPaintManagerUI* pm = mainWnd != nullptr ? mainWnd->GetPaintManager() : nullptr;
    if (pm == nullptr)
        return;
    cuttingMechineOption = dynamic_cast<COptionUI*>(pm->FindControl(L"CuttingMechineManage"));
    updateSoftwareOption = dynamic_cast<COptionUI*>(pm->FindControl(L"UpdateSoftware"));
    settingSwitch = dynamic_cast<CTabLayoutUI*>(pm->FindControl(L"SystemSettingSwitch"));
    cuttingMechinePage->InitWindow();
    updateSoftwarePage->InitWindow();
}

LRESULT ProjSystemSettingWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    cuttingMechinePage->HandleMessage(uMsg, wParam, lParam);
    updateSoftwarePage->HandleMessage(uMsg, wParam, lParam);
    return 0;
}

void ProjSystemSettingWnd::Notify(TNotifyUI& msg) {
    cuttingMechinePage->Notify(msg);
    updateSoftwarePage->Notify(msg);
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED)
        OnSelectChanged(msg);
}

bool ProjSystemSettingWnd::OnSelectChanged(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return true;
    if (msg.pSender == cuttingMechineOption) {
        if (settingSwitch != nullptr)
            settingSwitch->SelectItem(kCuttingMechineTab);
        SwitchPage(kCuttingMechineTab);
    } else if (msg.pSender == updateSoftwareOption) {
        if (settingSwitch != nullptr)
            settingSwitch->SelectItem(kUpdateSoftwareTab);
        SwitchPage(kUpdateSoftwareTab);
    }
    return true;
}

// Selecting an option that was not selected notifies at once, and that notification comes
// back here through the frame before Selected returns.
void ProjSystemSettingWnd::SwitchPage(int index) {
    if (index == kCuttingMechineTab && cuttingMechineOption != nullptr) {
        cuttingMechineOption->Selected(true);
        std::vector<CutMacParam> models;
        GetAppGlobalData().cutMacParamList.GetList(models);
        cuttingMechinePage->FillList(models);
    } else if (index == kUpdateSoftwareTab && updateSoftwareOption != nullptr) {
        updateSoftwareOption->Selected(true);
    }
}
