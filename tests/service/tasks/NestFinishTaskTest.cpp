// Ending a stopped nesting run on the pool: the message only after the engine closed, one
// task per stop, and a dialog that closes while the task waits.
#include "service/tasks/NestFinishTask.h"

#include "platform/ui/UITestDriver.h"
#include "service/tasks/TaskMessage.h"
#include "tests/service/tasks/StepServingWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kEngineCloses{300};

// An engine that reports the run closed 300 ms after it was told to stop.
class RecordingNestingDialog : public StepServingWindow, public NestingDialog {
public:
    HWND GetNestingWindow() const override { return GetHWND(); }
    void RestoreControls() override {
        Touch();
        restored = true;
    }
    void StopEngine() override {
        stopAt = Clock::now().time_since_epoch().count();
        ++stops;
    }
    bool IsEngineClosed() override {
        const long long at = stopAt;
        return at != 0 && Clock::now().time_since_epoch().count() - at >=
                              std::chrono::duration_cast<Clock::duration>(kEngineCloses).count();
    }
    void ShowNestingResult() override {
        Touch();
        finished = true;
    }

    std::atomic<long long> stopAt{0};
    std::atomic<int> stops{0};
    // UI thread only:
    bool restored = false;
    bool finished = false;
    std::vector<std::pair<WPARAM, Clock::time_point>> handled;

protected:
    LPCTSTR GetWindowClassName() const override { return L"RecordingNestingDialog"; }
    void OnTaskMessage(WPARAM result, LPARAM page) override {
        if (page == static_cast<LPARAM>(TaskPage::Nesting)) {
            handled.emplace_back(result, Clock::now());
        }
    }
};

TEST(NestFinishTaskTest, PostsOnceAfterTheEngineClosedAndQueuesOncePerStop) {
    CUITestDriver driver;
    RecordingNestingDialog dialog;
    ASSERT_NE(driver.Open(&dialog), nullptr);
    CThreadPool pool(2, 4);
    const std::shared_ptr<NestFinishGuard> guard = NestFinishGuard::Create(dialog);

    ASSERT_TRUE(guard->QueueFinish(pool));
    EXPECT_FALSE(guard->QueueFinish(pool));  // the next tick of the same stop
    ASSERT_TRUE(driver.PumpUntil([&] { return !dialog.handled.empty(); }));
    EXPECT_TRUE(driver.PumpUntil([&] { return !guard->IsFinishing(); }));
    driver.PumpUntilIdle();

    ASSERT_EQ(dialog.handled.size(), 1u);
    EXPECT_EQ(dialog.handled[0].first, static_cast<WPARAM>(TaskResult::JobFailed));
    const Clock::time_point stopped{Clock::duration(dialog.stopAt.load())};
    EXPECT_GE(dialog.handled[0].second - stopped, kEngineCloses);
    EXPECT_EQ(dialog.stops, 1);
    EXPECT_TRUE(dialog.restored);
    EXPECT_TRUE(dialog.finished);
    EXPECT_FALSE(dialog.offThread);
    EXPECT_EQ(TaskNestFinish(0, 0), 0);  // no guard: nothing
}

TEST(NestFinishTaskTest, ADialogClosedWhileTheTaskWaitsIsNotReachedAgain) {
    CUITestDriver driver;
    auto dialog = std::make_unique<RecordingNestingDialog>();
    ASSERT_NE(driver.Open(dialog.get()), nullptr);
    CThreadPool pool(2, 4);
    const std::shared_ptr<NestFinishGuard> guard = NestFinishGuard::Create(*dialog);

    ASSERT_TRUE(guard->QueueFinish(pool));
    ASSERT_TRUE(driver.PumpUntil([&] { return dialog->stops.load() == 1; }));
    // The dialog closes on its thread: detach first, then the window and the object go.
    guard->DetachDialog();
    DestroyWindow(dialog->GetHWND());
    driver.PumpUntilIdle();
    dialog.reset();
    EXPECT_TRUE(driver.PumpUntil([&] { return !guard->IsFinishing(); }));
    EXPECT_FALSE(guard->QueueFinish(pool));  // nothing to finish any more
}

}  // namespace
