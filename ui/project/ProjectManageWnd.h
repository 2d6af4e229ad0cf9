// The project-management page of the main window (tab 1 of "MainMenuSwitch"): the page menu
// built from the signed-in role's menu permissions, the tab layout "ModelManageSwitch" of
// the pages, and the six page controllers it owns and feeds with the main window's
// notifications and messages. UI thread only, except GetMainWnd (see there).
#pragma once

#include "app/CMainWnd.h"

#include <memory>

class COptionUI;
class CTabLayoutUI;
class ProjCustomerManageWnd;
class ProjDrawingDesignWnd;
class ProjDrawingReviewWnd;
class ProjDrawingShareWnd;
class ProjDrawingTestWnd;
class ProjSystemSettingWnd;

class ProjectManageWnd : public PageController {
public:
    // Tabs of "ModelManageSwitch".
    enum Tab {
        kUserTab = 0,
        kRoleTab = 1,
        kCustomerTab = 2,
        kDesignTab = 3,
        kReviewTab = 4,
        kAttributeTab = 5,
        kSystemSettingTab = 6,
        kTestTab = 7,
        kShareTab = 8,
    };

    explicit ProjectManageWnd(CMainWnd* mainWnd);
    ~ProjectManageWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Refills the page of a tab from its cache, without a request; -1 is the current tab.
    void RefreshPage(int tab) override;

    // Set at construction and never changed, so the pages' tasks read it on pool threads too.
    CMainWnd* GetMainWnd() const { return mainWnd; }

    ProjCustomerManageWnd* GetCustomerPage() const { return customerPage.get(); }
    ProjDrawingDesignWnd* GetDesignPage() const { return designPage.get(); }
    ProjDrawingReviewWnd* GetReviewPage() const { return reviewPage.get(); }
    ProjDrawingTestWnd* GetTestPage() const { return testPage.get(); }
    ProjDrawingShareWnd* GetSharePage() const { return sharePage.get(); }
    ProjSystemSettingWnd* GetSystemSettingPage() const { return systemSettingPage.get(); }

private:
    struct MenuOption;
    void InitMenuOption(const MenuOption& menu);
    void SelectStartPage(COptionUI* option, int tab, bool selectOption);

    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
    COptionUI* options[9] = {};   // by tab; null when the layout lacks one
    CTabLayoutUI* pageSwitch = nullptr;

    std::unique_ptr<ProjCustomerManageWnd> customerPage;
    std::unique_ptr<ProjDrawingDesignWnd> designPage;
    std::unique_ptr<ProjDrawingReviewWnd> reviewPage;
    std::unique_ptr<ProjDrawingTestWnd> testPage;
    std::unique_ptr<ProjDrawingShareWnd> sharePage;
    std::unique_ptr<ProjSystemSettingWnd> systemSettingPage;
};
