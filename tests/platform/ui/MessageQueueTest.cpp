/*
 * Checks the order in which a thread's queue hands out posted messages, the quit and due timers.
 * Each test works in a thread of its own, so it has its own queue and the quit stays away from the
 * test runner's thread. A failed ASSERT ends just that thread's lambda, and the join still
 * follows.
 */
#include "platform/ui/MessageQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/MessageClock.h"

namespace {
MSG Message(HWND hwnd, UINT message) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    return msg;
}
HWND Fake(UINT_PTR value) {
    return reinterpret_cast<HWND>(value);
}
}  // namespace

TEST(MessageQueueTest, PostedMessagesComeInOrderThroughTheFilterThenTheQuit) {
    std::thread([] {
        auto queue = CMessageQueue::Current();
        EXPECT_EQ(CMessageQueue::Of(std::this_thread::get_id()), queue);
        queue->Post(Message(Fake(1), 0x400));
        queue->Post(Message(Fake(2), 0x401));
        queue->Post(Message(Fake(1), 0x402));
        queue->PostQuit(7);
        MSG msg{};
        // Only window 1's messages in the range 0x401 and up.
        ASSERT_TRUE(queue->Next(&msg, Fake(1), 0x401, 0x4FF, true, false));
        // 0x400 fails the range and 0x401 the window, so 0x402 is taken from behind them, and
        // those two keep their order for the loop below.
        EXPECT_EQ(msg.message, 0x402u);
        struct Expected {
            HWND hwnd;
            UINT message;
        } order[] = {{Fake(1), 0x400}, {Fake(2), 0x401}, {nullptr, WM_QUIT}};
        for (auto& e : order) {
            ASSERT_TRUE(queue->Next(&msg, nullptr, 0, 0, true, false));
            EXPECT_EQ(msg.hwnd, e.hwnd);
            EXPECT_EQ(msg.message, e.message);
        }
        EXPECT_EQ(msg.wParam, 7u);
        EXPECT_FALSE(queue->Next(&msg, nullptr, 0, 0, true, false));
        EXPECT_FALSE(queue->HasWork());
    }).join();
    EXPECT_EQ(CMessageQueue::Of(std::thread::id()), nullptr);
}

TEST(MessageQueueTest, TimersComeWhenDueAndDropWithTheirWindow) {
    CMessageClock::SetManual(true);
    std::thread([] {
        auto queue = CMessageQueue::Current();
        queue->SetTimer(Fake(1), 5, 100, nullptr);
        queue->SetTimer(Fake(2), 6, 40, nullptr);
        EXPECT_EQ(queue->NextTimerDue(), CMessageClock::Now() + 40);
        MSG msg{};
        EXPECT_FALSE(queue->Next(&msg, nullptr, 0, 0, true, false));
        // With 100 passed both timers are due, so after one WM_TIMER the other still waits when
        // the message is posted below.
        CMessageClock::Advance(100);
        ASSERT_TRUE(queue->Next(&msg, nullptr, 0, 0, true, false));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
        queue->Post(Message(Fake(1), 0x400));
        ASSERT_TRUE(queue->Next(&msg, nullptr, 0, 0, false, false));  // posted before a timer; left in place
        EXPECT_EQ(msg.message, 0x400u);
        // The peek above left 0x400 queued, so it must be dropped along with the timers for the
        // last Next to find nothing.
        queue->DropMessagesOf(Fake(1));
        queue->KillTimers(Fake(1));
        EXPECT_FALSE(queue->KillTimer(Fake(1), 5));
        EXPECT_TRUE(queue->KillTimer(Fake(2), 6));
        EXPECT_FALSE(queue->Next(&msg, nullptr, 0, 0, true, false));
    }).join();
    CMessageClock::SetManual(false);
}
