#include "ui/project/ProjectManageWnd.h"

#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "service/cache/AppGlobalData.h"
#include "ui/project/ProjCustomerManageWnd.h"
#include "ui/project/ProjDrawingDesignWnd.h"
#include "ui/project/ProjDrawingReviewWnd.h"
#include "ui/project/ProjDrawingShareWnd.h"
#include "ui/project/ProjDrawingTestWnd.h"
#include "ui/project/ProjSystemSettingWnd.h"

#include <vector>

namespace {

constexpr DWORD kOptionTextColor = 0xFF464646;

// How the start decides an option's visibility and whether it may become the starting page.
enum class Visibility {
    Never,         // hidden whatever the permissions say
    ByPermission,  // the role-menu key's value; the layout's when the key is missing
    Always,        // shown unless the role-menu key is false
};
enum class StartPage {
    Whenever,     // selected whenever it is visible
    WhileNoPage,  // only while no page has been chosen yet
    TabOnly,      // as WhileNoPage, selecting the tab but not the option
    Never,
};

template <class Control> Control* FindManageAs(CPaintManagerUI* pm, LPCTSTR name) {
    return dynamic_cast<Control*>(pm->FindControl(name));
}

// The page's list from the current page of its cache; a cache that no search has loaded
// shows the empty list.
template <class Page, class Cache> void RefillFromCache(Page* page, const Cache& cache) {
    if (page == nullptr) {
        return;
    }
    if (!cache.IsLoaded()) {
        page->FillList(0, 0, 1, {});
        return;
    }
    int curPage = 0;
    typename Cache::Records rows;
    cache.GetCurPageData(curPage, rows);
    page->FillList(cache.GetTotalCount(), cache.GetTotalPageNum(), curPage, rows);
}

template <class Page, class Cache> void RefillLibraryPage(Page* page, const Cache& cache) {
    if (page != nullptr) {
        page->GetUseStatus();
        RefillFromCache(page, cache);
    }
}

}  // namespace

struct ProjectManageWnd::MenuOption {
    const wchar_t* name;  // the option's name, also its role-menu key
    int tab;
    const wchar_t* chineseLabel;  // null: the layout's text stays
    Visibility visibility;
    StartPage startPage;
    // The pack's key of a Chinese label the menu has no text of its own for (its four spaces
    // put before it); the layout's English text would show in a Chinese window.
    const wchar_t* chineseLabelKey = nullptr;
};

ProjectManageWnd::ProjectManageWnd(CMainWnd* window) : mainWnd(window) {
    customerPage = std::make_unique<ProjCustomerManageWnd>(this);
    designPage = std::make_unique<ProjDrawingDesignWnd>(this);
    reviewPage = std::make_unique<ProjDrawingReviewWnd>(this);
    testPage = std::make_unique<ProjDrawingTestWnd>(this);
    sharePage = std::make_unique<ProjDrawingShareWnd>(this);
    systemSettingPage = std::make_unique<ProjSystemSettingWnd>(this);
}

ProjectManageWnd::~ProjectManageWnd() = default;

void ProjectManageWnd::InitWindow() {
    if (mainWnd == nullptr || mainWnd->GetPaintManager() == nullptr) {
        return;
    }
    customerPage->InitWindow();
    designPage->InitWindow();
    reviewPage->InitWindow();
    testPage->InitWindow();
    sharePage->InitWindow();
    systemSettingPage->InitWindow();

    pageSwitch = FindManageAs<CTabLayoutUI>(mainWnd->GetPaintManager(), L"ModelManageSwitch");
    // In this order: the first visible option of the list becomes the starting page, except
    // that the design list takes it whenever it is visible.
    static const MenuOption menu[] = {
        {L"UserManage", kUserTab, L"    用户管理", Visibility::Never, StartPage::Whenever},
        {L"RoleManage", kRoleTab, L"    角色管理", Visibility::Never, StartPage::WhileNoPage},
        {L"CustomerManage", kCustomerTab, L"    客户图档", Visibility::Always, StartPage::TabOnly},
        {L"DrawingDesign", kDesignTab, L"    图档设计", Visibility::ByPermission, StartPage::Whenever},
        {L"DrawingReview", kReviewTab, L"    图档审核", Visibility::ByPermission, StartPage::WhileNoPage},
        {L"DrawingTest", kTestTab, L"    图档测试", Visibility::Always, StartPage::WhileNoPage},
        {L"DrawingShare", kShareTab, L"    图档分享", Visibility::Always, StartPage::WhileNoPage},
        {L"AttributeSetting", kAttributeTab, nullptr, Visibility::Never, StartPage::Never},
        {L"SystemSetting", kSystemSettingTab, nullptr, Visibility::Always, StartPage::WhileNoPage,
         L"MainWndSystemSetting"},
    };
    for (const MenuOption& option : menu) {
        InitMenuOption(option);
    }
}

void ProjectManageWnd::InitMenuOption(const MenuOption& menu) {
    COptionUI* option = FindManageAs<COptionUI>(mainWnd->GetPaintManager(), menu.name);
    options[menu.tab] = option;
    if (option == nullptr) {
        return;
    }
    option->SetInternVisible(true);
    const MenuPermissionMap& permissions = GetAppGlobalData().menuPermissions;
    const auto permission = permissions.find(menu.name);
    const bool hasKey = permission != permissions.end();
    if (menu.visibility == Visibility::Never) {
        option->SetVisible(false);
    } else if (hasKey) {
        option->SetVisible(permission->second);
    }

    if (option->IsVisible()) {
        const bool noPageYet = pageSwitch != nullptr && !pageSwitch->IsVisible();
        if (menu.startPage == StartPage::Whenever || (menu.startPage == StartPage::WhileNoPage && noPageYet)) {
            SelectStartPage(option, menu.tab, true);
        } else if (menu.startPage == StartPage::TabOnly && noPageYet) {
            SelectStartPage(option, menu.tab, false);
        }
    }
    // These show without a permission of their own, but a role that is refused one keeps it
    // hidden.
    if (menu.visibility == Visibility::Always && !(hasKey && !permission->second)) {
        option->SetVisible(true);
    }

    const bool personal = menu.tab == kUserTab || menu.tab == kRoleTab;
    if (!IsEnglishLanguage() && (menu.chineseLabel != nullptr || menu.chineseLabelKey != nullptr)) {
        option->SetText(menu.chineseLabel != nullptr ? menu.chineseLabel
                                                     : (L"    " + GetLanguageText(menu.chineseLabelKey)).c_str());
        option->SetTextColor(kOptionTextColor);
    } else if (!personal) {
        option->SetTextColor(kOptionTextColor);
    }
}

void ProjectManageWnd::SelectStartPage(COptionUI* option, int tab, bool selectOption) {
    if (selectOption) {
        option->Selected(true, false);
    }
    if (pageSwitch != nullptr) {
        pageSwitch->SetInternVisible(true);
        pageSwitch->SetVisible(true);
        pageSwitch->SelectItem(tab, false);
    }
}

void ProjectManageWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && msg.pSender != nullptr) {
        for (int tab = 0; tab < static_cast<int>(std::size(options)); ++tab) {
            if (options[tab] != nullptr && msg.pSender == options[tab]) {
                RefreshPage(tab);
                break;
            }
        }
    }
    customerPage->Notify(msg);
    designPage->Notify(msg);
    testPage->Notify(msg);
    sharePage->Notify(msg);
    reviewPage->Notify(msg);
    systemSettingPage->Notify(msg);
}

LRESULT ProjectManageWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    reviewPage->HandleMessage(uMsg, wParam, lParam);
    designPage->HandleMessage(uMsg, wParam, lParam);
    testPage->HandleMessage(uMsg, wParam, lParam);
    sharePage->HandleMessage(uMsg, wParam, lParam);
    customerPage->HandleMessage(uMsg, wParam, lParam);
    systemSettingPage->HandleMessage(uMsg, wParam, lParam);
    return 1;
}

void ProjectManageWnd::RefreshPage(int tab) {
    if (tab == -1) {
        if (pageSwitch == nullptr) {
            return;
        }
        tab = pageSwitch->GetCurSel();
    }
    AppGlobalData& data = GetAppGlobalData();
    switch (tab) {
    case kCustomerTab:
        RefillFromCache(customerPage.get(), data.customerCache);
        break;
    case kDesignTab:
        RefillLibraryPage(designPage.get(), data.drawingCache);
        break;
    case kReviewTab:
        RefillLibraryPage(reviewPage.get(), data.reviewCache);
        break;
    case kSystemSettingTab:
        systemSettingPage->SwitchPage(0);
        break;
    case kTestTab:
        RefillLibraryPage(testPage.get(), data.testCache);
        break;
    case kShareTab:
        RefillLibraryPage(sharePage.get(), data.shareCache);
        break;
    default:
        break;
    }
}
