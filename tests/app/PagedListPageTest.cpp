// The paged list base inside the main window from the program's skin: a probe page over the
// car-film page's find box, paging bar and tile list (its submit button as the find button),
// with tasks that report what the test scripts. Every wait splash is answered by pumping
// until the page closes it.
#include "app/PagedListPage.h"

#include "app/CMainWnd.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/TaskMessage.h"
#include "tests/app/RecordingPages.h"
#include "tests/support/ProgramSkin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr LPARAM kProbeId = 77;

// What the next task reports, and what it was handed.
struct TaskScript {
    std::atomic<int> result{static_cast<int>(TaskResult::ListLoaded)};
    bool storesText = false;  // the text is stored before the post
    std::wstring text;
    std::atomic<int> runs{0};
    std::atomic<LPARAM> lastValue{-1};
    std::atomic<bool> hold{false};  // the task waits until it is cleared
};
TaskScript script;

class ProbePage : public SavedFilesPageController, public TaskWindow {
public:
    explicit ProbePage(CMainWnd* window) : paging(window, window->GetListSplashSlot(), Setup()) {
        paging.SetTaskWindow(static_cast<TaskWindow*>(this));
    }
    static PagedListSetup Setup() {
        PagedListSetup setup;
        setup.names = {L"CarFilmFindEdit",         L"CarFilmAddBtn",         L"tilelist",
                       L"CarFilmFindTotalPageNum", L"CarFilmFindCurPageNum", L"CarFilmFindFrontPageBtn",
                       L"CarFilmFindNextPageBtn",  L"CarFilmFindJumpEdit",   L"CarFilmFindJumpBtn"};
        setup.identifiers = {kProbeId};
        setup.find = Task;
        setup.prevPage = Task;
        setup.nextPage = Task;
        setup.goToPage = Task;
        setup.findPromptKey = L"MainWndDesignFindSuccess";
        setup.guardedFill = true;
        return setup;
    }
    static int Task(WPARAM first, LPARAM value) {
        return RunWindowTask<TaskWindow>(first, value, [](TaskWindow&, LPARAM handed) {
            while (script.hold) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            script.lastValue = handed;
            ++script.runs;
            const auto result = static_cast<TaskResult>(script.result.load());
            TaskOutcome outcome{true, result, static_cast<TaskPage>(kProbeId), std::nullopt};
            if (script.storesText) {
                outcome.text = script.text;
            }
            return outcome;
        });
    }

    void InitWindow() override { paging.InitWindow(); }
    void Notify(TNotifyUI& msg) override { paging.Notify(msg); }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        paging.HandleMessage(uMsg, wParam, lParam);
        return 0;
    }
    void FillList(int, int, int, const std::vector<UserDraw>&, bool) override {}
    HWND GetTaskMessageWindow() const override { return paging.GetMainWindowHandle(); }
    void SetTaskText(const std::wstring& text) override { paging.SetOperationMsg(text); }

    PagedListPage paging;
};

class PagedListPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadLanguageResources()); }
    void SetUp() override {
        UseProgramSkin();
        script.result = static_cast<int>(TaskResult::ListLoaded);
        script.storesText = false;
        script.runs = 0;
        script.lastValue = -1;
        script.hold = false;
        MainWindowPages pages = RecordingPages(log);
        pages.savedFiles = [this](CMainWnd* main) {
            auto made = std::make_unique<ProbePage>(main);
            probe = made.get();
            return made;
        };
        window = std::make_unique<CMainWnd>(pool.get(), pages);
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 1920, 1000);
        ASSERT_NE(hwnd, nullptr);
        driver.Click(L"DataCenter");
        driver.PumpUntilIdle();
        driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
            const HWND shown = d.Current();
            ++splashes;
            if (onSplash) {
                onSplash(d, shown);
            }
            splashClosed = d.PumpUntil([shown] { return !IsWindow(shown); });
        });
    }
    void TearDown() override {
        script.hold = false;
        if (IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
        driver.PumpUntilIdle();
        window.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        pool.reset();
    }
    void Jump(const std::wstring& text) {
        driver.FindAs<CControlUI>(L"CarFilmFindJumpEdit")->SetText(L"");
        if (!text.empty()) {
            driver.TypeText(L"CarFilmFindJumpEdit", text);
        }
        driver.Click(L"CarFilmFindJumpBtn");
        driver.PumpUntilIdle();
    }
    std::vector<std::wstring> Boxes() const {
        std::vector<std::wstring> texts;
        for (const auto& box : driver.MessageBoxes()) {
            texts.push_back(box.caption + L"|" + box.text);
        }
        return texts;
    }

    CUITestDriver driver;
    PageLog log;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
    std::unique_ptr<CMainWnd> window;
    HWND hwnd = nullptr;
    ProbePage* probe = nullptr;
    int splashes = 0;
    bool splashClosed = false;
    std::function<void(CUITestDriver&, HWND)> onSplash;
};

TEST_F(PagedListPageTest, EachActionQueuesItsTaskBehindOneSplashThatItsResultCloses) {
    const std::wstring tips = GetLanguageText(L"MainWndDesignPromptTips");
    struct Case {
        const wchar_t* button;
        TaskResult result;
        const wchar_t* taskText;  // null: the task stores none
        std::vector<std::wstring> boxes;
    };
    const std::vector<Case> cases = {
        // A find stores its prompt first, and a successful find leaves it.
        {L"CarFilmAddBtn", TaskResult::ListLoaded, nullptr, {tips + L"|查找成功!"}},
        // A failed find replaces it by its error.
        {L"CarFilmAddBtn", TaskResult::ListFailed, L"连接超时", {tips + L"|连接超时"}},
        // The paging tasks store the empty text on success: no box.
        {L"CarFilmFindNextPageBtn", TaskResult::ListNextLoaded, L"", {}},
        {L"CarFilmFindFrontPageBtn", TaskResult::ListFailed, L"已经是第一页", {tips + L"|已经是第一页"}},
        // The message was emptied once shown: a loaded page without a text shows nothing.
        {L"CarFilmFindFrontPageBtn", TaskResult::ListPrevLoaded, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.button, c.button + wcslen(c.button)));
        const size_t boxesBefore = driver.MessageBoxes().size();
        splashes = 0;
        splashClosed = false;
        script.result = static_cast<int>(c.result);
        script.storesText = c.taskText != nullptr;
        script.text = c.taskText != nullptr ? c.taskText : L"";
        const int runsBefore = script.runs;
        driver.Click(c.button);
        driver.PumpUntilIdle();
        EXPECT_EQ(script.runs, runsBefore + 1);
        EXPECT_EQ(splashes, 1);
        EXPECT_TRUE(splashClosed);
        const std::vector<std::wstring> boxes = Boxes();
        EXPECT_EQ(std::vector<std::wstring>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end()),
                  c.boxes);
        EXPECT_EQ(probe->paging.GetOperationMsg(), L"");
    }
}

TEST_F(PagedListPageTest, TheJumpQueuesOnlyALeadingDecimalNumber) {
    struct Case {
        std::wstring text;
        bool queued;
        LPARAM page;
    };
    const std::vector<Case> cases = {
        {L"", false, 0}, {L"abc", false, 0}, {L"99999999999", false, 0},
        {L"7", true, 7}, {L"0", true, 0},    {L"12x", true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "jump '" << std::string(c.text.begin(), c.text.end()) << "'");
        splashes = 0;
        const int runsBefore = script.runs;
        Jump(c.text);
        EXPECT_EQ(script.runs, runsBefore + (c.queued ? 1 : 0));
        EXPECT_EQ(splashes, c.queued ? 1 : 0);
        if (c.queued) {
            EXPECT_EQ(script.lastValue, c.page);
        }
    }
}

TEST_F(PagedListPageTest, AResultOfATaskQueuedWithoutSplashLeavesTheNextSplashOpenUntilItsOwnResult) {
    ASSERT_TRUE(probe->paging.Queue(ProbePage::Task, 0));
    // Its result handled before the next page is asked: the worker idle again (its post made),
    // then the queue pumped.
    ASSERT_TRUE(driver.PumpUntil(
        [this] { return script.runs == 1 && pool->GetBusyCount() == 0 && pool->GetQueueLength() == 0; }));
    driver.PumpUntilIdle();
    // The next splash stays up while its task is held.
    bool upWhileHeld = false;
    onSplash = [&](CUITestDriver& d, HWND shown) {
        d.PumpUntil([] { return false; }, std::chrono::milliseconds(100));
        upWhileHeld = IsWindow(shown) != FALSE;
        script.hold = false;
    };
    script.hold = true;
    driver.Click(L"CarFilmFindNextPageBtn");
    driver.PumpUntilIdle();
    EXPECT_TRUE(upWhileHeld);
    EXPECT_TRUE(splashClosed);
    EXPECT_EQ(script.runs, 2);
}

TEST_F(PagedListPageTest, FillListWritesTheLabelsAndRowsUnlessTheGuardRefusesThePage) {
    struct Case {
        int total, pageCount, curPage;
        bool written;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, true}, {45, 3, 3, true}, {45, 3, 4, false}, {5, 0, 1, false}, {45, 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.pageCount << " " << c.curPage);
        driver.FindAs<CControlUI>(L"CarFilmFindCurPageNum")->SetText(L"before");
        std::map<std::wstring, std::wstring> records{{L"old", L"old"}};
        const std::vector<std::wstring> rows = {L"a", L"b", L"a"};
        const bool written = probe->paging.FillList(
            c.total, c.pageCount, c.curPage, rows, records, [](const std::wstring& r) { return r; },
            [](const std::wstring& r, const std::wstring&) {
                auto* label = new CLabelUI();
                label->SetText(r.c_str());
                return static_cast<CControlUI*>(label);
            });
        EXPECT_EQ(written, c.written);
        const std::wstring shown = driver.Text(L"CarFilmFindCurPageNum").str();
        if (c.written) {
            EXPECT_EQ(shown, std::to_wstring(c.curPage) + L"/" + std::to_wstring(c.pageCount));
            EXPECT_EQ(driver.Text(L"CarFilmFindTotalPageNum").str(), std::to_wstring(c.total));
            EXPECT_EQ(records.size(), 2u);  // the repeated id once
            auto* list = driver.FindAs<CContainerUI>(L"tilelist");
            ASSERT_EQ(list->GetCount(), 3);
            EXPECT_EQ(list->GetItemAt(1)->GetUserData().str(), L"b");
        } else {
            EXPECT_EQ(shown, L"before");
            EXPECT_EQ(records.count(L"old"), 1u);
        }
    }
}

TEST_F(PagedListPageTest, TheFindBoxKeepsItsTextOnLossOfFocusAndItsPlaceholderWhenEmptied) {
    driver.TypeText(L"CarFilmFindEdit", L"思域");
    driver.Click(L"CarFilmFindJumpEdit");  // the focus moves on
    driver.PumpUntilIdle();
    EXPECT_EQ(probe->paging.GetFindText(), L"思域");

    auto* edit = driver.FindAs<CEditUI>(L"CarFilmFindEdit");
    edit->SetText(L"");
    driver.Click(L"CarFilmFindEdit");
    driver.Click(L"CarFilmFindJumpEdit");
    driver.PumpUntilIdle();
    EXPECT_EQ(probe->paging.GetFindText(), L"");
    EXPECT_EQ(std::wstring(edit->GetTipValue()), GetLanguageText(L"MainWndDesignInputFindMessage"));
    EXPECT_EQ(edit->GetTipValueColor(), 0xFFAAAAAAu);
}

}  // namespace
