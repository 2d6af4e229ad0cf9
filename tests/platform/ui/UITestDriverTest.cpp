/*
 * Drives windows through the test driver the way a user would and checks what reaches them.
 * Answers to anything modal are set up before the action that raises it, because that action
 * returns only once the dialog or message box is done. The mouse test adds native child windows
 * whose shared window procedure logs mouse messages into one global list, which is emptied before
 * each stage.
 */
#include "platform/ui/UITestDriver.h"

#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/ui/UIWindowImplBase.h"
#include "platform/win32/MessageBox.h"

#include <vector>

namespace {
// The example of platform/README.md.
class AskDialog : public WindowImplBase {
public:
    void Notify(TNotifyUI& msg) override {
        if (msg.sType == L"click" && msg.pSender->GetName() == L"ok")
            Close(1);
    }

protected:
    CDuiString GetSkinFile() override {
        return LR"(<Window size="200,80"><VerticalLayout>
                 <Edit name="amount" height="30" numberonly="true" tipvalue="Amount"/>
                 <Button name="ok" height="30" text="OK"/>
               </VerticalLayout></Window>)";
    }
    // The script given to OnModal is registered under this same class name; the two strings have
    // to agree for the dialog to be answered.
    LPCTSTR GetWindowClassName() const override { return L"AskDialogWnd"; }
};
}  // namespace

TEST(UITestDriverTest, ReadmeExampleAnswersAModalDialog) {
    CUITestDriver driver;
    std::wstring typed;
    RECT window{};
    // Registered before ShowModal, which does not return until the script's click on "ok" has led
    // Notify to call Close(1).
    driver.OnModal(L"AskDialogWnd", [&](CUITestDriver& d, CWindowWnd* dialog) {
        d.TypeText(L"amount", L"12a3");
        // The text and the window rectangle are copied out while the dialog is open; after the
        // click its window is destroyed, as the last check of the test shows.
        typed = d.Text(L"amount").str();
        GetWindowRect(dialog->GetHWND(), &window);
        d.Click(L"ok");
    });
    AskDialog dialog;
    dialog.Create(nullptr, L"", WS_POPUP, 0);
    EXPECT_EQ(dialog.ShowModal(), 1u);
    // The edit is numberonly, so of the typed "12a3" the letter is dropped.
    EXPECT_EQ(typed, L"123");
    EXPECT_EQ(window.right - window.left, 200);  // the layout's size
    EXPECT_FALSE(IsWindow(dialog.GetHWND()));
}

TEST(UITestDriverTest, ScriptedMessageBoxAnswersAWindowHandler) {
    CUITestDriver driver;
    class Confirm : public WindowImplBase {
    public:
        // Starts at a value other than IDNO, so the later comparison also proves that the handler
        // ran and stored the box's result.
        int answer = 0;
        void Notify(TNotifyUI& msg) override {
            if (msg.sType == L"click")
                answer = MessageBoxW(m_hWnd, L"Delete the drawing?", L"Prompt", MB_YESNO);
        }

    protected:
        CDuiString GetSkinFile() override { return LR"(<Window><Button name="delete" height="30"/></Window>)"; }
        LPCTSTR GetWindowClassName() const override { return L"ConfirmWnd"; }
    } window;
    ASSERT_NE(driver.Open(&window), nullptr);
    driver.AnswerNextMessageBox(IDNO);
    driver.Click(L"delete");
    EXPECT_EQ(window.answer, IDNO);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, L"Delete the drawing?");
    EXPECT_EQ(driver.MessageBoxes()[0].owner, window.GetHWND());
}

namespace {
struct ChildMessage {
    HWND window;
    UINT message;
    int x, y;
};
// Global because a window procedure is a plain function and cannot capture a test's locals.
// Messages of all the children land here in order of arrival, so back() is the latest one from
// whichever child got it.
std::vector<ChildMessage> childMessages;

LRESULT CALLBACK RecordingChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        childMessages.push_back({hwnd, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // Taking the capture on the press is what makes a release outside the child still arrive here;
    // it is given up again on the button's release.
    if (message == WM_LBUTTONDOWN)
        SetCapture(hwnd);
    if (message == WM_LBUTTONUP)
        ReleaseCapture();
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeChild(LPCWSTR className, UINT classStyle, HWND parent, int x, int y) {
    WNDCLASSEXW wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &RecordingChildProc;
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, x, y, 100, 80, parent, nullptr, nullptr, nullptr);
}

// Moves are left out, so the expected sequences do not depend on how many WM_MOUSEMOVE messages
// the driver sends around a click.
std::vector<UINT> MessagesOf(HWND window) {
    std::vector<UINT> result;
    for (const ChildMessage& m : childMessages)
        if (m.window == window && m.message != WM_MOUSEMOVE)
            result.push_back(m.message);
    return result;
}
}  // namespace

TEST(UITestDriverTest, MouseReachesTheChildWindowUnderThePointAndFollowsCapture) {
    CUITestDriver driver;
    TestWindow parent(LR"(<Window size="400,300"><VerticalLayout><Button name="b"/></VerticalLayout></Window>)");
    HWND owner = driver.Open(&parent, nullptr, WS_POPUP, 0, 400, 300);
    // Each child is 100 by 80: this one covers x 10 to 110 and y 20 to 100 of the parent, so the
    // point 30,50 falls inside it at 20,30.
    HWND plain = MakeChild(L"DriverPlainChild", 0, owner, 10, 20);
    HWND doubles = MakeChild(L"DriverDoubleClickChild", CS_DBLCLKS, owner, 200, 20);
    HWND hidden = MakeChild(L"DriverPlainChild", 0, owner, 200, 150);
    ShowWindow(hidden, SW_HIDE);
    childMessages.clear();

    driver.ClickAt(POINT{30, 50});
    ASSERT_EQ(MessagesOf(plain), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(childMessages.back().x, 20);  // in the child's own coordinates
    EXPECT_EQ(childMessages.back().y, 30);

    // A drag that ends outside still ends at the capturing child.
    childMessages.clear();
    driver.MouseDown(POINT{30, 50});
    driver.MouseUp(POINT{380, 280});
    ASSERT_EQ(MessagesOf(plain), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // The release at parent x 380 is still reported relative to the child at x 10, hence 370,
    // although that lies beyond the child's width of 100.
    EXPECT_EQ(childMessages.back().x, 370);
    EXPECT_EQ(GetCapture(), nullptr);

    childMessages.clear();
    driver.DoubleClickAt(POINT{30, 50});
    driver.DoubleClickAt(POINT{230, 50});
    // Without CS_DBLCLKS the second press arrives as an ordinary WM_LBUTTONDOWN; only the class
    // with that style gets WM_LBUTTONDBLCLK.
    EXPECT_EQ(MessagesOf(plain), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(MessagesOf(doubles), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

    // Nothing of the hidden child; outside the children the toolkit window gets the click.
    childMessages.clear();
    driver.ClearNotifications();
    driver.Click(L"b");
    // This point is inside the hidden child's rectangle, x 200 to 300 and y 150 to 230, so it
    // would be logged if hidden windows were hit.
    driver.ClickAt(POINT{250, 200});
    EXPECT_TRUE(childMessages.empty());
    EXPECT_FALSE(driver.NotificationsOf(L"click").empty());
}
