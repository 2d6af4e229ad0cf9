// Real windows under a virtual X server: what the server shows is the off-screen render, and
// xdotool's clicks, typing and the close request reach the toolkit as window messages.
#include "platform/desktop/DesktopWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/ui/MessageClock.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WindowHost.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/UILanguage.h"
#include "tests/platform/desktop/XvfbServer.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/TestFolder.h"

namespace {

const wchar_t* kLayout = LR"(<Window size="240,160">
  <Font id="0" name="Microsoft YaHei" size="18"/>
  <VerticalLayout bkcolor="#FF3060C0" inset="10,10,10,10" childpadding="10">
    <Button name="ok" height="50" bkcolor="#FFE0E0E0" bordersize="2" bordercolor="#FF000000" text="OK" font="0"/>
    <Edit name="name" height="40" bkcolor="#FFFFFFFF" tipvalue="Name" font="0"/>
  </VerticalLayout>
</Window>)";

class DesktopWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new XvfbServer();
        if (!server->Start(1920, 1080))  // the size of the headless screen, where windows centre
            return;
        unsetenv("ARDENIX_DISPLAY");
        started = ardenix::UseDesktopWindows();
    }
    static void TearDownTestSuite() {
        ardenix::StopDesktopWindows();
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!started)
            GTEST_SKIP() << "no Xvfb or no display";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // A window may go between listing it and asking for its name; that is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    void TearDown() override {
        if (display)
            XCloseDisplay(display);
    }

    // The X window of a title, 0 when none is mapped.
    Window FindWindow(const std::string& title) {
        Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display, children[i], &name) && name && title == name &&
                    XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
                if (name)
                    XFree(name);
            }
            if (children)
                XFree(children);
        }
        return found;
    }

    // The screen's pixels in a rectangle, as 0xFFRRGGBB.
    TWindowImage ReadScreen(const RECT& rc) {
        TWindowImage image;
        XImage* shot =
            XGetImage(display, DefaultRootWindow(display), rc.left, rc.top, static_cast<unsigned>(rc.right - rc.left),
                      static_cast<unsigned>(rc.bottom - rc.top), AllPlanes, ZPixmap);
        if (shot == nullptr)
            return image;
        image.width = rc.right - rc.left;
        image.height = rc.bottom - rc.top;
        image.argb.resize(static_cast<size_t>(image.width) * image.height);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.argb[static_cast<size_t>(y) * image.width + x] =
                    0xFF000000u | static_cast<std::uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF);
        XDestroyImage(shot);
        return image;
    }

    static int Differing(const TWindowImage& a, const TWindowImage& b) {
        if (a.width != b.width || a.height != b.height)
            return -1;
        int count = 0;
        for (size_t i = 0; i < a.argb.size(); ++i)
            count += (a.argb[i] & 0xFFFFFF) != (b.argb[i] & 0xFFFFFF);
        return count;
    }

    static int Xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()); }

    static inline XvfbServer* server = nullptr;
    static inline bool started = false;
    Display* display = nullptr;
};

class ClosingDialog : public TestWindow {
public:
    using TestWindow::TestWindow;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        // The close button of the title bar closes as Cancel.
        if (uMsg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            Close(IDCANCEL);
            return 0;
        }
        return TestWindow::HandleMessage(uMsg, wParam, lParam);
    }
};

}  // namespace

TEST_F(DesktopWindowTest, RealWindowShowsTheRenderAndTakesClicksAndTyping) {
    CUITestDriver driver;
    CMessageClock::SetManual(false);  // real windows run on the real clock
    TestWindow window(kLayout, L"RealTestWnd");
    HWND hwnd = window.Create(nullptr, L"Real window", WS_OVERLAPPEDWINDOW, 0, 0, 0, 240, 160);
    ASSERT_NE(hwnd, nullptr);
    ::ShowWindow(hwnd, SW_SHOW);
    driver.Use(hwnd);
    TWindowImage render = driver.Capture();
    ASSERT_TRUE(render);

    // The server shows what was rendered off-screen, pixel for pixel.
    RECT screen{0, 0, 240, 160};
    TWindowImage shown;
    EXPECT_TRUE(driver.PumpUntil([&] {
        shown = ReadScreen(screen);
        return Differing(shown, render) == 0;
    })) << Differing(shown, render)
        << " pixels differ";
    ardenix::WriteWindowImagePng(shown, CUITestDriver::ScreenshotFolder() + "/desktop-window-from-x.png");
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/desktop-window.png"));

    // A click on the button.
    RECT ok = driver.Rect(L"ok");
    Window xwindow = FindWindow("Real window");
    ASSERT_NE(xwindow, 0u);
    ASSERT_EQ(Xdotool("windowfocus --sync " + std::to_string(xwindow)), 0);
    ASSERT_EQ(Xdotool("mousemove --sync " + std::to_string((ok.left + ok.right) / 2) + " " +
                      std::to_string((ok.top + ok.bottom) / 2) + " click 1"),
              0);
    EXPECT_TRUE(driver.PumpUntil([&] { return !driver.NotificationsOf(L"click").empty(); }));
    auto clicks = driver.NotificationsOf(L"click");
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.front().sender, L"ok");

    // Typing into the edit, after clicking it.
    RECT edit = driver.Rect(L"name");
    Xdotool("mousemove --sync " + std::to_string((edit.left + edit.right) / 2) + " " +
            std::to_string((edit.top + edit.bottom) / 2) + " click 1");
    EXPECT_TRUE(driver.PumpUntil([&] { return driver.IsFocused(L"name"); }));
    ASSERT_EQ(Xdotool("type --delay 20 'ab1'"), 0);
    EXPECT_TRUE(driver.PumpUntil([&] { return driver.Text(L"name") == L"ab1"; })) << driver.Text(L"name").str();
    auto changes = driver.NotificationsOf(L"textchanged");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back().sender, L"name");
    // The typed text reaches the screen too.
    EXPECT_TRUE(driver.PumpUntil([&] { return Differing(ReadScreen(screen), driver.Capture()) == 0; }));

    DestroyWindow(hwnd);
}

// A dialog over its owner as the program's are (an owned captionless tool-window popup),
// beside a floating bar of the same style: the modal one takes the keyboard, and every key
// typed reaches its edit.
TEST_F(DesktopWindowTest, AModalToolWindowDialogTakesTheKeyboardFromItsOwner) {
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    TestWindow owner(kLayout, L"OwnerTestWnd");
    const HWND ownerHwnd = owner.Create(nullptr, L"Owner window", WS_OVERLAPPEDWINDOW, 0, 0, 0, 600, 400);
    ASSERT_NE(ownerHwnd, nullptr);
    ::ShowWindow(ownerHwnd, SW_SHOW);
    TestWindow bar(kLayout, L"BarTestWnd");
    ASSERT_NE(bar.Create(ownerHwnd, L"Floating bar", WS_POPUP, WS_EX_TOOLWINDOW, 650, 0, 240, 160), nullptr);
    ::ShowWindow(bar.GetHWND(), SW_SHOW);
    driver.Use(ownerHwnd);
    ASSERT_TRUE(driver.PumpUntil([&] { return FindWindow("Owner window") != 0 && FindWindow("Floating bar") != 0; }));
    // The owner has the keyboard when the dialog opens, as the main window has after a click.
    RECT ok = driver.Rect(L"ok");
    Xdotool("mousemove --sync " + std::to_string((ok.left + ok.right) / 2) + " " +
            std::to_string((ok.top + ok.bottom) / 2) + " click 1");
    ASSERT_TRUE(driver.PumpUntil([&] { return !driver.NotificationsOf(L"click").empty(); }));

    std::wstring typed;
    driver.OnModal(L"ModalToolDlg", [&](CUITestDriver& d, CWindowWnd* modal) {
        const HWND hwnd = modal->GetHWND();
        ASSERT_TRUE(d.PumpUntil([&] { return FindWindow("Modal tool") != 0; }));
        RECT at{};
        GetWindowRect(hwnd, &at);
        const RECT edit = d.Rect(L"name");
        Xdotool("mousemove --sync " + std::to_string(at.left + (edit.left + edit.right) / 2) + " " +
                std::to_string(at.top + (edit.top + edit.bottom) / 2) + " click 1");
        EXPECT_TRUE(d.PumpUntil([&] { return d.IsFocused(L"name"); }));
        EXPECT_EQ(Xdotool("type --delay 20 'step 20.5'"), 0);
        d.PumpUntil([&] { return d.Text(L"name") == L"step 20.5"; });
        typed = d.Text(L"name").str();
        modal->Close(IDOK);
    });
    TestWindow dialog(kLayout, L"ModalToolDlg");
    ASSERT_NE(dialog.Create(ownerHwnd, L"Modal tool", 0x82000000, WS_EX_TOOLWINDOW, 200, 150, 240, 160), nullptr);
    EXPECT_EQ(dialog.ShowModal(), static_cast<UINT>(IDOK));
    EXPECT_EQ(typed, L"step 20.5");
    EXPECT_TRUE(driver.UnansweredModals().empty());
    DestroyWindow(bar.GetHWND());
    DestroyWindow(ownerHwnd);
}

TEST_F(DesktopWindowTest, CloseButtonEndsTheModalLoopWithTheWindowsCloseCode) {
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    Display* x = display;
    std::thread closer;
    driver.OnModal(L"ClosingDlg", [&](CUITestDriver& d, CWindowWnd* modal) {
        HWND hwnd = modal->GetHWND();
        Window xwindow = 0;
        ASSERT_TRUE(d.PumpUntil([&] { return (xwindow = FindWindow("Close me")) != 0; }));
        // Shown and drawn, as a window is when the user reaches for its close button.
        RECT at{};
        GetWindowRect(hwnd, &at);
        EXPECT_TRUE(d.PumpUntil([&] { return ReadScreen(at).Pixel(80, 40) == 0xFF808080u; }));
        // What the window manager sends for the close button.
        closer = std::thread([x, xwindow] {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = xwindow;
            event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(x, xwindow, False, NoEventMask, &event);
            XFlush(x);
        });
        EXPECT_TRUE(d.PumpUntil([&] { return !IsWindow(hwnd); }));
    });
    ClosingDialog dialog(LR"(<Window size="160,80"><VerticalLayout bkcolor="#FF808080"/></Window>)", L"ClosingDlg");
    ASSERT_NE(dialog.Create(nullptr, L"Close me", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 300, 200, 160, 80), nullptr);
    EXPECT_EQ(dialog.ShowModal(), static_cast<UINT>(IDCANCEL));
    EXPECT_TRUE(driver.UnansweredModals().empty());
    if (closer.joinable())
        closer.join();
}

TEST_F(DesktopWindowTest, UnscriptedMessageBoxIsARealWindowAnsweredByItsButton) {
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    bool shown = false;
    driver.OnModal(L"ArdenixMessageBox", [&](CUITestDriver& d, CWindowWnd* box) {
        HWND hwnd = box->GetHWND();
        ASSERT_TRUE(d.PumpUntil([&] { return FindWindow("Question") != 0; }));
        shown = true;
        EXPECT_EQ(d.Text(L"text"), L"Save the changes?");
        EXPECT_EQ(d.Text(L"answer0"), L"Yes");
        RECT at{}, no = d.Rect(L"answer1");
        GetWindowRect(hwnd, &at);
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/desktop-message-box.png"));
        Xdotool("mousemove --sync " + std::to_string(at.left + (no.left + no.right) / 2) + " " +
                std::to_string(at.top + (no.top + no.bottom) / 2) + " click 1");
        EXPECT_TRUE(d.PumpUntil([&] { return !IsWindow(hwnd); }));
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"Save the changes?", L"Question", MB_YESNO), IDNO);
    EXPECT_TRUE(shown);
    auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_FALSE(boxes[0].scripted);
    // A scripted answer is still taken without a window.
    driver.AnswerNextMessageBox(IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"Again?", L"Question", MB_YESNO), IDYES);
}

TEST_F(DesktopWindowTest, AMessageBoxsButtonsAreInTheLanguageTheProgramAskedFor) {
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    ASSERT_TRUE(SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, L"zh-CN\0", nullptr));
    std::vector<CDuiString> labels;
    driver.OnModal(L"ArdenixMessageBox", [&](CUITestDriver& d, CWindowWnd* box) {
        HWND hwnd = box->GetHWND();
        ASSERT_TRUE(d.PumpUntil([&] { return FindWindow("Frage") != 0; }));
        for (const wchar_t* name : {L"answer0", L"answer1", L"answer2"})
            labels.push_back(d.Text(name));
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/desktop-message-box-zh.png"));
        Xdotool("key Escape");
        EXPECT_TRUE(d.PumpUntil([&] { return !IsWindow(hwnd); }));
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"保存修改吗？", L"Frage", MB_YESNOCANCEL), IDCANCEL);
    SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, nullptr, nullptr);
    EXPECT_EQ(labels, (std::vector<CDuiString>{L"是", L"否", L"取消"}));
}

// The open dialog's own words follow the same language: 打开, 取消 and 文件名 in zh-CN, whatever
// the desktop's locale.
TEST_F(DesktopWindowTest, AFileDialogsWordsAreInTheLanguageTheProgramAskedFor) {
    TestFolder folder;
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    ASSERT_TRUE(SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, L"zh-CN\0", nullptr));
    std::vector<CDuiString> words;
    driver.OnModal(L"ArdenixFileDialog", [&](CUITestDriver& d, CWindowWnd* dialog) {
        HWND hwnd = dialog->GetHWND();
        for (const wchar_t* name : {L"ok", L"cancel", L"nameLabel"})
            words.push_back(d.Text(name));
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/desktop-file-dialog-zh.png"));
        d.Click(L"cancel");
        EXPECT_TRUE(d.PumpUntil([&] { return !IsWindow(hwnd); }));
    });
    wchar_t file[MAX_PATH] = L"";
    const std::wstring start = folder.path().wstring();
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = L"Drawings (*.dxf)\0*.dxf\0\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = start.c_str();
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, nullptr, nullptr);
    EXPECT_EQ(words, (std::vector<CDuiString>{L"打开", L"取消", L"文件名:"}));
}

TEST_F(DesktopWindowTest, UnscriptedFileDialogListsTheFolderAndOpensWhatIsChosen) {
    TestFolder folder;
    std::filesystem::create_directories(folder.path() / "sub");
    std::ofstream(folder.path() / "b.dxf") << "0\nEOF\n";
    std::ofstream(folder.path() / "a.txt") << "text";
    std::ofstream(folder.path() / "sub" / "c.DXF") << "0\nEOF\n";
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    std::vector<CDuiString> top, inside;
    driver.OnModal(L"ArdenixFileDialog", [&](CUITestDriver& d, CWindowWnd* dialog) {
        HWND hwnd = dialog->GetHWND();
        top = d.Items(L"files");
        // Into the sub-folder by a double click on its row, then the file by its row.
        auto* list = d.FindAs<CListUI>(L"files");
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->GetCount(), 2);
        RECT row = list->GetItemAt(1)->GetPos();
        d.DoubleClickAt(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
        inside = d.Items(L"files");
        ASSERT_GE(list->GetCount(), 2);
        row = list->GetItemAt(1)->GetPos();
        d.ClickAt(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/desktop-file-dialog.png"));
        d.Click(L"ok");
        EXPECT_TRUE(d.PumpUntil([&] { return !IsWindow(hwnd); }));
    });
    wchar_t file[MAX_PATH] = L"";
    const std::wstring start = folder.path().wstring();
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = L"Drawings (*.dxf)\0*.dxf\0\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = start.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST;
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(std::vector<CDuiString>(top), (std::vector<CDuiString>{L"..", L"sub/", L"b.dxf"}));
    EXPECT_EQ(std::vector<CDuiString>(inside), (std::vector<CDuiString>{L"..", L"c.DXF"}));
    EXPECT_EQ(std::wstring(file), (folder.path() / "sub" / "c.DXF").wstring());
}

TEST_F(DesktopWindowTest, UnscriptedFileDialogListsTheFilesOfTheFilterChosenFromItsList) {
    TestFolder folder;
    std::ofstream(folder.path() / "b.plt") << "IN;";
    std::ofstream(folder.path() / "a.dxf") << "0\nEOF\n";
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    std::vector<CDuiString> filters, first, chosen;
    driver.OnModal(L"ArdenixFileDialog", [&](CUITestDriver& d, CWindowWnd* dialog) {
        HWND hwnd = dialog->GetHWND();
        filters = d.Items(L"filter");
        first = d.Items(L"files");
        d.SelectComboItem(L"filter", 1);
        chosen = d.Items(L"files");
        auto* list = d.FindAs<CListUI>(L"files");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 2);
        const RECT row = list->GetItemAt(1)->GetPos();
        d.DoubleClickAt(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
        EXPECT_TRUE(d.PumpUntil([&] { return !IsWindow(hwnd); }));
    });
    wchar_t file[MAX_PATH] = L"";
    const std::wstring start = folder.path().wstring();
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = L"Plots (*.plt)\0*.plt\0Drawings (*.dxf)\0*.dxf\0\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = start.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST;
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(std::vector<CDuiString>(filters), (std::vector<CDuiString>{L"Plots (*.plt)", L"Drawings (*.dxf)"}));
    EXPECT_EQ(std::vector<CDuiString>(first), (std::vector<CDuiString>{L"..", L"b.plt"}));
    EXPECT_EQ(std::vector<CDuiString>(chosen), (std::vector<CDuiString>{L"..", L"a.dxf"}));
    EXPECT_EQ(std::wstring(file), (folder.path() / "a.dxf").wstring());
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(DesktopWindowTest, AModalToolWindowPopupKeepsTheKeyboardForTyping) {
    CUITestDriver driver;
    CMessageClock::SetManual(false);
    TestWindow owner(kLayout, L"OwnerTestWnd");
    HWND ownerWindow = owner.Create(nullptr, L"Owner window", WS_OVERLAPPEDWINDOW, 0, 0, 0, 240, 160);
    ASSERT_NE(ownerWindow, nullptr);
    ::ShowWindow(ownerWindow, SW_SHOW);
    // A dialog as the program's design dialogs make it: an owned popup without caption, a tool
    // window, run modally over its owner.
    TestWindow dialog(kLayout, L"ToolDialogWnd");
    ASSERT_NE(
        dialog.Create(ownerWindow, L"Tool dialog", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, 300, 300, 240, 160),
        nullptr);
    std::wstring typed;
    driver.OnModal(L"ToolDialogWnd", [&](CUITestDriver& d, CWindowWnd* modal) {
        d.PumpUntilIdle();
        RECT edit = d.Rect(L"name");
        RECT place{};
        GetWindowRect(d.Current(), &place);
        // Clicked again while the field has no focus: on a busy machine the server may map the
        // popup after the first click.
        bool focused = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!focused && std::chrono::steady_clock::now() < giveUp) {
            Xdotool("mousemove --sync " + std::to_string(place.left + (edit.left + edit.right) / 2) + " " +
                    std::to_string(place.top + (edit.top + edit.bottom) / 2) + " click 1");
            focused = d.PumpUntil([&] { return d.IsFocused(L"name"); }, std::chrono::seconds(2));
        }
        EXPECT_TRUE(focused);
        Xdotool("type --delay 30 'film 55'");
        d.PumpUntil([&] { return d.Text(L"name") == L"film 55"; });
        typed = d.Text(L"name").str();
        modal->Close(IDOK);
    });
    EXPECT_EQ(dialog.ShowModal(), static_cast<UINT>(IDOK));
    EXPECT_EQ(typed, L"film 55");
    DestroyWindow(ownerWindow);
}
