// The main window with the real design page, signed in against the test service, on the
// design page; drawings served as enciphered links, and calls made from the window's pool.
#pragma once

#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "foundation/controls/CBrowserTab.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/net/HttpTransport.h"
#include "platform/ui/UIContainer.h"
#include "service/LoginRequests.h"
#include "service/LoginState.h"
#include "tests/support/WebTestService.h"
#include "ui/design/PlatformTabGroup.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class DesignTabsFixture : public MainWindowFixture {
protected:
    static constexpr const char* kUser = "demo";
    static constexpr const char* kPassword = "demo-pass-1";

    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(LoadLanguageResources());
        UseChinesePack();
        ASSERT_TRUE(service.Start());
        setenv("ARDENIX_SERVICE_BASE_URL", service.BaseUrl().c_str(), 1);
        ClearLoginState();
        SetHttpTimeoutSeconds(0);
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        // The drawings are made on the design view before the window shows it.
        view().ClearScreen();
        OpenMainWindow();
        driver.SelectOption(L"DesignPlatform");
        tabs = designPage->m_pTabGroup.get();
        ASSERT_NE(tabs, nullptr);
        strip = driver.FindAs<CContainerUI>(L"PlatformTabGroup");
        ASSERT_NE(strip, nullptr);
    }

    void TearDown() override {
        view().ClearScreen();
        GetPatternView().ClearScreen();
        MainWindowFixture::TearDown();
    }

    static CGLDrawView& view() { return GetDesignView(); }

    // The project string of a drawing of one piece per rectangle (x0, y0, x1, y1), made on the design view,
    // which it leaves empty.
    static std::string DrawingOf(const std::vector<std::vector<float>>& rects) {
        CGLDrawView& design = view();
        std::string before;
        design.SaveProject2String(before, false, true);
        design.ClearScreen();
        for (const std::vector<float>& r : rects) {
            std::vector<BlockLoopWire> piece{RectRecord(r[0], r[1], r[2], r[3])};
            design.AddDemain2Model(piece, false);
        }
        std::string drawing;
        design.SaveProject2String(drawing, false, false);
        design.ClearScreen();
        if (!before.empty())
            design.OpenProjectByString(before, false, false, true);
        return drawing;
    }

    // The drawing as the service serves it: its enciphered link.
    std::string Served(const std::string& name, const std::string& drawing) {
        return service.AddLinkFile(name, drawing);
    }

    // Runs call on the window's thread pool while the UI thread goes on handling messages.
    int FromPool(const std::function<int()>& call) {
        std::atomic<bool> done{false};
        int result = 0;
        pool.PostTask(
            [&](WPARAM, LPARAM) {
                result = call();
                done = true;
                return 0;
            },
            0, 0);
        EXPECT_TRUE(driver.PumpUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        driver.PumpUntilIdle();
        return result;
    }

    static CProjectData Record(const std::string& urlid, const std::wstring& name) {
        CProjectData record;
        record.urlid = urlid;
        record.fileName = name;
        return record;
    }

    // The strip's tabs in order.
    std::vector<CBrowserTab*> Tabs() const {
        std::vector<CBrowserTab*> shown;
        for (int i = 0; i < strip->GetCount(); ++i)
            if (auto* tab = dynamic_cast<CBrowserTab*>(strip->GetItemAt(i)))
                shown.push_back(tab);
        return shown;
    }
    std::vector<std::wstring> TabTexts() const {
        std::vector<std::wstring> texts;
        for (CBrowserTab* tab : Tabs())
            texts.push_back(tab->GetText().str());
        return texts;
    }
    CBrowserTab* TabNamed(const std::wstring& text) const {
        for (CBrowserTab* tab : Tabs())
            if (tab->GetText().str() == text)
                return tab;
        return nullptr;
    }

    // Clicks the tab, as the user selects it.
    void ClickTab(const std::wstring& text) {
        CBrowserTab* tab = TabNamed(text);
        ASSERT_NE(tab, nullptr) << "no tab " << std::string(text.begin(), text.end());
        driver.PumpUntilIdle();
        const RECT r = tab->GetPos();
        driver.ClickAt(POINT{r.left + 8, (r.top + r.bottom) / 2});
        driver.PumpUntilIdle();
    }
    // Presses and releases on the tab's close button.
    void CloseTab(const std::wstring& text) {
        CBrowserTab* tab = TabNamed(text);
        ASSERT_NE(tab, nullptr);
        driver.PumpUntilIdle();
        const RECT close = tab->GetCloseRect();
        const POINT at{(close.left + close.right) / 2, (close.top + close.bottom) / 2};
        driver.MouseMove(at);
        driver.MouseDown(at);
        driver.MouseUp(at);
        driver.PumpUntilIdle();
    }

    // What the design view shows: its project string and its undo history.
    static std::string Shown() {
        std::string drawing;
        view().SaveProject2String(drawing, false, true);
        return drawing;
    }

    // The project string the view gives after it opened `drawing` as a tab does: the pieces
    // come back in the order of the read, so a restored drawing compares to this. Replaces
    // the view's drawing.
    static std::string AsReopened(const std::string& drawing) {
        view().OpenProjectByString(drawing, false, true, true);
        return Shown();
    }

    static std::size_t PieceCount() {
        CGLCurveModel* model = view().GetModel();
        return model == nullptr ? 0 : GroupsOf(*model).size();
    }

    WebTestService service;
    PlatformTabGroup* tabs = nullptr;
    CContainerUI* strip = nullptr;
};
