// What the desktop reports (WM_HOST_MOUSE, WM_HOST_KEY) reaching windows as on Windows: the
// child window under the pointer or the capture, in client coordinates, with the MK_ keys,
// WM_SETCURSOR, double clicks by class, the wheel in screen coordinates; nothing for a
// disabled window; the caption band moving its window; the combo's drop list as a popup
// window; maximised windows covering the work area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Monitor.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIComboDrop.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/WindowTable.h"
#include "tests/platform/ui/TestWindow.h"

namespace {

// A desktop that shows nothing and records what the window system tells it.
class RecordingHost : public ardenix::IWindowHost {
public:
    void Show(HWND, const RECT&, const std::wstring&, bool) override {}
    void Place(HWND window, const RECT& rect) override { placed.emplace_back(window, rect); }
    void SetState(HWND, int) override {}
    void Present(HWND, TWindowImage) override {}
    void Destroyed(HWND) override {}
    void Activate(HWND window) override { activated.push_back(window); }
    std::vector<std::pair<HWND, RECT>> placed;
    std::vector<HWND> activated;
};

struct Received {
    UINT message;
    WPARAM wParam;
    POINT at;
};

// What the probe child windows received, in order.
std::vector<std::pair<HWND, Received>> received;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_SETCURSOR:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
        received.push_back({hwnd, {message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}}});
        break;
    default:
        break;
    }
    if (message == WM_LBUTTONDOWN)
        SetCapture(hwnd);
    if (message == WM_LBUTTONUP)
        ReleaseCapture();
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterProbe(const wchar_t* name, UINT style) {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &ProbeProc;
    wc.lpszClassName = name;
    wc.style = style;
    RegisterClassExW(&wc);
}

const wchar_t* kLayout = LR"(<Window size="400,300" caption="0,0,0,30"><VerticalLayout bkcolor="#FFF0F0F0">
    <HorizontalLayout height="30" bkcolor="#FF3060C0"/>
    <Combo name="year" height="24" width="120" itemtextcolor="#FF000000" itemselectedbkcolor="#FFBDE71C"/>
    <Button name="ok" height="30" width="80" text="OK"/>
    <Control/></VerticalLayout></Window>)";

// A window whose own handler of a double click runs a modal loop before the toolkit sees the
// press, as a page opening a drawing under its wait splash does.
class ModalOnDoubleClickWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    std::function<void()> modalLoop;

protected:
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override {
        if (message == WM_LBUTTONDBLCLK && modalLoop)
            modalLoop();
        return TestWindow::HandleCustomMessage(message, wParam, lParam, handled);
    }
};

class HostInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        received.clear();
        RegisterProbe(L"ProbeNoDbl", 0);
        RegisterProbe(L"ProbeDbl", CS_DBLCLKS);
        ardenix::SetWindowHost(host);
        window = std::make_unique<TestWindow>(kLayout, L"HostInputWnd");
        hwnd = driver.Open(window.get(), nullptr, WS_POPUP, 0, 400, 300);
        ASSERT_NE(hwnd, nullptr);
        SetWindowPos(hwnd, nullptr, 100, 50, 400, 300, SWP_NOZORDER);
        driver.PumpUntilIdle();
    }
    void TearDown() override {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        driver.PumpUntilIdle();
        ardenix::SetWindowHost(nullptr);
        ardenix::ResetWorkArea();
    }

    // The desktop's report of a mouse message at a point of the screen, for a top-level window.
    void Mouse(HWND top, UINT message, POINT screen, WPARAM keys = 0, int delta = 0) {
        PostMessageW(top, WM_HOST_MOUSE, ardenix::HostMouseParam(message, keys, delta),
                     MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        driver.PumpUntilIdle();
    }
    void Press(HWND top, POINT screen) {
        Mouse(top, WM_MOUSEMOVE, screen);
        Mouse(top, WM_LBUTTONDOWN, screen, MK_LBUTTON);
        Mouse(top, WM_LBUTTONUP, screen);
    }
    POINT ScreenCenterOf(LPCTSTR name) {
        POINT at = driver.CenterOf(name);
        ClientToScreen(hwnd, &at);
        return at;
    }
    std::vector<Received> Of(HWND child, UINT message) {
        std::vector<Received> found;
        for (auto& [w, r] : received)
            if (w == child && r.message == message)
                found.push_back(r);
        return found;
    }
    HWND Probe(const wchar_t* className, int x, int y, int w, int h) {
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, x, y, w, h, hwnd, nullptr, nullptr, nullptr);
    }
    HWND DropWindow() {
        for (HWND w : CWindowTable::WindowsOf(std::this_thread::get_id()))
            if (auto r = CWindowTable::Get(w); r && r->className == L"ComboDropWnd" && (r->style & WS_VISIBLE))
                return w;
        return nullptr;
    }

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    CUITestDriver driver;
    std::unique_ptr<TestWindow> window;
    HWND hwnd = nullptr;
};

}  // namespace

TEST_F(HostInputTest, TheChildUnderThePointerGetsTheMouseInItsOwnCoordinatesAndKeepsItWhileCapturing) {
    HWND canvas = Probe(L"ProbeNoDbl", 50, 100, 200, 150);  // screen 150,150 .. 350,300
    HWND inner =
        CreateWindowExW(0, L"ProbeDbl", L"", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, canvas, nullptr, nullptr, nullptr);
    Mouse(hwnd, WM_MOUSEMOVE, POINT{200, 200});
    Mouse(hwnd, WM_LBUTTONDOWN, POINT{200, 200}, MK_LBUTTON | MK_SHIFT);
    // Dragged out of the canvas and the window: the capture still gets it, in its coordinates.
    Mouse(hwnd, WM_MOUSEMOVE, POINT{600, 40}, MK_LBUTTON | MK_SHIFT);
    Mouse(hwnd, WM_LBUTTONUP, POINT{600, 40}, MK_SHIFT);
    auto downs = Of(canvas, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].at.x, 50);
    EXPECT_EQ(downs[0].at.y, 50);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    auto moves = Of(canvas, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].at.x, 450);
    EXPECT_EQ(moves[1].at.y, -110);
    EXPECT_EQ(moves[1].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    ASSERT_EQ(Of(canvas, WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(Of(canvas, WM_CAPTURECHANGED).size(), 1u);
    // The cursor is asked for before each message that is not captured.
    EXPECT_EQ(Of(canvas, WM_SETCURSOR).size(), 2u);
    EXPECT_TRUE(Of(hwnd, WM_LBUTTONDOWN).empty());

    // The deepest window under the point; a second press in time is a double click only for a
    // class that takes them.
    struct Row {
        HWND target;
        POINT at;
        UINT second;
    } rows[] = {{inner, POINT{175, 175}, WM_LBUTTONDBLCLK}, {canvas, POINT{300, 280}, WM_LBUTTONDOWN}};
    for (const Row& row : rows) {
        received.clear();
        Mouse(hwnd, WM_LBUTTONDOWN, row.at, MK_LBUTTON);
        Mouse(hwnd, WM_LBUTTONUP, row.at);
        Mouse(hwnd, WM_LBUTTONDBLCLK, row.at, MK_LBUTTON);
        Mouse(hwnd, WM_LBUTTONUP, row.at);
        std::vector<UINT> presses;
        for (auto& [w, r] : received)
            if (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONDBLCLK) {
                EXPECT_EQ(w, row.target);
                presses.push_back(r.message);
            }
        EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, row.second}));
    }

    // The wheel comes in screen coordinates and goes on to the parent of a child that does not
    // take it.
    received.clear();
    Mouse(hwnd, WM_MOUSEWHEEL, POINT{160, 290}, MK_CONTROL, -WHEEL_DELTA);
    auto wheels = Of(canvas, WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].at.x, 160);
    EXPECT_EQ(wheels[0].at.y, 290);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(wheels[0].wParam), MK_CONTROL);
}

TEST_F(HostInputTest, ADisabledWindowAndItsChildrenTakeNoMouseAndNoKeys) {
    HWND canvas = Probe(L"ProbeDbl", 50, 100, 200, 150);
    SetFocus(canvas);
    EnableWindow(hwnd, FALSE);  // as a modal loop does to its owner
    Press(hwnd, POINT{200, 200});
    Press(hwnd, ScreenCenterOf(L"ok"));
    PostMessageW(hwnd, WM_HOST_KEY, VK_RETURN, WM_KEYDOWN);
    driver.PumpUntilIdle();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(driver.NotificationsOf(L"click").empty());
    EnableWindow(hwnd, TRUE);
    Press(hwnd, ScreenCenterOf(L"ok"));
    SetFocus(canvas);
    PostMessageW(hwnd, WM_HOST_KEY, VK_RETURN, WM_KEYDOWN);
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 1u);
    EXPECT_EQ(Of(canvas, WM_KEYDOWN).size(), 1u);
}

TEST_F(HostInputTest, AKeyReleasedOverADisabledWindowIsNoLongerHeld) {
    HWND canvas = Probe(L"ProbeDbl", 50, 100, 200, 150);
    SetFocus(canvas);
    PostMessageW(hwnd, WM_HOST_KEY, VK_CONTROL, WM_KEYDOWN);
    driver.PumpUntilIdle();
    ASSERT_LT(GetKeyState(VK_CONTROL), 0);
    EnableWindow(hwnd, FALSE);  // Ctrl+F opened a modal dialog before Ctrl came up
    PostMessageW(hwnd, WM_HOST_KEY, VK_CONTROL, WM_KEYUP);
    driver.PumpUntilIdle();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "Ctrl stays held for the dialog's keys";
    EnableWindow(hwnd, TRUE);
}

TEST_F(HostInputTest, APressWhoseReleaseWentToAModalWindowLeavesNoCaptureThatTakesTheNextPress) {
    DestroyWindow(hwnd);
    auto opener = std::make_unique<ModalOnDoubleClickWindow>(kLayout, L"HostInputModalWnd");
    hwnd = driver.Open(opener.get(), nullptr, WS_POPUP, 0, 400, 300);
    ASSERT_NE(hwnd, nullptr);
    SetWindowPos(hwnd, nullptr, 100, 50, 400, 300, SWP_NOZORDER);
    HWND canvas = Probe(L"ProbeNoDbl", 50, 100, 200, 150);  // screen 150,150 .. 350,300
    const POINT tile = ScreenCenterOf(L"ok");
    opener->modalLoop = [&] {
        EnableWindow(hwnd, FALSE);
        Mouse(hwnd, WM_LBUTTONUP, tile);  // the modal window's
        EnableWindow(hwnd, TRUE);
    };
    struct Row {
        UINT down, up;
    } rows[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_MBUTTONDOWN, WM_MBUTTONUP}};
    for (const Row& row : rows) {
        Mouse(hwnd, WM_LBUTTONDOWN, tile, MK_LBUTTON);
        Mouse(hwnd, WM_LBUTTONUP, tile);
        Mouse(hwnd, WM_LBUTTONDBLCLK, tile, MK_LBUTTON);
        // The toolkit took the mouse after the loop, for a press whose release has come and gone.
        EXPECT_EQ(GetCapture(), hwnd);
        received.clear();
        Mouse(hwnd, WM_MOUSEMOVE, POINT{200, 200});
        Mouse(hwnd, row.down, POINT{200, 200}, row.down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_MBUTTON);
        Mouse(hwnd, WM_MOUSEMOVE, POINT{260, 240}, row.down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_MBUTTON);
        Mouse(hwnd, row.up, POINT{260, 240});
        ASSERT_EQ(Of(canvas, row.down).size(), 1u) << "the press went to the window that held the mouse";
        EXPECT_EQ(Of(canvas, row.down)[0].at.x, 50);
        EXPECT_EQ(Of(canvas, row.up).size(), 1u);
        EXPECT_EQ(Of(canvas, WM_MOUSEMOVE).size(), 1u);  // the drag's; the hover before went to the holder
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // A press and its release on the window itself still click.
    const std::size_t clicks = driver.NotificationsOf(L"click").size();
    Press(hwnd, tile);
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), clicks + 1);
    DestroyWindow(hwnd);
    driver.PumpUntilIdle();
}

TEST_F(HostInputTest, APressOnTheCaptionBandDragsTheWindow) {
    Mouse(hwnd, WM_MOUSEMOVE, POINT{300, 60});
    Mouse(hwnd, WM_LBUTTONDOWN, POINT{300, 60}, MK_LBUTTON);
    Mouse(hwnd, WM_MOUSEMOVE, POINT{340, 90}, MK_LBUTTON);
    Mouse(hwnd, WM_MOUSEMOVE, POINT{360, 100}, MK_LBUTTON);
    Mouse(hwnd, WM_LBUTTONUP, POINT{360, 100});
    RECT at{};
    GetWindowRect(hwnd, &at);
    EXPECT_EQ(at.left, 160);
    EXPECT_EQ(at.top, 90);
    EXPECT_FALSE(host->placed.empty());
    // Below the band the press is the client area's.
    Press(hwnd, ScreenCenterOf(L"ok"));
    GetWindowRect(hwnd, &at);
    EXPECT_EQ(at.left, 160);
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 1u);
}

TEST_F(HostInputTest, TheComboDropsARealListChosenByClickOrKeysAndClosedByAPressOutside) {
    auto* combo = driver.FindAs<CComboUI>(L"year");
    for (int year = 2000; year < 2030; ++year) {
        auto* row = new CListLabelElementUI;
        row->SetText(std::to_wstring(year).c_str());
        combo->Add(row);
    }
    combo->SetDropBoxSize(SIZE{200, 150});
    combo->SelectItem(3, false, false);
    const RECT comboRect = driver.Rect(L"year");

    // Opened by a press: a popup owned by the window, under the combo, 150 pixels high, with
    // the current row in view.
    Press(hwnd, ScreenCenterOf(L"year"));
    HWND drop = DropWindow();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(combo->GetDropWindow() != nullptr, true);
    RECT dropRect{};
    GetWindowRect(drop, &dropRect);
    POINT below{comboRect.left, comboRect.bottom};
    ClientToScreen(hwnd, &below);
    EXPECT_EQ(dropRect.left, below.x);
    EXPECT_EQ(dropRect.top, below.y);
    EXPECT_EQ(dropRect.right - dropRect.left, 200);
    EXPECT_EQ(dropRect.bottom - dropRect.top, 150);
    EXPECT_EQ(GetParent(drop), hwnd);
    // It does not take the activation or the keyboard from its owner.
    EXPECT_EQ(std::count(host->activated.begin(), host->activated.end(), drop), 0);
    EXPECT_TRUE(driver.IsFocused(L"year"));

    TWindowImage image = driver.Capture();
    ardenix::ComposeOwnedWindows(hwnd, image);
    std::filesystem::create_directories(CUITestDriver::ScreenshotFolder());
    EXPECT_TRUE(ardenix::WriteWindowImagePng(image, CUITestDriver::ScreenshotFolder() + "/host-combo-drop-list.png"));
    // The current row is drawn in the selection colour, inside the list.
    TWindowImage list;
    ASSERT_TRUE(ardenix::CaptureWindowImage(drop, list));
    int selected = 0;
    for (std::uint32_t pixel : list.argb)
        selected += (pixel & 0xFFFFFF) == 0xBDE71C;
    EXPECT_GT(selected, 100);

    // The arrows move the choice with the list open; Return closes it.
    PostMessageW(hwnd, WM_HOST_KEY, VK_DOWN, WM_KEYDOWN);
    PostMessageW(hwnd, WM_HOST_KEY, VK_DOWN, WM_KEYDOWN);
    driver.PumpUntilIdle();
    EXPECT_EQ(combo->GetCurSel(), 5);
    EXPECT_EQ(DropWindow(), drop);
    PostMessageW(hwnd, WM_HOST_KEY, VK_RETURN, WM_KEYDOWN);
    driver.PumpUntilIdle();
    EXPECT_EQ(DropWindow(), nullptr);
    EXPECT_FALSE(combo->IsDropped());

    // A row chosen by a click: the combo shows it, tells its owner and keeps the focus.
    Press(hwnd, ScreenCenterOf(L"year"));
    drop = DropWindow();
    ASSERT_NE(drop, nullptr);
    driver.ClearNotifications();
    // The wheel scrolls the list, not the choice.
    Mouse(drop, WM_MOUSEWHEEL, POINT{dropRect.left + 50, dropRect.top + 50}, 0, -WHEEL_DELTA);
    EXPECT_EQ(combo->GetCurSel(), 5);
    GetWindowRect(drop, &dropRect);
    Press(drop, POINT{dropRect.left + 50, dropRect.bottom - 10});
    EXPECT_EQ(DropWindow(), nullptr);
    EXPECT_GT(combo->GetCurSel(), 5);
    auto selects = driver.NotificationsOf(L"itemselect");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(static_cast<int>(selects[0].wParam), combo->GetCurSel());
    EXPECT_TRUE(driver.IsFocused(L"year"));
    EXPECT_EQ(GetFocus(), hwnd);

    // Closed by a press elsewhere (which does its own work), and by a press on the combo
    // itself (which does not open it again).
    Press(hwnd, ScreenCenterOf(L"year"));
    ASSERT_NE(DropWindow(), nullptr);
    driver.ClearNotifications();
    Press(hwnd, ScreenCenterOf(L"ok"));
    EXPECT_EQ(DropWindow(), nullptr);
    EXPECT_EQ(driver.NotificationsOf(L"click").size(), 1u);
    Press(hwnd, ScreenCenterOf(L"year"));
    ASSERT_NE(DropWindow(), nullptr);
    Press(hwnd, ScreenCenterOf(L"year"));
    EXPECT_EQ(DropWindow(), nullptr);
    EXPECT_FALSE(combo->IsDropped());
}

TEST_F(HostInputTest, AMaximisedWindowCoversTheWorkAreaAndFollowsIt) {
    ardenix::SetWorkArea(RECT{0, 0, 1280, 760});
    ShowWindow(hwnd, SW_MAXIMIZE);
    RECT at{};
    GetWindowRect(hwnd, &at);
    EXPECT_EQ(at.left, 0);
    EXPECT_EQ(at.right, 1280);
    EXPECT_EQ(at.bottom, 760);
    ASSERT_FALSE(host->placed.empty());
    EXPECT_EQ(host->placed.back().second.right, 1280);  // the desktop is told
    // A new work area: the desktop maximises it again.
    ardenix::SetWorkArea(RECT{0, 30, 1600, 900});
    PostMessageW(hwnd, WM_HOST_STATE, SW_MAXIMIZE, 0);
    driver.PumpUntilIdle();
    GetWindowRect(hwnd, &at);
    EXPECT_EQ(at.top, 30);
    EXPECT_EQ(at.right, 1600);
    EXPECT_EQ(host->placed.back().second.bottom, 900);
    ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &at);
    EXPECT_EQ(at.left, 100);
    EXPECT_EQ(at.top, 50);
    EXPECT_EQ(at.right - at.left, 400);
}
