// The main window from the program's skin with the real first page and project-management
// frame, signed in against the test service. A test sets the role-menu map before it opens
// the window (the frame reads it once, at start). Every wait splash is answered by pumping
// until the page closes it; its texts are noted.
#pragma once

#include "app/CMainWnd.h"
#include "foundation/account/MenuPermissions.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/ProgramSkin.h"
#include "ui/project/ProjectFirstPageWnd.h"
#include "ui/project/ProjectManageWnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProjectPageTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseProgramSkin();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        AppGlobalData& data = GetAppGlobalData();
        savedPermissions = data.menuPermissions;
        ResetMenuPermissions(data.menuPermissions);
        for (auto& [key, granted] : data.menuPermissions) {
            granted = true;
        }
        data.drawingCache.SetThreadPool(pool.get());
        data.reviewCache.SetThreadPool(pool.get());
        data.testCache.SetThreadPool(pool.get());
        data.shareCache.SetThreadPool(pool.get());
        // The splash frees itself once closed: only its handle is used here.
        driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
            const HWND shown = d.Current();
            splashTexts.push_back(IsWindow(shown) ? d.Text(L"SplashLabel").str() : std::wstring(L"(closed)"));
            splashClosed = d.PumpUntil([shown] { return !IsWindow(shown); });
        });
    }
    void TearDown() override {
        CloseMainWindow();
        AppGlobalData& data = GetAppGlobalData();
        data.drawingCache.SetThreadPool(nullptr);
        data.reviewCache.SetThreadPool(nullptr);
        data.testCache.SetThreadPool(nullptr);
        data.shareCache.SetThreadPool(nullptr);
        pool.reset();
        data.menuPermissions = savedPermissions;
        SetEnglishLanguage(false);
        ServiceFixture::TearDown();
    }

    // The main window with the project pages (and what the test adds to them), on page 1.
    void OpenMainWindow(const std::function<void(MainWindowPages&)>& more = {}) {
        MainWindowPages pages;
        pages.projectManage = [](CMainWnd* main) { return std::make_unique<ProjectManageWnd>(main); };
        pages.projectFirstPage = [](CMainWnd* main) { return std::make_unique<ProjectFirstPageWnd>(main); };
        if (more) {
            more(pages);
        }
        window = std::make_unique<CMainWnd>(pool.get(), pages);
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 1280, 720);
        ASSERT_NE(hwnd, nullptr);
        frame = dynamic_cast<ProjectManageWnd*>(window->GetProjectManageWnd());
        ASSERT_NE(frame, nullptr);
        driver.PumpUntilIdle();
        driver.Click(L"ProjectManage");
        driver.PumpUntilIdle();
        service.ClearRequests();
    }

    void CloseMainWindow() {
        if (window) {
            if (IsWindow(window->GetHWND())) {
                DestroyWindow(window->GetHWND());
            }
            driver.PumpUntilIdle();
            window.reset();
            // The main window ends the program's loop when it goes: take that quit request.
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            }
        }
    }

    void SetPermission(const wchar_t* key, bool granted) { GetAppGlobalData().menuPermissions[key] = granted; }
    void ErasePermission(const wchar_t* key) { GetAppGlobalData().menuPermissions.erase(key); }

    int CurrentTab() const { return driver.FindAs<CTabLayoutUI>(L"ModelManageSwitch")->GetCurSel(); }

    CUITestDriver driver;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
    std::unique_ptr<CMainWnd> window;
    HWND hwnd = nullptr;
    ProjectManageWnd* frame = nullptr;
    MenuPermissionMap savedPermissions;
    std::vector<std::wstring> splashTexts;
    bool splashClosed = false;
};
