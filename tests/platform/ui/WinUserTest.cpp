/*
 * Exercises the message layer: posting and sending between threads, modal loops, quitting, timers,
 * key state and sends with a time-out. The test thread owns the windows and handles messages just
 * while it pumps, through the driver or inside ShowModal. Worker threads play the other side, and
 * the order of pumping and joining decides what a test proves. Handlers leave their traces in the
 * window object, where the checks find them.
 */
#include "platform/ui/WinUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ui/MessageClock.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/LastError.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
const wchar_t* kMain = LR"(<Window><VerticalLayout><Button name="open" height="30"/></VerticalLayout></Window>)";
const wchar_t* kDialog = LR"(<Window><VerticalLayout>
    <Button name="ok" height="30"/><Button name="cancel" height="30"/></VerticalLayout></Window>)";
}  // namespace

TEST(WinUserTest, MessagePostedFromAPoolThreadReachesTheWindowHandler) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kMain);
    HWND hwnd = driver.Open(window.get());
    ASSERT_NE(hwnd, nullptr);
    std::thread worker([hwnd] { EXPECT_TRUE(PostMessageW(hwnd, 2022, 338, 337)); });
    // Joining before pumping means the message is already queued when the loop starts, though
    // nothing has handled it yet.
    worker.join();
    ASSERT_TRUE(driver.PumpUntil([&] { return !window->privateMessages.empty(); }));
    EXPECT_EQ(window->privateMessages[0], (std::pair<WPARAM, LPARAM>{338, 337}));
}

TEST(WinUserTest, PostingToADestroyedWindowFailsQuietly) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kMain);
    HWND hwnd = driver.Open(window.get());
    // The window object lives on while its handle is dead, so its message list can still be
    // inspected below.
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    std::thread worker([hwnd] { EXPECT_FALSE(PostMessageW(hwnd, 2022, 1, 2)); });
    worker.join();
    // Sending to a dead handle returns 0 at once and does not wait for a handler.
    EXPECT_EQ(SendMessageW(hwnd, 2022, 1, 2), 0);
    EXPECT_TRUE(driver.PumpUntilIdle());
    EXPECT_TRUE(window->privateMessages.empty());
}

TEST(WinUserTest, CrossThreadSendIsAnsweredInsideAModalLoop) {
    CUITestDriver driver;
    auto main = std::make_unique<TestWindow>(kMain);
    HWND mainWnd = driver.Open(main.get());
    ASSERT_NE(mainWnd, nullptr);

    // Zero means no answer yet. The window answers the private message with 1, so a nonzero value
    // shows that it was handled.
    std::atomic<LRESULT> answer{0};
    std::thread sender;
    auto* dialog = new TestWindow(kDialog, L"AskDialog");
    bool dialogGone = false;
    dialog->destroyed = &dialogGone;
    dialog->onNotify = [dialog](TNotifyUI& msg) {
        if (msg.sType == L"click" && msg.pSender->GetName() == L"ok")
            dialog->Close(1);
    };
    // The step runs on the thread that owns both windows, while the dialog is modal.
    driver.OnModal(L"AskDialog", [&](CUITestDriver& d, CWindowWnd*) {
        // While the dialog runs its own loop, a worker sends to the main window and waits.
        sender = std::thread([&] { answer = SendMessageW(mainWnd, 2022, 5, 6); });
        // The worker's send completes when this thread pumps, even though the message is for the
        // main window and not for the dialog. Without the pumping the worker would stay blocked
        // and the later join would hang.
        EXPECT_TRUE(d.PumpUntil([&] { return answer.load() != 0; }));
        d.Click(L"ok");
    });
    dialog->Create(mainWnd, L"", WS_POPUP, 0, 0, 0, 200, 100);
    UINT result = dialog->ShowModal();
    // The step saw the answer before it clicked ok, so the worker is past its send and the join is
    // short.
    sender.join();
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(answer.load(), 1);
    EXPECT_TRUE(dialogGone);
    ASSERT_EQ(main->privateMessages.size(), 1u);
    // The owner was disabled for the modal run and has to accept input again afterwards.
    EXPECT_TRUE(IsWindowEnabled(mainWnd));
    // The native window is gone by now, but the C++ object remains the test's to free; its
    // destroyed pointer refers to a local that is still in scope.
    delete dialog;
}

TEST(WinUserTest, ModalWindowReturnsTheCodeOfTheButtonThatClosedIt) {
    struct Case {
        const wchar_t* button;
        UINT code;
    } cases[] = {{L"ok", 1}, {L"cancel", 0}};
    for (auto& c : cases) {
        CUITestDriver driver;
        auto main = std::make_unique<TestWindow>(kMain);
        HWND mainWnd = driver.Open(main.get());
        TestWindow dialog(kDialog, L"ChoiceDialog");
        dialog.onNotify = [&dialog](TNotifyUI& msg) {
            if (msg.sType != L"click")
                return;
            // A click on ok closes with 1 and a click on another button with 0, and ShowModal
            // returns that code.
            dialog.Close(msg.pSender->GetName() == L"ok" ? 1 : 0);
        };
        driver.OnModal(L"ChoiceDialog", [&](CUITestDriver& d, CWindowWnd*) {
            EXPECT_FALSE(IsWindowEnabled(mainWnd));  // the owner is disabled while the dialog runs
            d.Click(c.button);
        });
        dialog.Create(mainWnd, L"", WS_POPUP, 0, 0, 0, 200, 100);
        EXPECT_EQ(dialog.ShowModal(), c.code) << c.button;
        // With the dialog closed, the driver must be back at the main window.
        EXPECT_EQ(driver.Current(), mainWnd);
        // Cancel gives 0, the same code as a dialog the driver had to close itself, so the empty
        // list is what shows that the click did it.
        EXPECT_TRUE(driver.UnansweredModals().empty());
    }
}

TEST(WinUserTest, UnansweredModalIsClosedWithZero) {
    CUITestDriver driver;
    TestWindow dialog(kDialog, L"Surprise");
    dialog.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 200, 100);
    // No step was registered for this class, so the driver ends the modal loop itself instead of
    // letting the test hang, and notes the class name.
    EXPECT_EQ(dialog.ShowModal(), 0u);
    ASSERT_EQ(driver.UnansweredModals().size(), 1u);
    EXPECT_EQ(driver.UnansweredModals()[0], L"Surprise");
}

TEST(WinUserTest, QuitEndsTheLoopAndAModalLoopPassesItOn) {
    CUITestDriver driver;
    auto main = std::make_unique<TestWindow>(kMain);
    HWND mainWnd = driver.Open(main.get());
    TestWindow dialog(kDialog, L"QuitDialog");
    driver.OnModal(L"QuitDialog", [](CUITestDriver&, CWindowWnd*) { PostQuitMessage(3); });
    dialog.Create(mainWnd, L"", WS_POPUP, 0, 0, 0, 200, 100);
    // The modal loop takes the quit message out of the queue first and has to post it again, or
    // the outer loop would never learn of it.
    dialog.ShowModal();
    MSG msg;
    // GetMessageW returns 0 for the quit message, whose wParam carries the exit code 3.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(WinUserTest, TimersFollowTheManualClock) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kMain);
    HWND hwnd = driver.Open(window.get());
    // Static because the timer callbacks are lambdas without captures, as a plain function pointer
    // requires; cleared so that a repeated run starts empty.
    static std::vector<UINT_PTR> fired;
    fired.clear();
    SetTimer(hwnd, 1, 50, [](HWND, UINT, UINT_PTR id, DWORD) { fired.push_back(id); });
    SetTimer(hwnd, 2, 120, [](HWND, UINT, UINT_PTR id, DWORD) { fired.push_back(id); });
    // One millisecond short of the first period of 50.
    driver.AdvanceClock(49);
    EXPECT_TRUE(fired.empty());
    driver.AdvanceClock(201);  // to 250: timer 1 at 50..250, timer 2 at 120, 240
    // The calls follow their due times: 50, 100, 120, 150, 200, 240, 250. One large step of the
    // clock must still give a call for each period that passed.
    std::vector<UINT_PTR> expected{1, 1, 2, 1, 1, 2, 1};
    EXPECT_EQ(fired, expected);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    // The timer is already gone, so killing it again reports failure.
    EXPECT_FALSE(KillTimer(hwnd, 1));
}

TEST(WinUserTest, KeyStateFollowsDispatchedKeysTheDriverAndTests) {
    // The key table outlives a test, so keys left down earlier are released before the first
    // check.
    ReleaseAllKeys();
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);

    // Dispatched key messages keep the table.
    MSG down;
    down.message = WM_KEYDOWN;
    down.wParam = VK_SHIFT;
    DispatchMessageW(&down);
    // The top bit of the 16-bit result marks a key that is down, which makes the value negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    MSG up = down;
    up.message = WM_KEYUP;
    DispatchMessageW(&up);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);

    // Alt arrives as a system key; the left and right keys answer for the generic one.
    MSG alt;
    alt.message = WM_SYSKEYDOWN;
    alt.wParam = VK_LMENU;
    DispatchMessageW(&alt);
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    // Left Alt sets the generic key but must not make the right one look pressed.
    EXPECT_EQ(GetKeyState(VK_RMENU), 0);

    CUITestDriver driver;
    driver.HoldKey(VK_CONTROL, true);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    driver.HoldKey(VK_CONTROL, false);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

    SetKeyDown(VK_RCONTROL, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // Key codes run from 0 to 255; one below and one above that range read as not pressed.
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(300), 0);
    ReleaseAllKeys();
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    // Alt was pressed above without a matching release, so this shows that the release covers keys
    // set by dispatched messages.
    EXPECT_EQ(GetKeyState(VK_MENU), 0);
}

TEST(WinUserTest, TimedSendIsServedGivesUpOnItsTimeOutAndAtOnceForADestroyedWindow) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(kMain);
    HWND hwnd = driver.Open(window.get());
    ASSERT_NE(hwnd, nullptr);

    // Served by the window's loop: the handler's answer comes back.
    std::atomic<int> phase{0};
    DWORD_PTR answer = 0;
    BOOL served = FALSE;
    std::thread sender([&] {
        served = static_cast<BOOL>(SendMessageTimeoutW(hwnd, 2022, 7, 8, SMTO_NORMAL, 60000, &answer));
        phase = 1;
    });
    ASSERT_TRUE(driver.PumpUntil([&] { return phase.load() == 1; }));
    sender.join();
    EXPECT_TRUE(served);
    EXPECT_EQ(answer, 1u);
    ASSERT_EQ(window->privateMessages.size(), 1u);

    // Nobody pumps: the time-out ends the wait and the message is never handled later.
    DWORD error = 0;
    std::thread late([&] {
        served = static_cast<BOOL>(SendMessageTimeoutW(hwnd, 2022, 9, 9, SMTO_NORMAL, 50, nullptr));
        // The last error is kept per thread, so it has to be fetched on the thread that made the
        // call.
        error = GetLastError();
    });
    // Joins without pumping, so the message stays unhandled until the 50 milliseconds have passed.
    late.join();
    EXPECT_FALSE(served);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_TIMEOUT));
    // Pumping now would deliver the abandoned message if it were still queued; the count must stay
    // at the one from the first send.
    EXPECT_TRUE(driver.PumpUntilIdle());
    EXPECT_EQ(window->privateMessages.size(), 1u);

    // A sender waiting (with a long time-out) when the window is destroyed returns at once,
    // though the window's thread never pumps again.
    std::thread waiting([&] {
        served = static_cast<BOOL>(SendMessageTimeoutW(hwnd, 2022, 10, 10, SMTO_NORMAL, 60000, nullptr));
        error = GetLastError();
    });
    // Waits without pumping until the message is in this thread's queue. Destroying the window
    // earlier would test a send to a dead handle, which is the next case.
    while (!CMessageQueue::Current()->HasSentMessages())
        std::this_thread::yield();  // the message has arrived
    ASSERT_TRUE(DestroyWindow(hwnd));
    waiting.join();
    EXPECT_FALSE(served);
    // The error tells the two endings apart: the destroyed window ended this wait, not the
    // 60-second limit.
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(window->privateMessages.size(), 1u);

    // With the window already dead, the same long time-out must not be waited for at all.
    std::thread afterwards([&] {
        served = static_cast<BOOL>(SendMessageTimeoutW(hwnd, 2022, 11, 11, SMTO_NORMAL, 60000, nullptr));
        error = GetLastError();
    });
    afterwards.join();
    EXPECT_FALSE(served);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}
