#include "platform/ui/UITestDriver.h"

#include <gtest/gtest.h>

#include "platform/ui/UIWindowImplBase.h"
#include "platform/win32/MessageBox.h"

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
    LPCTSTR GetWindowClassName() const override { return L"AskDialogWnd"; }
};
}  // namespace

TEST(UITestDriverTest, ReadmeExampleAnswersAModalDialog) {
    CUITestDriver driver;
    std::wstring typed;
    RECT window{};
    driver.OnModal(L"AskDialogWnd", [&](CUITestDriver& d, CWindowWnd* dialog) {
        d.TypeText(L"amount", L"12a3");
        typed = d.Text(L"amount").str();
        GetWindowRect(dialog->GetHWND(), &window);
        d.Click(L"ok");
    });
    AskDialog dialog;
    dialog.Create(nullptr, L"", WS_POPUP, 0);
    EXPECT_EQ(dialog.ShowModal(), 1u);
    EXPECT_EQ(typed, L"123");
    EXPECT_EQ(window.right - window.left, 200);  // the layout's size
    EXPECT_FALSE(IsWindow(dialog.GetHWND()));
}

TEST(UITestDriverTest, ScriptedMessageBoxAnswersAWindowHandler) {
    CUITestDriver driver;
    class Confirm : public WindowImplBase {
    public:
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
