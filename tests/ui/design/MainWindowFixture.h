// The main window with the real design platform page and drawing-view hosts, built from the
// program's skin (MainWnd.xml with DesignPlatformWnd.xml as its design page).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../../support/ProgramSkin.h"
#include "ManualThreadClock.h"
#include "app/CMainWnd.h"
#include "app/DrawViews.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/Module.h"
#include "service/cache/AppGlobalData.h"
#include "ui/design/DesignBtnWnd.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UseProgramSkin();
        AppSettings& settings = GetAppGlobalData().appSettings;
        settings.SetUserUnit(0);
        settings.SetFilmSize("");
        GetAppGlobalData().designPickState = DesignPickState{};
        wasEnglish = IsEnglishLanguage();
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
        // Later suites load their own packs and choose their texts by the flag.
        ClearLanguagePacks();
        SetEnglishLanguage(wasEnglish);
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
        pages.designToolBar = [](HWND parent, DesignPage* page, bool show) -> CToolWndBase* {
            return DesignBtnWnd::CreateAndShow(parent, dynamic_cast<DesignPlatformWnd*>(page), show);
        };
        // The timed threads move only when a test advances their clocks.
        pages.autosaveClock = &autosaveClock;
        pages.tokenClock = &tokenClock;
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

    // Left edge and top of the drawing area: the left menu and the tool column, the header and
    // the page's header.
    int AreaLeft() {
        return driver.Find(L"MainWndMenuName")->GetFixedWidth() + driver.Find(L"ProjectDrawing")->GetFixedWidth();
    }
    int AreaTop() {
        return driver.Find(L"MainWndHeaderName")->GetFixedHeight() +
               driver.Find(L"DesignPlatformHeaderMenu")->GetFixedHeight();
    }

    RECT WindowRectOf(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        RECT main{};
        GetWindowRect(window->GetHWND(), &main);
        return RECT{r.left - main.left, r.top - main.top, r.right - main.left, r.bottom - main.top};
    }

    CThreadPool pool{1, 1};
    ManualThreadClock autosaveClock;
    ManualThreadClock tokenClock;
    CUITestDriver driver;
    std::unique_ptr<CMainWnd> window;
    DesignPlatformWnd* designPage = nullptr;
    bool wasEnglish = false;
};
