// A window's task on the pool, end to end: queued by the window, run on a worker, a control
// change handed to the window's thread, the result posted as message 2022, and the wait
// splash closed by the window's handler.
#include "service/tasks/TaskFrame.h"

#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "service/tasks/WaitingSplash.h"
#include "service/tasks/WindowStep.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/service/tasks/RecordingTaskWindow.h"
#include "tests/support/ProgramSkin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace {

enum Value : LPARAM { kSucceed = 0, kFail = 1, kSucceedWithoutStep = 2 };

// A task of the kind the windows queue: it shows a status on the window's thread and reports
// done, or fails with a text.
int TaskShowStatus(WPARAM window, LPARAM value) {
    return RunWindowTask<RecordingTaskWindow>(window, value, [](RecordingTaskWindow& target, LPARAM what) {
        TaskOutcome outcome;
        outcome.page = TaskPage::DesignPlatformOpen;
        if (what == kFail) {
            outcome.result = TaskResult::JobFailed;
            outcome.text = L"the drawing is gone";
            return outcome;
        }
        if (what == kSucceed) {
            RunOnWindowThread(target.GetTaskMessageWindow(), [&target] { target.ShowStatus(L"done"); });
        }
        outcome.done = true;
        outcome.result = TaskResult::JobDone;
        return outcome;
    });
}

// A task whose body runs out of memory after its first step; value 1 names its own failure.
int TaskOutOfMemory(WPARAM window, LPARAM value) {
    const auto body = [](RecordingTaskWindow& target, LPARAM) -> TaskOutcome {
        RunOnWindowThread(target.GetTaskMessageWindow(), [&target] { target.ShowStatus(L"half"); });
        throw std::bad_alloc();
    };
    if (value == 1) {
        return RunWindowTask<RecordingTaskWindow>(
            window, value, body, TaskOutcome{true, TaskResult::ListFailed, TaskPage::Favourites, L"no memory"});
    }
    return RunWindowTask<RecordingTaskWindow>(window, value, body);
}

class TaskFrameTest : public testing::Test {
protected:
    void SetUp() override {
        UseProgramSkin();
        hwnd = driver.Open(&window);
        ASSERT_NE(hwnd, nullptr);
        // The splash frees itself when it closes, maybe while the driver pumped: its handle
        // is the driven window's.
        driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
            ++splashesShown;
            const HWND shown = d.Current();
            closedByHandler = d.PumpUntil([shown] { return !IsWindow(shown); });
        });
    }

    // Queues the task and waits, without serving the window's messages, until it has run.
    void RunTaskAndWait(LPARAM value) {
        std::atomic<bool> ran{false};
        ASSERT_TRUE(pool.PostTask(
            [&ran](WPARAM first, LPARAM second) {
                const int result = TaskShowStatus(first, second);
                ran = true;
                return result;
            },
            reinterpret_cast<WPARAM>(&window), value));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ran && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ran);
    }

    CUITestDriver driver;
    RecordingTaskWindow window;
    HWND hwnd = nullptr;
    CThreadPool pool{2, 4};
    int splashesShown = 0;
    bool closedByHandler = false;
};

TEST_F(TaskFrameTest, ATaskReportsToTheWindowAndChangesControlsOnItsThread) {
    ASSERT_TRUE(QueueWindowTask(pool, TaskShowStatus, &window, kSucceed));
    ShowWaitingSplash(hwnd, &window.splashSlot, L"加载中，请稍后...");
    EXPECT_EQ(splashesShown, 1);
    EXPECT_TRUE(closedByHandler);
    EXPECT_TRUE(driver.UnansweredModals().empty());
    EXPECT_EQ(window.splashSlot.GetSplash(), nullptr);

    ASSERT_EQ(window.handled.size(), 1u);
    EXPECT_EQ(window.handled[0].result, static_cast<WPARAM>(TaskResult::JobDone));
    EXPECT_EQ(window.handled[0].page, static_cast<LPARAM>(TaskPage::DesignPlatformOpen));
    EXPECT_EQ(window.handled[0].thread, std::this_thread::get_id());
    EXPECT_EQ(window.statusThread, std::this_thread::get_id());
    EXPECT_EQ(driver.Text(L"Status").str(), L"done");
}

TEST_F(TaskFrameTest, AFailureTextIsInTheSlotWhenTheMessageArrives) {
    ASSERT_TRUE(QueueWindowTask(pool, TaskShowStatus, &window, kFail));
    ShowWaitingSplash(hwnd, &window.splashSlot, L"wait");
    EXPECT_TRUE(closedByHandler);
    ASSERT_EQ(window.handled.size(), 1u);
    EXPECT_EQ(window.handled[0].result, static_cast<WPARAM>(TaskResult::JobFailed));
    EXPECT_EQ(window.handled[0].slotText, L"the drawing is gone");
    EXPECT_EQ(driver.Text(L"Status").str(), L"idle");
}

TEST_F(TaskFrameTest, ABodyOutOfMemoryEndsAsTheTasksFailure) {
    struct Case {
        LPARAM value;
        TaskResult result;
        TaskPage page;
        const wchar_t* text;
    };
    const Case cases[] = {{0, TaskResult::JobFailed, TaskPage::Dialog, L""},
                          {1, TaskResult::ListFailed, TaskPage::Favourites, L"no memory"}};
    for (const Case& c : cases) {
        window.handled.clear();
        closedByHandler = false;
        std::atomic<int> result{-1};
        ASSERT_TRUE(pool.PostTask(TaskOutOfMemory, reinterpret_cast<WPARAM>(&window), c.value,
                                  [&result](int value) { result = value; }));
        ShowWaitingSplash(hwnd, &window.splashSlot, L"wait");
        EXPECT_TRUE(closedByHandler) << c.value;
        ASSERT_TRUE(driver.PumpUntil([&result] { return result != -1; }));
        EXPECT_EQ(result, 0) << c.value;  // failed, whatever the named outcome said
        ASSERT_EQ(window.handled.size(), 1u) << c.value;
        EXPECT_EQ(window.handled[0].result, static_cast<WPARAM>(c.result)) << c.value;
        EXPECT_EQ(window.handled[0].page, static_cast<LPARAM>(c.page)) << c.value;
        EXPECT_EQ(window.handled[0].slotText, c.text) << c.value;
        EXPECT_EQ(driver.Text(L"Status").str(), L"half");
    }
}

TEST_F(TaskFrameTest, TheSplashClosesWhenTheTaskHasPostedFirst) {
    // Posted, not yet handled: the splash's own loop handles the message and closes it.
    RunTaskAndWait(kSucceedWithoutStep);
    ShowWaitingSplash(hwnd, &window.splashSlot, L"wait");
    EXPECT_EQ(splashesShown, 1);
    EXPECT_TRUE(closedByHandler);
    EXPECT_EQ(window.handled.size(), 1u);

    // Handled before the splash exists: the close is kept and the splash is not shown.
    RunTaskAndWait(kSucceedWithoutStep);
    ASSERT_TRUE(driver.PumpUntil([this] { return window.handled.size() == 2; }));
    ShowWaitingSplash(hwnd, &window.splashSlot, L"wait");
    EXPECT_EQ(splashesShown, 1);

    // The kept close was used once: the next exchange shows its splash again.
    closedByHandler = false;
    ASSERT_TRUE(QueueWindowTask(pool, TaskShowStatus, &window, kSucceed));
    ShowWaitingSplash(hwnd, &window.splashSlot, L"wait");
    EXPECT_EQ(splashesShown, 2);
    EXPECT_TRUE(closedByHandler);
    EXPECT_EQ(window.handled.size(), 3u);
}

TEST_F(TaskFrameTest, ASplashTheUserClosedTakesItsLateClose) {
    driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
        ++splashesShown;
        PostMessageW(d.Current(), WM_CLOSE, 0, 0);  // the user closes it before the task ends
    });
    ShowWaitingSplash(hwnd, &window.splashSlot, L"wait");
    window.splashSlot.Close();  // the task's message comes later
    ShowWaitingSplash(hwnd, &window.splashSlot, L"wait");
    EXPECT_EQ(splashesShown, 2);  // the late close was not kept for the next splash
}

TEST_F(TaskFrameTest, TheSplashIsTheWaitWindowOverItsParent) {
    driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
        const HWND shown = d.Current();
        EXPECT_EQ(window.splashSlot.GetSplash(), shown);
        wchar_t name[16] = {};
        GetWindowTextW(shown, name, 16);
        EXPECT_STREQ(name, L"msgwnd");
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(shown, GWL_STYLE)), 0x10CF0000u);
        EXPECT_EQ(GetParent(shown), hwnd);
        RECT splashRect{};
        RECT parentRect{};
        GetWindowRect(shown, &splashRect);
        GetWindowRect(hwnd, &parentRect);
        // Created at 900 by 600, the splash takes its layout's size.
        EXPECT_EQ(splashRect.right - splashRect.left, 200);
        EXPECT_EQ(splashRect.bottom - splashRect.top, 200);
        EXPECT_EQ(splashRect.left + splashRect.right, parentRect.left + parentRect.right);
        EXPECT_EQ(splashRect.top + splashRect.bottom, parentRect.top + parentRect.bottom);
        EXPECT_EQ(d.Text(L"SplashLabel").str(), L"正在上传");
        window.splashSlot.Close();
        closedByHandler = d.PumpUntil([shown] { return !IsWindow(shown); });
    });
    ShowWaitingSplash(hwnd, &window.splashSlot, L"正在上传");
    EXPECT_TRUE(closedByHandler);
    ShowWaitingSplash(hwnd, nullptr, L"no slot, nothing shown");
    EXPECT_TRUE(driver.UnansweredModals().empty());
}

TEST_F(TaskFrameTest, ANullWindowEndsTheTaskWithoutRunningOrPosting) {
    bool bodyRan = false;
    const int result = RunWindowTask<RecordingTaskWindow>(0, 0, [&bodyRan](RecordingTaskWindow&, LPARAM) {
        bodyRan = true;
        return TaskOutcome{true, TaskResult::JobDone, TaskPage::Dialog, std::nullopt};
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(bodyRan);
    std::atomic<int> pooled{-1};
    pool.PostTask([&pooled](WPARAM first, LPARAM second) { return pooled = TaskShowStatus(first, second); }, 0, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pooled == -1 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(pooled, 0);
    EXPECT_TRUE(driver.PumpUntilIdle());
    EXPECT_TRUE(window.handled.empty());
}

TEST_F(TaskFrameTest, AStepRunsOnlyOnAWindowThatServesSteps) {
    bool ran = false;
    EXPECT_TRUE(RunOnWindowThread(hwnd, [&ran] { ran = true; }));  // on its own thread: at once
    EXPECT_TRUE(ran);

    TestWindow plain(LR"(<Window><VerticalLayout/></Window>)");
    const HWND plainWindow = driver.Open(&plain);
    ran = false;
    EXPECT_FALSE(RunOnWindowThread(plainWindow, [&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    DestroyWindow(plainWindow);
    EXPECT_FALSE(RunOnWindowThread(plainWindow, [&ran] { ran = true; }));
    EXPECT_FALSE(ran);

    // Another message with the same number is not taken for a step.
    LRESULT result = 0;
    EXPECT_FALSE(ServeWindowStep(kWindowStepMessage, 0, reinterpret_cast<LPARAM>(&ran), result));
    EXPECT_FALSE(ServeWindowStep(kTaskMessage, 0, 0, result));
}

}  // namespace
