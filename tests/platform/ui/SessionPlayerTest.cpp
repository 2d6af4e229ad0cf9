/*
 * Runs small windows under scripted sessions and checks that the steps drive them. A script is
 * written to a file and started before its window is created; its steps then play inside
 * ShowModal's message loop, also in the loops nested in a click handler, and a failed step closes
 * the window. The windows note what reached them in plain fields, which the tests read after
 * ShowModal returns, along with the session's success and its count of steps. The session is
 * program-wide state, so the fixture stops it after each test.
 */
#include "platform/ui/SessionPlayer.h"

#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/DialogScript.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/MessageBox.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The three rows fill 0..30, 30..60 and 60..90 of the 120 high window, so below 90 only the
// layout's own colour shows. The pixel checks in the first session test rest on these numbers.
const wchar_t* kAskLayout = LR"(<Window size="240,120"><VerticalLayout bkcolor="#FF2050A0">
    <Edit name="amount" height="30" bkcolor="#FFFFFFFF"/>
    <Button name="ok" height="30" text="OK" bkcolor="#FF30C030"/>
    <Label name="answer" height="30" text=""/>
  </VerticalLayout></Window>)";
const wchar_t* kConfirmLayout = LR"(<Window size="160,60"><VerticalLayout>
    <Button name="yes" height="30" text="Yes"/>
  </VerticalLayout></Window>)";

// "ok" asks with a message box, then opens a confirming dialog; its "yes" closes it with 1.
class AskWindow : public TestWindow {
public:
    // The box and the dialog both run inside the click's notification, so the handler does not
    // return until they are answered. In a script, the answer to the box must therefore come
    // before "click ok", and the steps after that click play in the dialog's loop.
    AskWindow() : TestWindow(kAskLayout, L"AskWnd") {
        onNotify = [this](TNotifyUI& msg) {
            if (msg.sType != L"click" || msg.pSender->GetName() != L"ok")
                return;
            boxAnswer = MessageBoxW(GetHWND(), L"Sure?", L"Ask", MB_YESNO);
            TestWindow confirm(kConfirmLayout, L"ConfirmWnd");
            confirm.onNotify = [&confirm](TNotifyUI& inner) {
                if (inner.sType == L"click" && inner.pSender->GetName() == L"yes")
                    confirm.Close(1);
            };
            confirm.Create(GetHWND(), L"", WS_POPUP, 0);
            confirmResult = confirm.ShowModal();
        };
    }
    // The starting values tell "never asked" from an answer: 0 is no button of a message box, and
    // 99 is not the 1 that "yes" closes with.
    int boxAnswer = 0;
    UINT confirmResult = 99;
};

class SessionPlayerTest : public ::testing::Test {
protected:
    void TearDown() override { ardenix::StopSession(); }
    std::string Write(const std::string& text) {
        const std::string path = (folder.path() / "run.session").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TestFolder folder;
};

TEST_F(SessionPlayerTest, PlaysInTheModalLoopsAndClosesTheWindowsAtAFailedStep) {
    const std::string picture = (folder.path() / "ask.png").string();
    ardenix::ResetDialogScript();
    // The comment line is no step, so "wait AskWnd" is step 1 and "click missing" step 8. The
    // screenshot follows "click yes", when the dialog has gone and the ask window is the current
    // one again, so the picture is 240 x 120 and not the dialog's 160 x 60.
    ASSERT_TRUE(ardenix::StartSession(Write("# a sample\n"
                                            "wait AskWnd 60000\n"
                                            "type amount 12 mm\n"
                                            "box YES\n"
                                            "click ok\n"
                                            "wait ConfirmWnd\n"
                                            "click yes\n"
                                            "screenshot " +
                                            picture +
                                            "\n"
                                            "click missing\n"
                                            "box NO\n")));
    AskWindow window;
    bool destroyed = false;
    window.destroyed = &destroyed;
    window.Create(nullptr, L"", WS_POPUP, 0);
    window.ShowModal();

    EXPECT_TRUE(destroyed);  // the failed step closed it
    EXPECT_FALSE(ardenix::SessionSucceeded());
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 8);  // the step after the failure did not run
    EXPECT_EQ(window.boxAnswer, IDYES);
    EXPECT_EQ(window.confirmResult, 1u);
    ASSERT_EQ(ardenix::MessageBoxRecords().size(), 1u);
    EXPECT_EQ(ardenix::MessageBoxRecords()[0].text, L"Sure?");

    std::ifstream png(picture, std::ios::binary);
    // A PNG file starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // name, so the width lies at byte 16 and the height at 20; 24 bytes hold both.
    std::string header(24, '\0');
    png.read(header.data(), 24);
    ASSERT_TRUE(png) << "no picture";
    EXPECT_EQ(header.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The casts matter where char is signed: the width 240 is stored as 00 00 00 F0, and F0 as a
    // signed char would give -16.
    auto bigEndian = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 240);
    EXPECT_EQ(bigEndian(20), 120);
    // The button's and the layout's fills.
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives four bytes a pixel whatever the file holds, which the "* 4" in
    // pixel relies on.
    unsigned char* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = pixels + (y * width + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // Row 35 lies in the button (30..60) and row 110 below the label, which ends at 90.
    EXPECT_EQ(pixel(10, 35), 0x30C030);
    EXPECT_EQ(pixel(10, 110), 0x2050A0);
    stbi_image_free(pixels);
}

TEST_F(SessionPlayerTest, TypedTextReachesTheEdit) {
    ASSERT_TRUE(ardenix::StartSession(Write("wait AskWnd\ntype amount 12 mm\nclose 7\n")));
    AskWindow window;
    std::wstring typed;
    // Replaces the handler that AskWindow's constructor set, so "ok" would do nothing in this
    // test. Each textchanged overwrites typed, so the full text is left at the end however many
    // notifications the typing sends.
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == L"textchanged")
            typed = msg.pSender->GetText().str();
    };
    window.Create(nullptr, L"", WS_POPUP, 0);
    EXPECT_EQ(window.ShowModal(), 7u);
    EXPECT_TRUE(ardenix::SessionSucceeded());
    EXPECT_EQ(typed, L"12 mm");
}

// Shows its hidden button "later" when another thread tells it to (message 2022).
class RevealingWindow : public TestWindow {
public:
    RevealingWindow()
        : TestWindow(LR"(<Window size="200,80"><VerticalLayout>
            <Button name="later" height="30" text="Later" visible="false"/>
            <Button name="never" height="30" text="Never" visible="false"/>
          </VerticalLayout></Window>)",
                     L"RevealWnd") {
        onNotify = [this](TNotifyUI& msg) {
            if (msg.sType == L"click" && msg.pSender->GetName() == L"later")
                Close(5);
        };
    }

protected:
    // The other thread only posts the message; the control is changed here, on the window's own
    // thread, inside its message loop.
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        if (uMsg == 2022)
            m_pm.FindControl(L"later")->SetVisible(true);
        return TestWindow::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    }
};

TEST_F(SessionPlayerTest, ShownWaitsForAControlThatAnotherThreadReveals) {
    ASSERT_TRUE(ardenix::StartSession(Write("wait RevealWnd\nshown later 60000\nclick later\n")));
    RevealingWindow window;
    window.Create(nullptr, L"", WS_POPUP, 0);
    // The handle is copied into the thread before it starts, so the thread does not touch the
    // window object. It must be joined below, as destroying a joinable std::thread ends the
    // program.
    std::thread revealer([hwnd = window.GetHWND()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessageW(hwnd, 2022, 0, 0);
    });
    EXPECT_EQ(window.ShowModal(), 5u);
    revealer.join();
    EXPECT_TRUE(ardenix::SessionSucceeded());
}

// Its label "answer" shows "reading <wParam>%" when message 2023 comes (from another thread).
class ProgressWindow : public TestWindow {
public:
    ProgressWindow() : TestWindow(kAskLayout, L"ProgressWnd") {}
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        if (uMsg == 2023)
            m_pm.FindControl(L"answer")->SetText((L"reading " + std::to_wstring(wParam) + L"%").c_str());
        return TestWindow::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    }
};

// waitholds meets a text that another thread brings and logs it; a window that closes without
// it fails the step.
TEST_F(SessionPlayerTest, WaitHoldsMeetsAPartOfTheTextAnotherThreadShowsAndLogsIt) {
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows);
        ASSERT_TRUE(ardenix::StartSession(Write("wait ProgressWnd\nwaitholds answer %\nclose 4\n")));
        ProgressWindow window;
        window.Create(nullptr, L"", WS_POPUP, 0);
        // The first round brings the text "reading 40%", of which the script asks only for the
        // "%"; the second closes the window while the step still waits.
        std::thread task([hwnd = window.GetHWND(), shows] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            PostMessageW(hwnd, shows ? 2023 : WM_CLOSE, 40, 0);
        });
        testing::internal::CaptureStderr();
        const UINT result = window.ShowModal();
        const std::string log = testing::internal::GetCapturedStderr();
        task.join();
        EXPECT_EQ(ardenix::SessionSucceeded(), shows);
        if (shows) {
            EXPECT_EQ(result, 4u);
            EXPECT_NE(log.find("answer shows \"reading 40%\""), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find("until its window closed"), std::string::npos) << log;
        }
        // TearDown runs once, after both rounds, so this round's session has to be stopped here
        // before the next StartSession.
        ardenix::StopSession();
    }
}

// "ok" opens a modal splash that another thread closes after a while, then writes "done".
class BusyWindow : public TestWindow {
public:
    BusyWindow() : TestWindow(kAskLayout, L"AskWnd") {
        onNotify = [this](TNotifyUI& msg) {
            if (msg.sType != L"click" || msg.pSender->GetName() != L"ok")
                return;
            TestWindow splash(kConfirmLayout, L"SplashWnd");
            splash.Create(GetHWND(), L"", WS_POPUP, 0);
            std::thread closer([hwnd = splash.GetHWND()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
            });
            splash.ShowModal();
            closer.join();
            // Written only once the splash's loop has ended and its thread is joined, so "done"
            // shows a script that the splash is over.
            m_pm.FindControl(L"answer")->SetText(L"done");
            if (boxAfterSplash)
                MessageBoxW(GetHWND(), L"Nothing to read", L"Busy", MB_OK);
        };
    }
    bool boxAfterSplash = false;
};

// The owner of a modal splash is shown but takes no input: a wait for it lasts until the
// splash has gone, as a person waits before clicking on.
TEST_F(SessionPlayerTest, WaitForAWindowLastsWhileAModalWindowDisablesIt) {
    // "click ok" enters the splash's loop, where the second wait begins while the ask window is
    // disabled. Met too early, it would let "expect answer done" compare with the still empty
    // label and fail the session.
    ASSERT_TRUE(ardenix::StartSession(Write("wait AskWnd 60000\n"
                                            "click ok\n"
                                            "wait AskWnd 60000\n"
                                            "expect answer done\n"
                                            "close 5\n")));
    BusyWindow window;
    window.Create(nullptr, L"", WS_POPUP, 0);
    EXPECT_EQ(window.ShowModal(), 5u);
    EXPECT_TRUE(ardenix::SessionSucceeded());
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 5);
}

// A message box that comes once the splash has gone is waited for beyond the splash's loop.
TEST_F(SessionPlayerTest, BoxTextPlayedInASplashMeetsTheBoxShownAfterIt) {
    // "boxtext" starts while the splash is up and no box exists yet, and has to last until the
    // handler calls MessageBoxW after it.
    ASSERT_TRUE(ardenix::StartSession(Write("wait AskWnd 60000\n"
                                            "click ok\n"
                                            "boxtext Nothing to read\n"
                                            "wait AskWnd 60000\n"
                                            "close 5\n")));
    BusyWindow window;
    window.boxAfterSplash = true;
    window.Create(nullptr, L"", WS_POPUP, 0);
    EXPECT_EQ(window.ShowModal(), 5u);
    EXPECT_TRUE(ardenix::SessionSucceeded());
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 5);
}

// A window whose first message closes it (a download that fails as it starts) was still up for
// the session's wait, though no step can look at it afterwards.
TEST_F(SessionPlayerTest, AWaitForAModalWindowIsMetWhenItsFirstMessageClosesIt) {
    ASSERT_TRUE(ardenix::StartSession(Write("wait ConfirmWnd 60000\nshown yes 60000\nclick yes\n")));
    TestWindow window(kConfirmLayout, L"ConfirmWnd");
    window.Create(nullptr, L"", WS_POPUP, 0);
    // Posted before the loop starts, so the close is waiting when the session gets its first
    // chance to look at the window.
    PostMessageW(window.GetHWND(), WM_CLOSE, 0, 0);
    testing::internal::CaptureStderr();
    window.ShowModal();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[session] 1 wait ConfirmWnd 60000\n"), std::string::npos) << log;
    // Only the wait counts as played; the two steps left over when the window goes do not make the
    // session fail.
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 1) << log;
    EXPECT_TRUE(ardenix::SessionSucceeded()) << log;
}

TEST_F(SessionPlayerTest, ShownFailsWhenTheControlStaysHidden) {
    // Nothing shows the button "never", so the step gives up after its 50 ms and counts as the
    // second; "click later" is not played.
    ASSERT_TRUE(ardenix::StartSession(Write("wait RevealWnd\nshown never 50\nclick later\n")));
    RevealingWindow window;
    window.Create(nullptr, L"", WS_POPUP, 0);
    EXPECT_EQ(window.ShowModal(), 0u);  // the failed step closed it
    EXPECT_FALSE(ardenix::SessionSucceeded());
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 2);
}

TEST(CloseWindowsOnInterrupt, CtrlCClosesTheWindowsOrEndsAProgramWithout) {
    // The threadsafe style starts the test program afresh for each death test, so the interrupt
    // handling and the signal stay in the child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The signal is sent before the modal loop starts and must still close the window. Exit code 3
    // says that the window was destroyed, 4 that ShowModal returned without that.
    EXPECT_EXIT(
        {
            TestWindow window(kConfirmLayout, L"ConfirmWnd");
            bool destroyed = false;
            window.destroyed = &destroyed;
            window.Create(nullptr, L"", WS_POPUP, 0);
            ardenix::CloseWindowsOnInterrupt();
            kill(getpid(), SIGINT);
            window.ShowModal();
            std::exit(destroyed ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
    // Without a window there is nothing to close, so the signal has to end the process itself. If
    // it were merely swallowed, the sleep would run out and the exit with 0 would fail the check.
    EXPECT_EXIT(
        {
            ardenix::CloseWindowsOnInterrupt();
            kill(getpid(), SIGINT);
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(SessionPlayerTest, ExpectComparesWhatTheControlShows) {
    ASSERT_TRUE(ardenix::StartSession(Write("wait AskWnd\ntype amount 12 mm\nexpect amount 12 mm\n"
                                            "expect ok OK\nexpect ok Cancel\nclose 7\n")));
    AskWindow window;
    window.Create(nullptr, L"", WS_POPUP, 0);
    EXPECT_EQ(window.ShowModal(), 0u);  // the failed step closed it; "close 7" never played
    EXPECT_FALSE(ardenix::SessionSucceeded());
    // The button shows "OK", so "expect ok Cancel", the fifth step, is the one that fails, and it
    // is counted too.
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 5);
}

// The rows start at 0, 24, 54 and 84, so the pad covers 84..124. The point in "clickat pad 20 20"
// counts within the pad: (20,20) of the window would hit the combo.
const wchar_t* kOrderLayout = LR"(<Window size="240,160"><VerticalLayout>
    <Combo name="size" height="24"><ListLabelElement text="small"/><ListLabelElement text="large"/></Combo>
    <Button name="send" height="30" text="Send"/>
    <Label name="state" height="30" text="waiting"/>
    <Button name="pad" height="40"/>
  </VerticalLayout></Window>)";

// "send" asks for a file, shows a message box and, on a timer, says "sent"; the window notes
// Ctrl+S and clicks on its pad by point.
class OrderWindow : public TestWindow {
public:
    // One click on "send" passes through a file dialog and a message box, both inside this
    // handler, and then starts a timer that changes the label after the handler has returned. A
    // script must therefore give the file name before the click.
    OrderWindow() : TestWindow(kOrderLayout, L"OrderWnd") {
        onNotify = [this](TNotifyUI& msg) {
            if (msg.sType == L"itemselect" && msg.pSender->GetName() == L"size")
                chosenSize = msg.pSender->GetText().str();
            if (msg.sType != L"click")
                return;
            if (msg.pSender->GetName() == L"pad") {
                padClicks.push_back(padClicks.size());
            } else if (msg.pSender->GetName() == L"send") {
                wchar_t file[260] = L"";
                OPENFILENAMEW dialog{};
                dialog.lpstrFile = file;
                dialog.nMaxFile = 260;
                if (GetOpenFileNameW(&dialog))
                    chosenFile = file;
                MessageBoxW(GetHWND(), L"Sent to the cutter", L"Order", MB_OK);
                SetTimer(GetHWND(), 1, 200, nullptr);
            }
        };
    }
    // Looks at a message before the base class and passes it on either way. Ctrl is read from the
    // key state, not from the message, so the key step must hold it down while S arrives.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER) {
            // A timer repeats until it is killed, so this makes it fire once.
            KillTimer(GetHWND(), 1);
            m_pm.FindControl(L"state")->SetText(L"sent");
        } else if (message == WM_KEYDOWN && wParam == 'S' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
            ++savedByKey;
        }
        return TestWindow::HandleMessage(message, wParam, lParam);
    }
    std::wstring chosenFile;
    std::wstring chosenSize;
    std::vector<std::size_t> padClicks;
    int savedByKey = 0;
};

TEST_F(SessionPlayerTest, TheAcceptanceStepsChooseClickKeyAnswerAndWait) {
    ardenix::ResetDialogScript();
    // "file" precedes "click send", whose handler opens the dialog. The two waits on "state" cover
    // the 200 ms before the timer changes the label. All fourteen steps count, also those that
    // only check, read or pause.
    ASSERT_TRUE(ardenix::StartSession(Write("wait OrderWnd\n"
                                            "title Order form\n"
                                            "notext NoName\n"
                                            "choose size large\n"
                                            "clickat pad 20 20\n"
                                            "key CTRL+S\n"
                                            "file /tmp/order.plt\n"
                                            "click send\n"
                                            "boxtext Sent to the cutter\n"
                                            "waitnottext state waiting\n"
                                            "waittext state sent\n"
                                            "read state\n"
                                            "pause 10\n"
                                            "close 3\n")));
    OrderWindow window;
    window.Create(nullptr, L"Order form", WS_POPUP, 0);
    EXPECT_EQ(window.ShowModal(), 3u);
    EXPECT_TRUE(ardenix::SessionSucceeded());
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 14);
    EXPECT_EQ(window.chosenFile, L"/tmp/order.plt");
    EXPECT_EQ(window.chosenSize, L"large");
    EXPECT_EQ(window.padClicks.size(), 1u);
    EXPECT_EQ(window.savedByKey, 1);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);  // released after the key
}

TEST_F(SessionPlayerTest, TextsLogsTheTitleAndEveryShownTextButNoHiddenOrEmptyOne) {
    ardenix::ResetDialogScript();
    ASSERT_TRUE(ardenix::StartSession(Write("wait OrderWnd\ntexts\nclose 3\n")));
    OrderWindow window;
    window.Create(nullptr, L"Order form", WS_POPUP, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(window.ShowModal(), 3u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ardenix::SessionSucceeded()) << log;
    // The 2 is the number of the "texts" step. The title line carries the class name OrderWnd and,
    // in quotes, the title passed to Create.
    EXPECT_NE(log.find("[session] 2 title OrderWnd \"Order form\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[session] 2 text send \"Send\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[session] 2 text state \"waiting\"\n"), std::string::npos) << log;
    // The pad paints no text, the combo's rows are not shown while it is closed.
    EXPECT_EQ(log.find(" text pad "), std::string::npos) << log;
    EXPECT_EQ(log.find("\"large\""), std::string::npos) << log;
}

TEST_F(SessionPlayerTest, TheAcceptanceStepsFailOnWhatIsNotThere) {
    struct Case {
        const char* step;
        int played;  // up to and with the failing step
    };
    // Each failing step comes second, so "close 3" is not reached. "notext wait" fails on a part
    // of the shown "waiting", "medium" is no row of the combo, "choose state" names a label, and
    // that label does not say "sent" because "send" was not clicked.
    const Case cases[] = {
        {"title Another form", 2},  {"notext wait", 2},       {"choose size medium", 2}, {"choose state sent", 2},
        {"clickat nowhere 1 1", 2}, {"expect state sent", 2}, {"key CTRL+NOSUCHKEY", 2},
    };
    for (const Case& c : cases) {
        ardenix::ResetDialogScript();
        ASSERT_TRUE(ardenix::StartSession(Write(std::string("wait OrderWnd\n") + c.step + "\nclose 3\n")));
        OrderWindow window;
        window.Create(nullptr, L"Order form", WS_POPUP, 0);
        EXPECT_EQ(window.ShowModal(), 0u) << c.step;  // the failed step closed it
        EXPECT_FALSE(ardenix::SessionSucceeded()) << c.step;
        EXPECT_EQ(ardenix::SessionStepsPlayed(), c.played) << c.step;
        ardenix::StopSession();
    }
}

TEST(ParseSession, RefusesLinesThatAreNoSteps) {
    struct Case {
        const char* text;
        bool parses;
    };
    // The refused lines have an unknown word, too few arguments or too many: "clickat pad 1" lacks
    // a coordinate, "close 1 2" has a number too many. Where a step ends in text, the rest of the
    // line belongs to it, so "type name two words" parses while "wait LoginWnd 100 more" does not.
    const Case cases[] = {
        {"wait LoginWnd\n\n  # note\nclose\n", true},
        {"type name two words\n", true},
        {"jump there\n", false},
        {"click\n", false},
        {"wait LoginWnd 100 more\n", false},
        {"close 1 2\n", false},
        {"shown SecondPage 20000\n", true},
        {"shown\n", false},
        {"expect name\n", false},
        {"expect name shown text\n", true},
        {"choose size two words\n", true},
        {"clickat pad 1\n", false},
        {"drag pad 1 2 3 4\n", true},
        {"key CTRL+SHIFT+Z\n", true},
        {"closed\n", true},
        {"pause\n", false},
        {"boxtext Sent to the cutter\n", true},
        {"waitnottext state\n", false},
        {"waitholds state\n", false},
    };
    for (const Case& c : cases) {
        std::vector<ardenix::SessionStep> steps;
        std::string error;
        EXPECT_EQ(ardenix::ParseSession(c.text, steps, error), c.parses) << c.text << error;
    }
    std::vector<ardenix::SessionStep> steps;
    std::string error;
    // The extra blank before the text and the one at the end are dropped, while the one between
    // the words stays, so the line gives two arguments.
    ASSERT_TRUE(ardenix::ParseSession("type name  two words \n", steps, error));
    ASSERT_EQ(steps[0].arguments.size(), 2u);
    EXPECT_EQ(steps[0].arguments[1], L"two words");
}

}  // namespace

// A modal window closed by the step that clicked it is gone before "closed" runs: the wait is
// met, not played against the window under it.
TEST_F(SessionPlayerTest, ClosedAfterTheStepThatClosedTheModalWindowIsMet) {
    ardenix::ResetDialogScript();
    // "click yes" is step 5 and ends the dialog's loop, so step 6 meets the ask window, which is
    // still open. Taken as a wait for that window, "closed 2000" would not be met; it counts for
    // the dialog instead, and "close 5" then ends the ask window.
    ASSERT_TRUE(ardenix::StartSession(Write("wait AskWnd 60000\n"
                                            "box YES\n"
                                            "click ok\n"
                                            "wait ConfirmWnd\n"
                                            "click yes\n"
                                            "closed 2000\n"
                                            "close 5\n")));
    AskWindow window;
    window.Create(nullptr, L"", WS_POPUP, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(window.ShowModal(), 5u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[session] 6 closed (the window closed during the step before)\n"), std::string::npos) << log;
    EXPECT_TRUE(ardenix::SessionSucceeded());
    EXPECT_EQ(ardenix::SessionStepsPlayed(), 7);
    EXPECT_EQ(window.confirmResult, 1u);
}
