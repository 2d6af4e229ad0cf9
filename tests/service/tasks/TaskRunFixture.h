// The frame of the pool-task tests: the test service with the sample user signed in, a
// recording main window open, a pool of two to four threads, and Run, which queues a task
// for a window and gives the messages it brought.
#pragma once

#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginRequests.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/TaskMessage.h"
#include "tests/service/ServiceFixture.h"
#include "tests/service/tasks/RecordingTaskWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class TaskRunFixture : public ServiceFixture {
protected:
    using Message = std::pair<TaskResult, TaskPage>;

    // Signs in, opens the main window and forgets the requests made so far.
    void SetUp() override {
        ServiceFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        hwnd = driver.Open(&mainWindow);
        ASSERT_NE(hwnd, nullptr);
        service.ClearRequests();
    }
    void TearDown() override {
        pool.reset();
        ServiceFixture::TearDown();
    }

    // Queues the task for the window, waits until it has run and its messages (if any) have
    // arrived, and gives the messages it brought.
    template <class Window> std::vector<Message> Run(TaskFunction task, Window* window, LPARAM value = 0) {
        const std::size_t before = mainWindow.handled.size();
        auto ran = std::make_shared<std::atomic<bool>>(false);
        EXPECT_TRUE(pool->PostTask(
            [task, ran](WPARAM first, LPARAM second) {
                const int result = task(first, second);
                *ran = true;
                return result;
            },
            reinterpret_cast<WPARAM>(window), value));
        EXPECT_TRUE(driver.PumpUntil([ran] { return ran->load(); }));
        driver.PumpUntilIdle();
        std::vector<Message> messages;
        for (std::size_t i = before; i < mainWindow.handled.size(); ++i) {
            messages.emplace_back(static_cast<TaskResult>(mainWindow.handled[i].result),
                                  static_cast<TaskPage>(mainWindow.handled[i].page));
        }
        return messages;
    }

    CUITestDriver driver;
    RecordingTaskWindow mainWindow;
    HWND hwnd = nullptr;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
};
