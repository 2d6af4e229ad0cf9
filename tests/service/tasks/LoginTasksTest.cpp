// The sign-in and registration tasks on the pool against the test service: the requests in
// order, the signed-in data, the texts each failure leaves in the login window's labels
// (changed on the window's thread) and the remembered login.
#include "service/tasks/LoginTasks.h"

#include "foundation/account/MenuPermissions.h"
#include "foundation/account/RememberedLogin.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "service/LoginState.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/LoginPage.h"
#include "service/tasks/LoginWindowTable.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/TaskMessage.h"
#include "tests/service/ServiceFixture.h"
#include "tests/service/tasks/StepServingWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Each sign-in or registration test sets the window's inputs and the service's next answers, calls
// Run, then compares the task's return value, the recorded requests and what the window kept. Run
// pumps the UI thread while the pool thread works, so the window's fields are written between two
// points of the test and need no lock. The remembered login arrives through a hook instead and is
// read under rememberedLock. The last test needs neither window nor service and calls
// SetMenuPermissions directly.
const std::string kJson = "application/json";

// Window and login page in one object: the fixture enters it in the login window table under its
// handle, and a task receives just that handle. Every page override calls Touch first, and the
// tests check offThread afterwards.
class RecordingLoginWindow : public StepServingWindow, public LoginPage {
public:
    struct Shown {
        std::wstring text;
        bool waiting = true;
    };

    void GetAccount(std::string& accountOut, std::string& passwordOut) override {
        Touch();
        accountOut = account;
        passwordOut = password;
    }
    RegistrationInputs GetRegistrationInputs() override {
        Touch();
        return registration;
    }
    // Appends instead of overwriting, so a test can tell one message from several and see that an
    // old one was left alone.
    void SetLoginMessage(const std::wstring& text, bool waiting) override {
        Touch();
        loginMessages.push_back({text, waiting});
    }
    void SetRegisterMessage(const std::wstring& text) override {
        Touch();
        registerMessages.push_back(text);
    }
    void ShowSignInPanel() override {
        Touch();
        ++signInPanelShown;
    }

    std::string account;
    std::string password;
    RegistrationInputs registration;
    // UI thread only, read by the test between runs.
    std::vector<Shown> loginMessages;
    std::vector<std::wstring> registerMessages;
    int signInPanelShown = 0;
    std::vector<WPARAM> posted;

protected:
    LPCTSTR GetWindowClassName() const override { return L"RecordingLoginWindow"; }
    // Keeps the result code alone; the second message parameter is dropped, so these tests do not
    // check which page was named.
    void OnTaskMessage(WPARAM result, LPARAM) override { posted.push_back(result); }
};

class LoginTasksTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        hwnd = driver.Open(&window);
        ASSERT_NE(hwnd, nullptr);
        AddLoginWindow(hwnd, &window);
        window.account = kUser;
        window.password = kPassword;
        // The hook serves both directions: read is true when credentials are asked for and false
        // when they are to be stored. Only stores are recorded; a read returns true with the
        // vector left as it came.
        SetRememberedLoginHook([this](std::vector<std::string>& credentials, bool read) {
            std::lock_guard<std::mutex> guard(rememberedLock);
            if (!read) {
                remembered.push_back(credentials);
                // The request count at the moment of storing shows where in the sign-in sequence
                // the login was remembered.
                requestsWhenRemembered = service.Requests().size();
            }
            return true;
        });
        // Drops whatever was requested during set-up, so the counts and indexes in the tests begin
        // with the task's own first request.
        service.ClearRequests();
    }
    void TearDown() override {
        // The pool is released before the table entry and the hook, since a task on it uses both.
        pool.reset();
        RemoveLoginWindow(hwnd);
        // The hook captures this, so it has to be gone before the fixture is destroyed.
        SetRememberedLoginHook(nullptr);
        ServiceFixture::TearDown();
    }

    // Runs a task on the pool with the window's handle as first argument and returns its result.
    // The value -1 means "not finished yet", so a task that itself returned -1 would look as if it
    // never ended.
    int Run(TaskFunction task) {
        // Shared with the lambda, so a task that is still running when the wait gives up writes to
        // memory that still exists.
        auto result = std::make_shared<std::atomic<int>>(-1);
        EXPECT_TRUE(pool->PostTask(
            [task, result](WPARAM first, LPARAM second) {
                *result = task(first, second);
                return 0;
            },
            reinterpret_cast<WPARAM>(hwnd), 0));
        // Pumps instead of blocking: this thread owns the window, and a task waiting for it to
        // answer would otherwise never finish.
        EXPECT_TRUE(driver.PumpUntil([result] { return result->load() != -1; }));
        // The result can be set while messages are still queued; draining them makes the window's
        // record complete before the test reads it.
        driver.PumpUntilIdle();
        return *result;
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : service.Requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    CUITestDriver driver;
    RecordingLoginWindow window;
    HWND hwnd = nullptr;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(1, 2);
    std::mutex rememberedLock;
    std::vector<std::vector<std::string>> remembered;  // guarded by rememberedLock
    std::size_t requestsWhenRemembered = 0;            // guarded by rememberedLock
};

TEST_F(LoginTasksTest, SignInMakesItsRequestsInOrderAndFillsTheSignedInData) {
    // Lists without rows: no thumbnail downloads between the sign-in's own requests.
    for (const char* list : {"cutLogs", "userDraws", "favourites"}) {
        service.SetCollection(list, Json::Value(Json::arrayValue));
    }
    ASSERT_EQ(Run(TaskLogin), 1);

    const std::vector<std::string> paths = Paths();
    // Stops the test on a wrong count, because the loop below indexes paths by the positions of
    // the expected list.
    ASSERT_EQ(paths.size(), 11u) << testing::PrintToString(paths);
    const std::vector<std::string> api = {
        "/api/kolt/login.json",         "/api/kolt/getInfo",
        "/api/kolt/user/getInfo",       "/api/kolt/menu/roleMenuTreeselect",
        "/api/kolt/draw/getPubf",       "",  // the published file's link
        "/api/kolt/cut/list",           "/api/kolt/userdraw/list",
        "/api/kolt/draw/favouriteList", "/api/kolt/userdraw/list",
        "/api/kolt/cutmacparam/list",
    };
    for (std::size_t i = 0; i < api.size(); ++i) {
        if (api[i].empty()) {
            // An empty entry marks a request whose exact path is left open. rfind from position 0
            // gives 0 only when the text starts with "/api/", so anything else passes.
            EXPECT_NE(paths[i].rfind("/api/", 0), 0u) << paths[i];
        } else {
            EXPECT_EQ(paths[i], api[i]) << i;
        }
    }
    const std::vector<RecordedRequest> requests = service.Requests();
    EXPECT_EQ(requests[2].Param("userId"), "1");
    EXPECT_EQ(requests[3].Param("roleId"), "1");
    {
        std::lock_guard<std::mutex> guard(rememberedLock);
        EXPECT_EQ(remembered, (std::vector<std::vector<std::string>>{{kUser, kPassword}}));
        // Nine requests are indexes 0 to 8 of the list above, which leaves the second
        // userdraw/list and cutmacparam/list to follow the store.
        EXPECT_EQ(requestsWhenRemembered, 9u);  // after the favourites, before the save-and-convert page
    }
    EXPECT_EQ(window.posted, std::vector<WPARAM>{static_cast<WPARAM>(TaskResult::SignInFinished)});
    EXPECT_TRUE(window.loginMessages.empty());
    EXPECT_FALSE(window.offThread);

    const AppGlobalData& global = GetAppGlobalData();
    EXPECT_EQ(global.loginRoleId, "1");
    EXPECT_EQ(global.loginUserId, L"1");
    EXPECT_EQ(global.loginUser.userType, L"1");
    EXPECT_EQ(global.menuPermissions.size(), 48u);
    EXPECT_TRUE(global.menuPermissions.at(L"CustomerManage"));
    EXPECT_TRUE(global.menuPermissions.at(L"SystemConfig"));
    // A menu that is not granted is still a key with the value false; at() would throw if it were
    // absent.
    EXPECT_FALSE(global.menuPermissions.at(L"CustomerAdd"));
    EXPECT_FALSE(AccessToken().empty());
}

TEST_F(LoginTasksTest, EachFailingStepShowsItsTextPostsNothingAndRemembersNothing) {
    const std::string success = R"({"code":200,"msg":"ok",)";
    const struct {
        const char* name;
        // Called inside the loop, not while the table is built, so each fault is set up just
        // before the run it is meant for.
        std::function<void()> arrange;
        std::optional<std::wstring> text;  // none: the service's own text, not empty
        // True for the cases where login.json has already succeeded: the later failure must then
        // send one loginout and empty both tokens. The first two cases fail at login.json itself
        // and send none.
        bool signsOut;
    } cases[] = {
        {"refused password", [&] { window.password = "wrong"; }, std::nullopt, false},
        {"unknown account",
         [&] { service.AnswerNext("/api/kolt/login.json", 200, kJson, R"({"code":500,"msg":"用户不存在/密码错误"})"); },
         Text(L"MainWndDesignNoUserMessage"), false},
        {"getInfo 500", [&] { service.FailNext("/api/kolt/getInfo", AnswerFault::ServerError); }, std::nullopt, true},
        {"empty user",
         [&] { service.AnswerNext("/api/kolt/getInfo", 200, kJson, success + R"("permissions":[],"user":{}})"); },
         Text(L"MainWndDesignCannotGetUserMessage"), true},
        {"user type 0",
         [&] {
             service.AnswerNext("/api/kolt/user/getInfo", 200, kJson,
                                success + R"("data":{"userId":"1","userType":"0"}})");
         },
         Text(L"MainWndDesignNoUserMessage"), true},
        {"number menus",
         [&] { service.AnswerNext("/api/kolt/menu/roleMenuTreeselect", 200, kJson, success + R"("menus":5})"); },
         Text(L"MainWndDesignUnknowError1"), true},
        {"getPubf fails", [&] { service.FailNext("/api/kolt/draw/getPubf", AnswerFault::ServerError); },
         Text(L"MainWndDesignNoUserMessageData"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the first case, which leaves a wrong password in the window.
        window.password = kPassword;
        window.loginMessages.clear();
        ClearLoginState();
        c.arrange();
        service.ClearRequests();

        EXPECT_EQ(Run(TaskLogin), 0);
        ASSERT_EQ(window.loginMessages.size(), 1u);
        EXPECT_FALSE(window.loginMessages[0].waiting);
        if (c.text) {
            EXPECT_EQ(window.loginMessages[0].text, *c.text);
        } else {
            EXPECT_FALSE(window.loginMessages[0].text.empty());
        }
        // posted and remembered are not cleared between cases, so one stray entry would fail its
        // own case and the ones after it.
        EXPECT_TRUE(window.posted.empty());
        EXPECT_EQ(service.RequestsTo("/api/kolt/loginout").size(), c.signsOut ? 1u : 0u);
        if (c.signsOut) {
            EXPECT_TRUE(AccessToken().empty());
            EXPECT_TRUE(RefreshToken().empty());
        }
        // The guard ends with the loop body. Held across the next Run, it would block the hook,
        // which takes the same mutex on storing.
        std::lock_guard<std::mutex> guard(rememberedLock);
        EXPECT_TRUE(remembered.empty());
    }
    EXPECT_FALSE(window.offThread);

    window.password = kPassword;
    // A plain sign-in after seven failures shows that none of them left anything behind that
    // hinders the next attempt.
    EXPECT_EQ(Run(TaskLogin), 1);
    EXPECT_EQ(window.posted, std::vector<WPARAM>{static_cast<WPARAM>(TaskResult::SignInFinished)});
    std::lock_guard<std::mutex> guard(rememberedLock);
    EXPECT_EQ(remembered.size(), 1u);
}

TEST_F(LoginTasksTest, RegistrationShowsTheServiceTextAndReturnsToSignIn) {
    window.registration = {"new-shop", "Shop", "shop@example.com", "CN", "Beijing", "/nonexistent.png", "000000", "k"};
    // An earlier entry makes both outcomes visible: the refused registration must leave the count
    // at 1, the accepted one adds an empty text as entry 2.
    window.loginMessages.push_back({L"old", true});
    EXPECT_EQ(Run(TaskRegister), 0);  // no code was requested: refused
    ASSERT_EQ(window.registerMessages.size(), 1u);
    EXPECT_FALSE(window.registerMessages[0].empty());
    EXPECT_EQ(window.signInPanelShown, 0);
    EXPECT_EQ(window.loginMessages.size(), 1u);

    service.AnswerNext("/api/kolt/register", 200, kJson, R"({"code":200,"msg":"注册成功","success":true})");
    // The task returns 0 after success as well as after refusal, so the outcome is read from the
    // messages and the panel count.
    EXPECT_EQ(Run(TaskRegister), 0);
    ASSERT_EQ(window.registerMessages.size(), 2u);
    EXPECT_EQ(window.registerMessages[1], L"注册成功");
    EXPECT_EQ(window.signInPanelShown, 1);
    ASSERT_EQ(window.loginMessages.size(), 2u);
    EXPECT_EQ(window.loginMessages[1].text, L"");
    EXPECT_FALSE(window.loginMessages[1].waiting);
    EXPECT_TRUE(window.posted.empty());
    EXPECT_FALSE(window.offThread);
}

TEST_F(LoginTasksTest, AWindowNotInTheTableIsNeitherAskedNorSignedIn) {
    // The window itself stays open; just its table entry goes. TearDown removes the same handle
    // again, so a second removal has to be harmless.
    RemoveLoginWindow(hwnd);
    EXPECT_EQ(Run(TaskLogin), 0);
    EXPECT_EQ(Run(TaskRegister), 0);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(window.loginMessages.empty());
    EXPECT_TRUE(window.registerMessages.empty());
    EXPECT_TRUE(window.posted.empty());
}

TEST(MenuPermissionsTest, OnlyExactCodesGrantAndEveryKeyStays) {
    MenuPermissionMap menus;
    // An empty grant list still creates all 48 keys, each with the value false.
    SetMenuPermissions(menus, {});
    EXPECT_EQ(menus.size(), 48u);
    for (const auto& [key, allowed] : menus) {
        EXPECT_FALSE(allowed) << UnicodeToUtf8(key);
    }
    EXPECT_EQ(menus.count(L"CResetGuid"), 1u);

    // One exact code, one unknown and one in the wrong case: only CustomerAdd turns true, and the
    // unknown code adds no 49th key.
    SetMenuPermissions(menus, {"CustomerAdd", "NoSuchMenu", "customeredit"});
    EXPECT_EQ(menus.size(), 48u);
    for (const auto& [key, allowed] : menus) {
        EXPECT_EQ(allowed, key == L"CustomerAdd") << UnicodeToUtf8(key);
    }
    SetMenuPermissions(menus, {"DrawingDel"});  // a second set replaces the first
    EXPECT_FALSE(menus.at(L"CustomerAdd"));
    EXPECT_TRUE(menus.at(L"DrawingDel"));
    // count is used because the key must be absent, not merely false.
    EXPECT_EQ(menus.count(L"DrawingModify"), 0u);
}

}  // namespace
