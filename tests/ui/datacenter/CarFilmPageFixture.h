// The main window from the program's skin, signed in against the test service, on page 2:
// the real data center and the real saved-files page (which notes its list reports).
// Every wait splash is answered by pumping until the page closes it; its texts are noted.
#pragma once

#include "app/CMainWnd.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/Module.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/TaskMessage.h"
#include "tests/service/ServiceFixture.h"
#include "tests/service/cache/CarDataRecords.h"
#include "tests/service/cache/CarFilmLibrary.h"
#include "tests/support/ProgramSkin.h"
#include "ui/datacenter/CLetterWnd.h"
#include "ui/datacenter/DataCarFilmWnd.h"
#include "ui/datacenter/DataCenterWnd.h"
#include "ui/datacenter/DataSavedFileWnd.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The real saved-files page, noting the reports of its list tasks before it handles them.
class RecordingSavedFilesPage : public DataSavedFileWnd {
public:
    using DataSavedFileWnd::DataSavedFileWnd;

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == kTaskMessage && (lParam == static_cast<LPARAM>(TaskPage::Favourites) ||
                                     lParam == static_cast<LPARAM>(TaskPage::SavedFiles))) {
            reports.push_back(static_cast<TaskResult>(wParam));
        }
        return DataSavedFileWnd::HandleMessage(uMsg, wParam, lParam);
    }

    std::vector<TaskResult> reports;
};

class CarFilmPageTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseProgramSkin();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        GetAppGlobalData().dataCarFilmCache.SetThreadPool(pool.get());
        GetAppGlobalData().userLoveDrawCache.SetThreadPool(pool.get());
        GetAppGlobalData().userDrawCache.SetThreadPool(pool.get());
        // The splash frees itself once closed: only its handle is used here.
        driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
            const HWND shown = d.Current();
            splashTexts.push_back(IsWindow(shown) ? d.Text(L"SplashLabel").str() : std::wstring(L"(closed)"));
            if (gate) {
                *gate = true;
            }
            splashClosed = d.PumpUntil([shown] { return !IsWindow(shown); });
        });
    }
    void TearDown() override {
        if (gate) {
            *gate = true;
        }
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
        GetAppGlobalData().dataCarFilmCache.SetThreadPool(nullptr);
        GetAppGlobalData().userLoveDrawCache.SetThreadPool(nullptr);
        GetAppGlobalData().userDrawCache.SetThreadPool(nullptr);
        pool.reset();
        ServiceFixture::TearDown();
    }

    // The catalogue, then the main window on page 2 (with the real design page and its
    // drawing views when asked).
    void OpenPage(const std::vector<CProjectData>& catalogue, bool withDesignPage = false) {
        GetAppGlobalData().carDataTree.SetData(catalogue);
        MainWindowPages pages;
        if (withDesignPage) {
            pages.designPlatform = [](CMainWnd* main) { return std::make_unique<DesignPlatformWnd>(main); };
            pages.designViewHost = [](HWND parent) { return CreateDesignViewHost(GetModuleHandleW(nullptr), parent); };
            pages.modelPickViewHost = [](HWND parent) {
                return CreateModelPickViewHost(GetModuleHandleW(nullptr), parent);
            };
        }
        pages.dataCenter = [](CMainWnd* main) { return std::make_unique<DataCenterWnd>(main); };
        pages.savedFiles = [this](CMainWnd* main) {
            auto saved = std::make_unique<RecordingSavedFilesPage>(main);
            savedFiles = saved.get();
            return saved;
        };
        window = std::make_unique<CMainWnd>(pool.get(), pages);
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 1280, 720);
        ASSERT_NE(hwnd, nullptr);
        dataCenter = dynamic_cast<DataCenterWnd*>(window->GetDataCenterWnd());
        ASSERT_NE(dataCenter, nullptr);
        page = dataCenter->GetCarFilmPage();
        driver.Click(L"DataCenter");
        driver.PumpUntilIdle();
        service.ClearRequests();
    }

    // Keeps every worker of the pool busy until the next splash is up, so that the task
    // queued before it reports only then.
    void HoldPoolUntilSplash() {
        gate = std::make_shared<std::atomic<bool>>(false);
        for (int i = 0; i < 4; ++i) {
            pool->PostTask(
                [held = gate](WPARAM, LPARAM) {
                    while (!*held) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                    return 0;
                },
                0, 0);
        }
    }

    // Pumps until the thumbnails of the shown tiles have come (or failed) and are set.
    void WaitForThumbnails() {
        EXPECT_TRUE(driver.PumpUntil(
            [this] {
                return !page->GetThumbnailLoader().IsFetching() &&
                       (savedFiles == nullptr || !savedFiles->GetThumbnailLoader().IsFetching());
            },
            std::chrono::seconds(60)));
        driver.PumpUntilIdle();
    }

    // Types the keywords into the find box and presses the find button.
    void Search(const std::wstring& keywords) {
        driver.FindAs<CControlUI>(L"CarFilmFindEdit")->SetText(L"");
        driver.TypeText(L"CarFilmFindEdit", keywords);
        driver.Click(L"CarFilmFindBtn");
        driver.PumpUntilIdle();
    }
    void Jump(const std::wstring& text) {
        driver.FindAs<CControlUI>(L"CarFilmFindJumpEdit")->SetText(L"");
        driver.TypeText(L"CarFilmFindJumpEdit", text);
        driver.Click(L"CarFilmFindJumpBtn");
        driver.PumpUntilIdle();
    }
    // The tiles of a list in order, by their user data.
    std::vector<std::wstring> Tiles(const wchar_t* list) {
        std::vector<std::wstring> ids;
        auto* tiles = driver.FindAs<CContainerUI>(list);
        for (int i = 0; tiles != nullptr && i < tiles->GetCount(); ++i) {
            ids.push_back(tiles->GetItemAt(i)->GetUserData().str());
        }
        return ids;
    }
    CControlUI* TileControl(const wchar_t* list, int tile, const wchar_t* name) {
        auto* tiles = driver.FindAs<CContainerUI>(list);
        return driver.Manager()->FindSubControlByName(tiles->GetItemAt(tile), name);
    }
    void ClickControl(CControlUI* control) {
        const RECT rc = control->GetPos();
        driver.ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        driver.PumpUntilIdle();
    }

    CUITestDriver driver;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
    std::unique_ptr<CMainWnd> window;
    HWND hwnd = nullptr;
    DataCenterWnd* dataCenter = nullptr;
    DataCarFilmWnd* page = nullptr;
    RecordingSavedFilesPage* savedFiles = nullptr;
    std::vector<std::wstring> splashTexts;
    std::shared_ptr<std::atomic<bool>> gate;
    bool splashClosed = false;
};

// A catalogue record of drawing i of the test library ("u<i>", "p<i>").
inline CProjectData CatalogueRecord(int i, const std::wstring& brand, const std::wstring& series,
                                    const std::wstring& type = L"CAR") {
    CProjectData record = CarDataRecord({type, brand, series, L"2019", L"2019", L"2020", L"FULL", L"", ""});
    record.urlid = "u" + std::to_string(i);
    record.pdrawid = "p" + std::to_string(i);
    return record;
}
