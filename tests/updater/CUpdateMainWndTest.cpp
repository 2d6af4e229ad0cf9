#include "updater/CUpdateMainWnd.h"

#include "updater/CDownloadListUI.h"
#include "updater/RunUpdater.h"
#include "updater/UpdaterMessages.h"
#include "updater/UpdaterResources.h"

#include "app/shared/AppResources.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIProgress.h"
#include "platform/ui/UITestDriver.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"
#include "tests/updater/PackageFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records the rows it starts with, the progress it is told and when it is gone.
class RecordingUpdateWnd : public CUpdateMainWnd {
public:
    RecordingUpdateWnd(const std::string& url, const std::string& zipPath, std::vector<LPARAM>& progress, bool& deleted,
                       int& rows)
        : CUpdateMainWnd(url, zipPath), progress_(progress), deleted_(deleted), rows_(rows) {}
    ~RecordingUpdateWnd() override { deleted_ = true; }
    void InitWindow() override {
        CUpdateMainWnd::InitWindow();
        auto* list = dynamic_cast<CDownloadListUI*>(m_pm.FindControl(L"downloadlist"));
        rows_ = list != nullptr ? list->GetCount() : -1;
    }

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == UM_DOWNLOAD_PROGRESS) {
            progress_.push_back(lParam);
        }
        return CUpdateMainWnd::HandleMessage(uMsg, wParam, lParam);
    }

private:
    std::vector<LPARAM>& progress_;
    bool& deleted_;
    int& rows_;
};

class CUpdateMainWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitUpdaterSkin(fs::current_path().string());
        LoadLanguagePack(kUpdaterLanguageCnId, kUpdaterLanguageCnType);
        SetCurrentLanguage(GetDefaultLanguageName());
    }
    void SetUp() override {
        ASSERT_TRUE(service.Start());
        zip = folder.path() / "ArdenixDudOD.zip";
    }
    void TearDown() override { service.Stop(); }

    // Runs the window modally, with `drive` answering it; its result.
    UINT Run(const std::string& url, const std::function<void(CUITestDriver&)>& drive) {
        driver.OnModal(L"ProjAttSetAddDlg", [&](CUITestDriver& d, CWindowWnd*) { drive(d); });
        auto* window = new RecordingUpdateWnd(url, zip.string(), progress, deleted, rows);
        if (window->Create(nullptr, L"ProjAttSetAddDlg", 0x10CE0000, 0) == nullptr) {
            ADD_FAILURE() << "no window";
            return 99;
        }
        window->CenterWindow();
        return window->ShowModal();
    }

    static CProgressUI* Bar(CUITestDriver& d) {
        auto* list = d.FindAs<CDownloadListUI>(L"downloadlist");
        auto* row = list != nullptr && list->GetCount() > 0 ? dynamic_cast<CContainerUI*>(list->GetItemAt(0)) : nullptr;
        return row != nullptr ? dynamic_cast<CProgressUI*>(row->GetItemAt(0)) : nullptr;
    }

    TestFolder folder;
    WebTestService service;
    CUITestDriver driver;
    fs::path zip;
    std::vector<LPARAM> progress;
    bool deleted = false;
    int rows = -1;
};

TEST_F(CUpdateMainWndTest, ShowsTheProgressThenTheCompletedPageAndOkInstalls) {
    const std::string package = "PK\x03\x04" + std::string(1496, 'z');  // only a zip's first bytes count here
    service.AddLinkFile("pkg.zip", package);
    service.FailNext("/files/pkg.zip", AnswerFault::Trickle);  // about 1.2 s
    bool reachedCompletion = false;
    std::vector<LPARAM> reported;
    const UINT result = Run(service.FileUrl("pkg.zip"), [&](CUITestDriver& d) {
        ASSERT_NE(Bar(d), nullptr);
        EXPECT_EQ(d.Text(L"SoftwareUpdateName"), L"软件更新");
        EXPECT_EQ(d.Text(L"TitleNameLab"), L"更新中，请稍后...");
        EXPECT_TRUE(d.IsVisible(L"FirstPage"));
        EXPECT_FALSE(d.IsVisible(L"SecondPage"));
        ASSERT_TRUE(d.PumpUntil([&] { return Bar(d)->GetValue() > 10; }));
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/updater-downloading.png"));
        ASSERT_TRUE(d.PumpUntil([&] { return d.IsVisible(L"SecondPage"); }));
        EXPECT_FALSE(d.IsVisible(L"FirstPage"));
        EXPECT_EQ(d.Text(L"TitleNameCompletedLab"), L"更新完成");
        EXPECT_EQ(d.Text(L"Update_OkBtn"), L"开始使用");
        EXPECT_EQ(Bar(d)->GetValue(), 100);
        reported = progress;  // what the download thread sent
        for (LPARAM outside : {LPARAM{-5}, LPARAM{101}, LPARAM{1000}}) {
            SendMessageW(d.Current(), UM_DOWNLOAD_PROGRESS, 0, outside);
            EXPECT_EQ(Bar(d)->GetValue(), 100) << outside;  // not clamped into the range
        }
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/updater-completed.png"));
        reachedCompletion = true;
        d.Click(L"Update_OkBtn");
    });
    EXPECT_TRUE(reachedCompletion);
    EXPECT_EQ(result, 1u);
    EXPECT_TRUE(deleted);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), 0);  // before the size is known
    EXPECT_EQ(reported.back(), 100);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(ReadFileBytes(zip), package);
}

TEST_F(CUpdateMainWndTest, ClosingDuringASlowDownloadEndsTheTransferAndTheThread) {
    service.AddLinkFile("big.zip", std::string(1 << 20, 'b'));  // trickled, it would take 14 minutes
    service.FailNext("/files/big.zip", AnswerFault::Trickle);
    const auto started = std::chrono::steady_clock::now();
    const UINT result = Run(service.FileUrl("big.zip"), [&](CUITestDriver& d) {
        ASSERT_TRUE(d.PumpUntil([&] { return fs::exists(zip) && progress.size() >= 3; }));  // bytes flow
        PostMessageW(d.Current(), WM_SYSCOMMAND, SC_CLOSE, 0);
        d.PumpUntilIdle();
    });
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(deleted);  // the window went, after its thread
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));
}

TEST_F(CUpdateMainWndTest, AFailedOrImpossibleDownloadClosesTheWindowAsFailed) {
    struct Case {
        const char* what;
        std::string url;
        bool row;
    };
    service.AddLinkFile("cut.zip", std::string(4000, 'c'));
    service.FailNext("/files/cut.zip", AnswerFault::Truncated);
    service.AddLinkFile("error.zip", "PK\x03\x04 a zip");
    service.FailNext("/files/error.zip", AnswerFault::ServerError);
    service.AddLinkFile("proxy.zip", "PK\x03\x04 a zip");
    service.FailNext("/files/proxy.zip", AnswerFault::HtmlPage);
    service.AddLinkFile("text.zip", "no archive at all");
    const Case cases[] = {
        {"closed early", service.FileUrl("cut.zip"), true},
        {"error status", service.FileUrl("error.zip"), true},
        {"HTML page", service.FileUrl("proxy.zip"), true},
        {"no zip", service.FileUrl("text.zip"), true},
        {"refused connection", "http://127.0.0.1:1/pkg.zip", true},
        {"not http", "file:///etc/hostname", true},
        {"no address", "", false},
    };
    for (const Case& c : cases) {
        deleted = false;
        const UINT result = Run(c.url, [&](CUITestDriver& d) {  // the window may be gone already
            d.PumpUntil([&] { return !IsWindow(d.Current()); });
        });
        EXPECT_EQ(result, kDownloadFailedResult) << c.what;
        EXPECT_EQ(rows, c.row ? 1 : 0) << c.what;
        EXPECT_TRUE(deleted) << c.what;
        EXPECT_FALSE(fs::exists(zip)) << c.what;
    }
}

}  // namespace

namespace {

// A window holding only a download list, shorter than its rows.
class DownloadListWindow : public WindowImplBase {
protected:
    CDuiString GetSkinFile() override {
        return LR"(<Window size="350,100"><VerticalLayout>
                     <DownloadList name="list" itemsize="350,160" columns="1" vscrollbar="true"/>
                   </VerticalLayout></Window>)";
    }
    LPCTSTR GetWindowClassName() const override { return L"DownloadListWnd"; }
    CControlUI* CreateControl(LPCTSTR pstrClass) override {
        return CDuiString(pstrClass) == L"DownloadList" ? new CDownloadListUI : nullptr;
    }
};

TEST_F(CUpdateMainWndTest, TheListScrollsEasedByTheWheelAndStopsAtItsEnds) {
    DownloadListWindow window;
    ASSERT_NE(driver.Open(&window, nullptr, 0x10CE0000, 0, 350, 100), nullptr);
    auto* list = driver.FindAs<CDownloadListUI>(L"list");
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < 3; ++row) {
        list->AddItem(L"http://host/p.zip", L"");
    }
    driver.PumpUntilIdle();
    ASSERT_GT(list->GetScrollRange().cy, 40);
    // One notch down: 8 pixels a tick eased over 10 ticks, (9/10)^2 x 8 = 6, then 5, 3, 2, 2, 1.
    driver.Wheel(L"list", -1);
    driver.AdvanceClock(1000);
    EXPECT_EQ(list->GetScrollPos().cy, 19);
    driver.Wheel(L"list", 1);
    driver.AdvanceClock(1000);
    EXPECT_EQ(list->GetScrollPos().cy, 0);
    driver.Wheel(L"list", 1);  // at the top already
    driver.AdvanceClock(1000);
    EXPECT_EQ(list->GetScrollPos().cy, 0);
    ::DestroyWindow(window.GetHWND());
    driver.PumpUntilIdle();
}

}  // namespace
