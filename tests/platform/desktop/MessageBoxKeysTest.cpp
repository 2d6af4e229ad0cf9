// The message box window answers the keys as Windows's box does: Return presses the default
// button, Escape answers as the close button; its owner takes no input while it is up.
#include <gtest/gtest.h>

#include "platform/desktop/MessageBoxWindow.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WindowHost.h"
#include "platform/win32/MessageBox.h"
#include "tests/platform/ui/TestWindow.h"

TEST(MessageBoxKeysTest, ReturnPressesTheDefaultButtonAndEscapeAnswersAsTheCloseButton) {
    struct Row {
        UINT type;
        UINT key;
        int answer;
    } rows[] = {
        {MB_OK, VK_RETURN, IDOK},           {MB_OK, VK_ESCAPE, IDOK},     {MB_OKCANCEL, VK_RETURN, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL}, {MB_YESNO, VK_RETURN, IDYES}, {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNO, VK_ESCAPE, IDNO},
    };
    for (const Row& row : rows) {
        CUITestDriver driver;
        TestWindow owner(
            LR"(<Window size="300,200"><VerticalLayout><Button name="again" height="40"/></VerticalLayout></Window>)",
            L"BoxOwnerWnd");
        HWND ownerWindow = driver.Open(&owner, nullptr, WS_POPUP, 0, 300, 200);
        ASSERT_NE(ownerWindow, nullptr);
        POINT again = driver.CenterOf(L"again");
        bool ownerDisabled = false;
        driver.OnModal(L"ArdenixMessageBox", [&](CUITestDriver& d, CWindowWnd* box) {
            ownerDisabled = !IsWindowEnabled(ownerWindow);
            // A press on the owner while the box is up does nothing.
            ClientToScreen(ownerWindow, &again);
            PostMessageW(ownerWindow, WM_HOST_MOUSE, ardenix::HostMouseParam(WM_LBUTTONDOWN, MK_LBUTTON, 0),
                         MAKELPARAM(again.x, again.y));
            PostMessageW(ownerWindow, WM_HOST_MOUSE, ardenix::HostMouseParam(WM_LBUTTONUP, 0, 0),
                         MAKELPARAM(again.x, again.y));
            PostMessageW(box->GetHWND(), WM_HOST_KEY, row.key, WM_KEYDOWN);
            HWND hwnd = box->GetHWND();
            EXPECT_TRUE(d.PumpUntil([&] { return !IsWindow(hwnd); }));
        });
        ardenix::MessageBoxRecord box;
        box.owner = ownerWindow;
        box.caption = L"Question";
        box.text = L"Go on?";
        box.type = row.type;
        EXPECT_EQ(ardenix::ShowMessageBoxWindow(box), row.answer) << row.type << " " << row.key;
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(ownerWindow));
        EXPECT_TRUE(driver.NotificationsOf(L"click").empty());
        DestroyWindow(ownerWindow);
    }
}
