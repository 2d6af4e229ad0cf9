// The main window with the real design platform page and drawing-view hosts, built from a
// skin folder of the test's own: a small main layout with the left menu, the header and the
// page tabs, whose design page is the program's DesignPlatformWnd.xml.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/CMainWnd.h"
#include "app/DrawViews.h"
#include "foundation/CThreadPool.h"
#include "foundation/LanguageFlag.h"
#include "foundation/LanguagePack.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/Module.h"
#include "service/cache/AppGlobalData.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"

inline constexpr const char* kTestMainLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="1280,720" mininfo="1200,700">
  <VerticalLayout bkcolor="#FFF0F0F0">
    <HorizontalLayout name="MainWndHeaderName" height="60" bkcolor="#FF2B5CD6">
      <Label name="MainWndNetState" textcolor="#FFFFFFFF"/>
    </HorizontalLayout>
    <HorizontalLayout>
      <VerticalLayout name="MainWndMenuName" width="120" bkcolor="#FF1F2A44">
        <Option name="ProjectFirstPage" height="40" group="MainMenuTab" bindtabindex="0" bindtablayoutname="MainMenuSwitch" selected="true"/>
        <Option name="DataCenter" height="40" group="MainMenuTab" bindtabindex="2" bindtablayoutname="MainMenuSwitch"/>
        <Option name="DesignPlatform" height="40" group="MainMenuTab" bindtabindex="3" bindtablayoutname="MainMenuSwitch"/>
        <Option name="UserSaveFileList" height="40" group="MainMenuTab" bindtabindex="4" bindtablayoutname="MainMenuSwitch"/>
        <Control/>
      </VerticalLayout>
      <TabLayout name="MainMenuSwitch" selectedid="0">
        <VerticalLayout/>
        <VerticalLayout/>
        <VerticalLayout/>
        <Include source="DesignPlatformWnd.xml"/>
        <VerticalLayout/>
        <VerticalLayout/>
      </TabLayout>
    </HorizontalLayout>
  </VerticalLayout>
</Window>
)";

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("ARDENIX_TEST_TMP");
        skin = fs::path(tmp != nullptr ? tmp : fs::temp_directory_path().string()) / "design_page_skin";
        fs::create_directories(skin);
        fs::copy_file(fs::path(ARDENIX_SKIN_DIR) / "DesignPlatformWnd.xml", skin / "DesignPlatformWnd.xml",
                      fs::copy_options::overwrite_existing);
        std::ofstream(skin / "MainWnd.xml") << kTestMainLayout;
        std::ofstream(skin / "res.xml") << R"(<Res><xml name="XML_MAIN" value="MainWnd.xml"/></Res>)";
        CPaintManagerUI::SetResourceType(UILIB_FILE);
        CPaintManagerUI::SetResourcePath(skin.wstring().c_str());
        CResourceManager::GetInstance()->LoadResource(L"res.xml");

        AppSettings& settings = GetAppGlobalData().appSettings;
        settings.SetUserUnit(0);
        settings.SetFilmSize("");
        GetAppGlobalData().designPickState = DesignPickState{};
    }

    void TearDown() override {
        if (window && IsWindow(window->GetHWND()))
            DestroyWindow(window->GetHWND());
        // The main window's end posts the quit request; take it so the next test's loop runs.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT)
                DispatchMessageW(&msg);
        window.reset();
        GetDesignView().InitTipsLanguage({});
    }

    // The pages and hosts of the program, with the design page kept for the test.
    MainWindowPages Pages() {
        MainWindowPages pages;
        pages.designPlatform = [this](CMainWnd* owner) {
            auto page = std::make_unique<DesignPlatformWnd>(owner);
            designPage = page.get();
            return page;
        };
        pages.designViewHost = [](HWND parent) { return CreateDesignViewHost(GetModuleHandleW(nullptr), parent); };
        pages.modelPickViewHost = [](HWND parent) {
            return CreateModelPickViewHost(GetModuleHandleW(nullptr), parent);
        };
        return pages;
    }

    void OpenMainWindow() {
        window = std::make_unique<CMainWnd>(&pool, Pages());
        ASSERT_NE(driver.Open(window.get(), nullptr, WS_POPUP, 0, 1280, 720), nullptr);
        ASSERT_NE(designPage, nullptr);
    }

    static void UseLanguage(const std::wstring& name, const TipsLanguageMap& texts, bool english) {
        AddLanguagePack(name, texts);
        SetCurrentLanguage(name);
        SetEnglishLanguage(english);
    }

    // The program's Chinese pack from the sources.
    static void UseChinesePack() {
        std::ifstream file(ARDENIX_LANGUAGE_PACK, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::wstring name;
        TipsLanguageMap texts;
        ASSERT_TRUE(ParseLanguagePack(text, name, texts));
        UseLanguage(name, texts, false);
    }

    RECT WindowRectOf(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        RECT main{};
        GetWindowRect(window->GetHWND(), &main);
        return RECT{r.left - main.left, r.top - main.top, r.right - main.left, r.bottom - main.top};
    }

    std::filesystem::path skin;
    CThreadPool pool{1, 1};
    CUITestDriver driver;
    std::unique_ptr<CMainWnd> window;
    DesignPlatformWnd* designPage = nullptr;
};
