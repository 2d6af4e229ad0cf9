// The password change dialog, opened by the main window's account button over the program's
// skin, signed in against the test service and driven through the test driver.
#include "ui/datacenter/DataModifyPasswordWnd.h"

#include "app/CMainWnd.h"
#include "foundation/cipher/CBm53AES.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/support/ProgramSkin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test goes through OpenDialog, which clicks the account button and runs the test's steps
// inside the dialog's own modal loop. When the dialog has closed, the fixture holds its return
// value in results and the texts its edits had at closing in closingTexts. The tests compare these
// with the message boxes, the recorded requests and the password the service now holds. The steps
// must close the dialog, by a button or by a successful change, or the click that opened it does
// not return.
constexpr const char* kUpdatePwdPath = "/api/kolt/user/updatePwd";
constexpr const wchar_t* kOld = L"DataModifyInitPwdEdits";
constexpr const wchar_t* kNew = L"DataModifyNewPwdEdits";
constexpr const wchar_t* kConfirm = L"DataModifyReNewPwdEdits";
constexpr const wchar_t* kOk = L"DataModifyPwd_OkBtn";
constexpr const wchar_t* kCancel = L"DataModifyPwd_CancelBtn";

// Notes the three edits' texts when the dialog is told to close, before its controls go.
class ClosingTexts : public IMessageFilterUI {
public:
    explicit ClosingTexts(CUITestDriver& driver) : driver(driver) {}
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool&) override {
        // At WM_CLOSE the controls still exist and can be read by name; once the dialog is
        // destroyed they cannot.
        if (uMsg == WM_CLOSE) {
            texts = {driver.Text(kOld).str(), driver.Text(kNew).str(), driver.Text(kConfirm).str()};
        }
        // The handled flag is left alone, so the dialog still gets the message and closes as
        // usual.
        return 0;
    }
    // Stays empty if no WM_CLOSE came, so comparing it with three empty strings also fails when
    // the dialog went without one.
    std::vector<std::wstring> texts;

private:
    CUITestDriver& driver;
};

class PasswordDialogTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseProgramSkin();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        GetAppGlobalData().loginUser.phonenumber = L"13812345678";
        MainWindowPages pages;
        // Wraps the real dialog to note its result, then passes that result on to the main window
        // unchanged.
        pages.passwordDialog = [this](HWND owner) {
            const int result = DataModifyPasswordWnd::ShowModifyPasswordDialog(owner);
            results.push_back(result);
            return result;
        };
        window = std::make_unique<CMainWnd>(nullptr, pages);
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 1280, 720);
        ASSERT_NE(hwnd, nullptr);
        // Forgets the sign-in, so that the request checks begin with the dialog.
        service.ClearRequests();
    }
    void TearDown() override {
        // A null handle is no window, so this also holds when SetUp stopped before opening one.
        if (IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
        driver.PumpUntilIdle();
        window.reset();
        // The main window ends the program's loop when it goes: take that quit request.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        ServiceFixture::TearDown();
    }

    // Clicks the account button; the steps run inside the dialog. The edits' texts at its
    // closing are kept in closingTexts.
    void OpenDialog(const std::function<void(CUITestDriver&)>& steps) {
        bool opened = false;
        ClosingTexts closing(driver);
        // Registered before the click, because the click runs the modal dialog and returns after
        // it has closed.
        driver.OnModal(L"DataModifyPasswordWnd", [&](CUITestDriver& d, CWindowWnd*) {
            opened = true;
            // Kept before the steps run, since they check that this window still stands and the
            // tests compare it with the owner of the boxes.
            dialog = d.Current();
            EXPECT_FALSE(IsWindowEnabled(hwnd));
            // The filter lives on this function's stack; that is long enough, as the dialog is
            // gone before OpenDialog returns.
            d.Manager()->AddMessageFilter(&closing);
            steps(d);
        });
        driver.Click(L"MainTelNumber");
        // Points the driver back at the main window after it has worked on the dialog.
        driver.Use(hwnd);
        driver.PumpUntilIdle();
        EXPECT_TRUE(opened);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_TRUE(driver.UnansweredModals().empty());
        closingTexts = closing.texts;
    }

    static void Fill(CUITestDriver& d, const std::wstring& oldText, const std::wstring& newText,
                     const std::wstring& confirmText) {
        for (const auto& [edit, text] : {std::pair{kOld, oldText}, {kNew, newText}, {kConfirm, confirmText}}) {
            // Clears the field with one backspace per character and then types, all as key input:
            // over "wrong-pass" that is 10 backspaces. An empty text just clears the field.
            d.TypeText(edit, std::wstring(d.Text(edit).GetLength(), VK_BACK) + text);
        }
    }
    static std::vector<std::wstring> Fields(CUITestDriver& d) {
        return {d.Text(kOld).str(), d.Text(kNew).str(), d.Text(kConfirm).str()};
    }
    // Every text the service or a message box saw: requests whole, the service's log, the boxes.
    std::vector<std::string> EverythingSeen() const {
        // Gathers all of it as UTF-8 strings, so that one substring search can look for a password
        // anywhere. Boxes are those of the whole test, not of the last dialog.
        std::vector<std::string> seen = service.LogLines();
        for (const RecordedRequest& request : service.Requests()) {
            seen.push_back(request.path + "?" + request.query + "\n" + request.body);
            seen.insert(seen.end(), request.headerLines.begin(), request.headerLines.end());
        }
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes()) {
            seen.push_back(UnicodeToUtf8(box.caption + L"\n" + box.text));
        }
        return seen;
    }

    CUITestDriver driver;
    std::unique_ptr<CMainWnd> window;
    HWND hwnd = nullptr;
    HWND dialog = nullptr;
    std::vector<int> results;
    std::vector<std::wstring> closingTexts;
};

TEST_F(PasswordDialogTest, TheAccountButtonOpensItModallyWithItsTextsAndTheCloseButtonGives16) {
    OpenDialog([&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"DataModifyInitPwdLabel").str(), L"原密码：");
        EXPECT_EQ(d.Text(L"DataModifyNewPwdLabel").str(), L"新密码：");
        EXPECT_EQ(d.Text(L"DataModifyReNewPwdLabel").str(), L"确认密码：");
        EXPECT_EQ(d.Text(kOk).str(), L"确定");
        EXPECT_EQ(d.Text(kCancel).str(), L"取消");
        EXPECT_EQ(d.Find(L"DataModifyPwdCloseBtn")->GetToolTip().str(), L"关闭");
        EXPECT_EQ(d.Find(L"DataModifyPwdTitle")->GetToolTip().str(), L"修改密码");
        const std::pair<const wchar_t*, const wchar_t*> placeholders[] = {
            {kOld, L"请输入原密码"}, {kNew, L"请输入新密码"}, {kConfirm, L"请输入确认密码"}};
        for (const auto& [name, placeholder] : placeholders) {
            auto* edit = d.FindAs<CEditUI>(name);
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_TRUE(edit->IsPasswordMode()) << name;
            // PaintedText is what appears on screen, here the placeholder, while Text gives the
            // field's real content.
            EXPECT_EQ(d.PaintedText(edit).str(), placeholder) << name;
        }
        Fill(d, L"demo-pass-1", L"Neu-Pass-2", L"");
        // "Neu-Pass-2" has ten characters, so ten asterisks are painted.
        EXPECT_EQ(d.PaintedText(d.Find(kNew)).str(), L"**********");
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/password-dialog.png"));
        const std::string faults = PaintedLayoutReport(*d.Manager());
        EXPECT_TRUE(faults.empty()) << faults;
        d.Click(L"DataModifyPwdCloseBtn");
    });
    // 16 marks the close button, apart from 0 for cancel and 1 for a changed password.
    EXPECT_EQ(results, std::vector<int>{16});
    // Two fields were filled above, so empty texts here show that the dialog wiped them before it
    // closed.
    EXPECT_EQ(closingTexts, std::vector<std::wstring>(3, L""));
    EXPECT_TRUE(service.RequestsTo(kUpdatePwdPath).empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(PasswordDialogTest, RefusedInputsWarnSendNothingAndCancelThenEmptiesTheFields) {
    struct Case {
        const wchar_t* oldText;
        const wchar_t* newText;
        const wchar_t* confirmText;
        const wchar_t* warning;
    };
    // The first three leave at least one field empty and get the general warning; the last fills
    // all three with passwords that do not match.
    const Case cases[] = {
        {L"", L"", L"", L"修改密码失败"},
        {L"demo-pass-1", L"Neu-Pass-2", L"", L"修改密码失败"},
        {L"", L"Neu-Pass-2", L"Neu-Pass-2", L"修改密码失败"},
        {L"demo-pass-1", L"Neu-Pass-2", L"neu-pass-2", L"两次输入密码不一致"},  // only the case differs
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> typed = {c.oldText, c.newText, c.confirmText};
        // The driver keeps the boxes of earlier cases, so each case counts from here.
        const std::size_t boxesBefore = driver.MessageBoxes().size();
        OpenDialog([&](CUITestDriver& d) {
            Fill(d, c.oldText, c.newText, c.confirmText);
            d.Click(kOk);
            EXPECT_TRUE(IsWindow(dialog));
            // A refusal keeps what was typed; the fields are emptied at closing.
            EXPECT_EQ(Fields(d), typed);
            d.Click(kCancel);
        });
        const std::vector<ardenix::MessageBoxRecord> boxes = driver.MessageBoxes();
        ASSERT_EQ(boxes.size(), boxesBefore + 1) << c.warning;
        EXPECT_EQ(boxes.back().text, c.warning);
        EXPECT_EQ(boxes.back().caption, L"警告");
        EXPECT_EQ(boxes.back().owner, dialog);
        EXPECT_EQ(closingTexts, std::vector<std::wstring>(3, L"")) << c.warning;
    }
    // One 0 per case, from cancel: a refused OK does not end the dialog and adds no result.
    EXPECT_EQ(results, std::vector<int>(std::size(cases), 0));
    EXPECT_TRUE(service.RequestsTo(kUpdatePwdPath).empty());
    EXPECT_EQ(service.PasswordOf(kUser), kPassword);
}

TEST_F(PasswordDialogTest, AWrongOldPasswordKeepsTheDialogAndTheRightOneChangesThePassword) {
    OpenDialog([&](CUITestDriver& d) {
        Fill(d, L"wrong-pass", L"Neu-Pass-2", L"Neu-Pass-2");
        d.Click(kOk);
        // Stops the steps if the box is missing, because its entry is read next.
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, L"修改密码失败，旧密码错误");
        EXPECT_EQ(driver.MessageBoxes()[0].caption, L"警告");
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(Fields(d), (std::vector<std::wstring>{L"wrong-pass", L"Neu-Pass-2", L"Neu-Pass-2"}));
        Fill(d, L"demo-pass-1", L"Neu-Pass-2", L"Neu-Pass-2");
        d.Click(kOk);
    });
    // A single result for two attempts: the wrong old password left the dialog open, and the right
    // one closed it with 1.
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(closingTexts, std::vector<std::wstring>(3, L""));
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);  // success shows nothing
    EXPECT_EQ(service.PasswordOf(kUser), "Neu-Pass-2");

    // Both passwords travel enciphered with the user-data key, and none is seen in clear.
    const std::vector<RecordedRequest> sent = service.RequestsTo(kUpdatePwdPath);
    // The refused attempt and the accepted one, in the order of the expected pairs.
    ASSERT_EQ(sent.size(), 2u);
    const std::pair<const char*, const char*> expected[] = {{"wrong-pass", "Neu-Pass-2"},
                                                            {"demo-pass-1", "Neu-Pass-2"}};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        std::string oldPlain, newPlain;
        AesDecryptUserData(sent[i].Param("oldPassword"), oldPlain);
        AesDecryptUserData(sent[i].Param("newPassword"), newPlain);
        EXPECT_EQ(oldPlain, expected[i].first);
        EXPECT_EQ(newPlain, expected[i].second);
    }
    for (const std::string& text : EverythingSeen()) {
        for (const char* password : {"wrong-pass", "demo-pass-1", "Neu-Pass-2"}) {
            EXPECT_EQ(text.find(password), std::string::npos) << text;
        }
    }
}

// A refusal that repeats what was typed would put a password in a box: the general failure
// text stands in for it.
TEST_F(PasswordDialogTest, ARefusalQuotingAPasswordIsNotShown) {
    // Tries a refusal that quotes the old password and one that quotes the new.
    for (const char* quoted : {"wrong-pass", "Neu-Pass-2"}) {
        // A prepared answer takes the place of the service's own for one request, so it has to be
        // set again for each round.
        service.AnswerNext(kUpdatePwdPath, 200, "application/json",
                           std::string(R"({"code":500,"msg":"密码 )") + quoted + R"( 不对"})");
        OpenDialog([&](CUITestDriver& d) {
            Fill(d, L"wrong-pass", L"Neu-Pass-2", L"Neu-Pass-2");
            d.Click(kOk);
            // The refusal leaves the dialog open, so the steps must cancel it themselves.
            d.Click(kCancel);
        });
        ASSERT_FALSE(driver.MessageBoxes().empty());
        EXPECT_EQ(driver.MessageBoxes().back().text, L"修改密码失败") << quoted;
    }
    EXPECT_EQ(service.RequestsTo(kUpdatePwdPath).size(), 2u);
    // The prepared answers bypassed the real change, so the password is still the old one.
    EXPECT_EQ(service.PasswordOf(kUser), kPassword);
}

TEST_F(PasswordDialogTest, APlaceholderReturnsWhenAFieldIsLeftEmpty) {
    OpenDialog([&](CUITestDriver& d) {
        auto* edit = d.FindAs<CEditUI>(kNew);
        ASSERT_NE(edit, nullptr);
        // Removes the placeholder, so that finding it later proves the dialog put it back.
        edit->SetTipValue(L"");
        d.TypeText(kNew, L"abc");
        // Clicking another edit takes the focus from this one, which is when the dialog looks at
        // the field it leaves.
        d.Click(kConfirm);
        EXPECT_EQ(std::wstring(edit->GetTipValue()), L"");  // a filled field keeps what it has
        EXPECT_EQ(d.PaintedText(edit).str(), L"***");
        // Three backspaces remove "abc", so the next loss of focus finds the field empty.
        d.TypeText(kNew, std::wstring(3, VK_BACK));
        d.Click(kConfirm);
        EXPECT_EQ(std::wstring(edit->GetTipValue()), L"请输入新密码");
        d.PumpUntilIdle();
        EXPECT_EQ(d.PaintedText(edit).str(), L"请输入新密码");
        d.Click(kCancel);
    });
    EXPECT_EQ(results, std::vector<int>{0});
}

}  // namespace
