#include "foundation/threads/CreateThread.h"
#include "foundation/threads/ThreadLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Counts its steps; a step waits in 1 ms slices while the state stays running, as
// the program's timed threads do.
class CountingThread : public CreateThread {
public:
    ~CountingThread() override { Stop(); }
    std::atomic<int> steps{0};
    std::atomic<bool> stepStarted{false};
    int sliceCount = 1;

    using CreateThread::AddMessage;
    using CreateThread::SetMessageCallback;

protected:
    void Run() override {
        stepStarted = true;
        for (int i = 0; i < sliceCount && GetState() == kRunning; ++i) {
            std::this_thread::sleep_for(1ms);
        }
        ++steps;
    }
};

bool WaitForThread(const std::function<bool()>& condition) {
    for (int i = 0; i < 30000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

int CountOf(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

TEST(CreateThreadTest, StopWithoutStartDoesNothing) {
    CountingThread thread;
    thread.Stop();
    thread.Pause();
    EXPECT_EQ(thread.GetState(), CreateThread::kStopped);
    EXPECT_EQ(thread.steps.load(), 0);
}

TEST(CreateThreadTest, LifecycleWritesEnterAndExitLinesPerThreadIntoTheThreadLog) {
    std::ostringstream log;
    SetThreadLog(&log);
    testing::internal::CaptureStdout();
    CountingThread thread;
    thread.Start();
    EXPECT_EQ(thread.GetState(), CreateThread::kRunning);
    ASSERT_TRUE(WaitForThread([&] { return thread.steps.load() > 2; }));

    thread.Start();  // a second start changes nothing
    EXPECT_EQ(thread.GetState(), CreateThread::kRunning);

    thread.Pause();
    EXPECT_EQ(thread.GetState(), CreateThread::kPaused);
    thread.Stop();  // a paused thread ends and joins
    EXPECT_EQ(thread.GetState(), CreateThread::kStopped);

    // Start after Stop makes a new thread.
    thread.Start();
    EXPECT_EQ(thread.GetState(), CreateThread::kRunning);
    thread.Stop();
    EXPECT_EQ(thread.GetState(), CreateThread::kStopped);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // nothing on the standard output
    SetThreadLog(nullptr);
    const std::string output = log.str();
    EXPECT_EQ(CountOf(output, "enter thread:"), 2) << output;
    EXPECT_EQ(CountOf(output, "exit thread:"), 2) << output;
    EXPECT_LT(output.find("enter thread:"), output.find("exit thread:"));
}

TEST(CreateThreadTest, PausedThreadRunsNoFurtherSteps) {
    CountingThread thread;
    thread.Start();
    ASSERT_TRUE(WaitForThread([&] { return thread.steps.load() > 0; }));
    thread.Pause();
    const int atPause = thread.steps.load();
    // Only the step running at the pause may still finish.
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(thread.steps.load(), atPause + 1);
    thread.Stop();
}

// Pause then Stop ends a long step at its next state test instead of waiting it out.
TEST(CreateThreadTest, PauseThenStopEndsALongStepEarly) {
    CountingThread thread;
    thread.sliceCount = 600000;  // ten minutes if never interrupted
    thread.Start();
    ASSERT_TRUE(WaitForThread([&] { return thread.stepStarted.load(); }));
    thread.Pause();
    thread.Stop();
    EXPECT_EQ(thread.GetState(), CreateThread::kStopped);
    EXPECT_GE(thread.steps.load(), 1);
}

TEST(CreateThreadTest, DispatchMessagesDeliversInOrder) {
    CountingThread thread;
    thread.DispatchMessages();  // empty queue, no callback: nothing happens

    thread.AddMessage(L"dropped");
    thread.DispatchMessages();  // no callback: the message is taken and dropped

    std::vector<std::wstring> received;
    thread.SetMessageCallback([&](const std::wstring& message) {
        received.push_back(message);
        if (message == L"first") {
            thread.AddMessage(L"added by callback");  // the lock is free during the call
        }
    });
    thread.AddMessage(L"first");
    thread.AddMessage(L"second");
    thread.DispatchMessages();
    EXPECT_EQ(received, (std::vector<std::wstring>{L"first", L"second", L"added by callback"}));
    thread.DispatchMessages();
    EXPECT_EQ(received.size(), 3u);
}

}  // namespace
