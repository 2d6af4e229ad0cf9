// The login window opened from its layout in the skin folder and driven only through the test
// driver, with the real sign-in task on a pool against the test service, the remembered login
// in a registry folder of the test's own.
#include "app/ShowLoginWindow.h"

#include "foundation/account/RememberedLogin.h"
#include "foundation/cipher/CBm53AES.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WindowIcon.h"
#include "service/tasks/TaskMessage.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class LoginWndTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        setenv("ARDENIX_REGISTRY_DIR", registry.path().c_str(), 1);
        CPaintManagerUI::SetResourceType(UILIB_FILE);
        CPaintManagerUI::SetResourcePath(Utf8ToUnicode(ARDENIX_SKIN_DIR).c_str());
        ASSERT_TRUE(CResourceManager::GetInstance()->LoadResource(L"res.xml"));
        ASSERT_TRUE(SetCurrentLanguage(GetDefaultLanguageName()));
        service.ClearRequests();
    }
    void TearDown() override {
        pool.reset();  // a sign-in task still running ends here
        CResourceManager::GetInstance()->Release();
        CPaintManagerUI::SetResourcePath(L"");
        unsetenv("ARDENIX_REGISTRY_DIR");
        ServiceFixture::TearDown();
    }

    // Opens the window modally with `drive` answering it; the modal result.
    UINT Show(const std::function<void(CUITestDriver&)>& drive) {
        driver.OnModal(L"LoginDlg", [&](CUITestDriver& d, CWindowWnd* window) {
            hwnd = window->GetHWND();
            drive(d);
        });
        return ShowLoginWindow(nullptr, Text(L"LoginOk"), pool.get());
    }

    static void Remember(const std::string& account, const std::string& password) {
        std::vector<std::string> login{account, password};
        AccessRememberedLogin(login, false);
    }

    // The user names of the sign-in requests, in order.
    std::vector<std::string> SignInUsers() const {
        std::vector<std::string> users;
        for (const RecordedRequest& request : service.RequestsTo("/api/kolt/login.json")) {
            std::string plain;
            AesDecryptUserData(request.body, plain);
            Json::Value body;
            users.push_back(ParseJson(plain, body) ? body["username"].asString() : "<unreadable>");
        }
        return users;
    }

    static bool SignedIn(CUITestDriver& d, HWND window) {
        return d.PumpUntil([window] { return !IsWindow(window); });
    }

    // Clicks OK until the window takes it (a task that has just failed may still be ending).
    static void ClickOkUntilQueued(CUITestDriver& d) {
        for (int i = 0; i < 200; ++i) {
            d.Click(L"Mode1LoginOkBtn");
            if (d.Text(L"Mode1LoginMess").str() == Text(L"LoginMess"))
                return;
            d.PumpUntil([] { return false; }, 10ms);
        }
        ADD_FAILURE() << "OK queued nothing";
    }

    TestFolder registry;
    CUITestDriver driver;
    HWND hwnd = nullptr;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
};

TEST_F(LoginWndTest, ARememberedLoginFillsBothFieldsAndOkSignsInWithIt) {
    Remember(kUser, kPassword);
    const UINT result = Show([&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"Mode1LoginUser").str(), L"demo");
        EXPECT_EQ(d.Text(L"Mode1LoginPassword").str(), L"demo-pass-1");
        auto* password = d.FindAs<CEditUI>(L"Mode1LoginPassword");
        ASSERT_NE(password, nullptr);
        EXPECT_TRUE(password->IsPasswordMode());
        EXPECT_EQ(d.PaintedText(password).str(), L"***********");   // masked
        EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);  // the logo's window icon
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/LoginWnd-remembered.png"));
        const std::string faults = PaintedLayoutReport(*d.Manager());
        EXPECT_TRUE(faults.empty()) << faults;
        d.Click(L"Mode1LoginOkBtn");
        EXPECT_TRUE(SignedIn(d, hwnd));
    });
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(SignInUsers(), std::vector<std::string>{kUser});
}

TEST_F(LoginWndTest, TypedTextsAreUsedWhenOkIsClickedStraightAway) {
    Remember(kUser, "an-old-password");
    const UINT result = Show([&](CUITestDriver& d) {
        d.TypeText(L"Mode1LoginPassword", std::wstring(15, VK_BACK) + L"demo-pass-1");
        d.Click(L"Mode1LoginOkBtn");  // the edit loses the focus to the button first
        EXPECT_TRUE(SignedIn(d, hwnd));
    });
    EXPECT_EQ(result, 1u);
    std::vector<std::string> remembered;
    ASSERT_TRUE(AccessRememberedLogin(remembered, true));
    EXPECT_EQ(remembered, (std::vector<std::string>{kUser, kPassword}));
}

TEST_F(LoginWndTest, AnEmptyFieldShowsItsMessageAndQueuesNothing) {
    const UINT result = Show([&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"Mode1LoginUser").str(), L"");
        d.TypeText(L"Mode1LoginUser", L"demo");
        d.Click(L"Mode1LoginOkBtn");
        EXPECT_EQ(d.Text(L"Mode1LoginMess").str(), Text(L"MainWndDesignNoUserMessage"));
        EXPECT_FALSE(d.IsVisible(L"Mode1LoginMessGif"));
        d.PumpUntil([] { return false; }, 100ms);
        EXPECT_TRUE(IsWindow(hwnd));
        d.Click(L"Mode1LoginClosebtn");
    });
    EXPECT_EQ(result, 0u);
    pool.reset();
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(LoginWndTest, OnlyTheSignInCodeClosesWithOneWhateverItsPageCode) {
    const UINT result = Show([&](CUITestDriver& d) {
        PostMessageW(hwnd, kTaskMessage, static_cast<WPARAM>(TaskResult::JobDone), 0);
        PostMessageW(hwnd, kTaskMessage, 198, 199);
        d.PumpUntilIdle();
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(d.Text(L"Mode1LoginMess").str(), L"");
        PostMessageW(hwnd, kTaskMessage, static_cast<WPARAM>(TaskResult::SignInFinished), 12345);
        d.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(hwnd));
    });
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(Show([](CUITestDriver& d) { d.Click(L"Mode1LoginClosebtn"); }), 0u);
}

TEST_F(LoginWndTest, AWrongPasswordShowsTheServiceReasonAndASecondTrySucceeds) {
    const UINT result = Show([&](CUITestDriver& d) {
        d.TypeText(L"Mode1LoginUser", L"demo");
        d.TypeText(L"Mode1LoginPassword", L"wrong");
        d.Click(L"Mode1LoginOkBtn");
        ASSERT_TRUE(d.PumpUntil([&] { return d.Text(L"Mode1LoginMess").str() != Text(L"LoginMess"); }));
        const std::wstring reason = d.Text(L"Mode1LoginMess").str();
        EXPECT_FALSE(reason.empty());
        EXPECT_FALSE(d.IsVisible(L"Mode1LoginMessGif"));
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/LoginWnd-refused.png"));

        d.TypeText(L"Mode1LoginPassword", std::wstring(5, VK_BACK) + L"demo-pass-1");
        ClickOkUntilQueued(d);
        EXPECT_TRUE(SignedIn(d, hwnd));
    });
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(SignInUsers(), (std::vector<std::string>{kUser, kUser}));
}

TEST_F(LoginWndTest, AStalledSignInShowsItsWaitTakesNoSecondClickAndOutlivesTheWindow) {
    Remember(kUser, kPassword);
    service.FailNext("/api/kolt/login.json", AnswerFault::Stall);
    const UINT result = Show([&](CUITestDriver& d) {
        d.Click(L"Mode1LoginOkBtn");
        EXPECT_EQ(d.Text(L"Mode1LoginMess").str(), Text(L"LoginMess"));
        EXPECT_TRUE(d.IsVisible(L"Mode1LoginMessGif"));
        ASSERT_TRUE(d.PumpUntil([&] { return service.RequestsTo("/api/kolt/login.json").size() == 1; }));
        d.Click(L"Mode1LoginOkBtn");  // the first task is still waiting: nothing more is queued
        d.PumpUntil([] { return false; }, 100ms);
        EXPECT_EQ(service.RequestsTo("/api/kolt/login.json").size(), 1u);
        d.Click(L"Mode1LoginClosebtn");
    });
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(IsWindow(hwnd));
    // The stalled answer now fails; the task finds its window gone and touches nothing.
    service.Stop();
    pool.reset();
    EXPECT_EQ(SignInUsers(), std::vector<std::string>{kUser});
}

TEST_F(LoginWndTest, TheChinesePackSetsTheTextsTheFlagAndThePlaceholders) {
    SetEnglishLanguage(true);
    Remember(kUser, kPassword);
    const UINT result = Show([&](CUITestDriver& d) {
        EXPECT_FALSE(IsEnglishLanguage());
        EXPECT_EQ(d.Text(L"Mode1LoginVersion").str(), Text(L"MainWndCurrentVersion") + L"V1.1.07");
        EXPECT_EQ(d.Text(L"LoginRegist").str(), Text(L"LoginOk"));  // crossed names
        EXPECT_EQ(d.Text(L"LoginLogin").str(), Text(L"LoginRegist"));
        EXPECT_EQ(d.Text(L"Mode1LoginOkBtn").str(), Text(L"LoginOk"));
        EXPECT_TRUE(d.IsSelected(L"LoginRegist"));
        EXPECT_TRUE(d.IsVisible(L"Mode1LoginUser"));
        EXPECT_FALSE(d.IsVisible(L"LoginLanguage"));
        EXPECT_EQ(d.Items(L"LoginLanguage"), std::vector<CDuiString>{L"简体中文"});
        EXPECT_EQ(d.Text(L"Mode1LoginMess").str(), L"");
        EXPECT_FALSE(d.IsVisible(L"Mode1LoginMessGif"));

        // Emptied and left, the account edit shows its placeholder again.
        auto* account = d.FindAs<CEditUI>(L"Mode1LoginUser");
        ASSERT_NE(account, nullptr);
        account->SetTipValue(L"");
        d.TypeText(L"Mode1LoginUser", std::wstring(6, VK_BACK));
        d.Click(L"Mode1LoginPassword");
        EXPECT_EQ(d.Text(L"Mode1LoginUser").str(), L"");
        EXPECT_EQ(std::wstring(account->GetTipValue()), Text(L"LoginUseTips"));
        account->Invalidate();
        d.PumpUntilIdle();
        EXPECT_EQ(d.PaintedText(account).str(), Text(L"LoginUseTips"));
        d.Click(L"Mode1LoginOkBtn");  // the copy is empty now
        EXPECT_EQ(d.Text(L"Mode1LoginMess").str(), Text(L"MainWndDesignNoUserMessage"));
        d.Click(L"Mode1LoginClosebtn");
    });
    EXPECT_EQ(result, 0u);
}

TEST_F(LoginWndTest, ADpiChangeRescalesTheLayoutAndMovesTheWindow) {
    const UINT result = Show([&](CUITestDriver& d) {
        RECT window{};
        GetWindowRect(hwnd, &window);
        EXPECT_EQ(window.right - window.left, 900);
        EXPECT_EQ(window.bottom - window.top, 584);
        EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_THICKFRAME, 0);
        const RECT button = d.Rect(L"Mode1LoginOkBtn");

        RECT suggested{40, 30, 40 + 1350, 30 + 876};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        d.PumpUntilIdle();
        GetWindowRect(hwnd, &window);
        EXPECT_EQ(window.left, 40);
        EXPECT_EQ(window.top, 30);
        EXPECT_EQ(window.right - window.left, 1350);
        EXPECT_EQ(window.bottom - window.top, 876);
        const RECT scaled = d.Rect(L"Mode1LoginOkBtn");
        EXPECT_EQ(scaled.bottom - scaled.top, (button.bottom - button.top) * 3 / 2);
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/LoginWnd-144dpi.png"));
        d.Click(L"Mode1LoginClosebtn");
    });
    EXPECT_EQ(result, 0u);
}

}  // namespace
