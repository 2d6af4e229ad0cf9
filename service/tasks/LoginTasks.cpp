#include "service/tasks/LoginTasks.h"

#include "foundation/account/MenuPermissions.h"
#include "foundation/account/RememberedLogin.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "service/AccountRequests.h"
#include "service/LoginRequests.h"
#include "service/LoginState.h"
#include "service/RequestFrame.h"
#include "service/RoleMenuNode.h"
#include "service/cache/AppGlobalData.h"
#include "service/cache/DownloadCarDataList.h"
#include "service/tasks/LoginPage.h"
#include "service/tasks/LoginWindowTable.h"
#include "service/tasks/TaskMessage.h"

#include <set>
#include <string>
#include <vector>

namespace {

const wchar_t* const kUnknownAccountAnswer = L"用户不存在/密码错误";

void ShowLoginFailure(HWND window, std::wstring text) {
    if (text == kUnknownAccountAnswer) {
        text = GetLanguageText(L"MainWndDesignNoUserMessage");
    }
    RunOnLoginWindow(window, [&](LoginPage& page) { page.SetLoginMessage(text, false); });
}

// A sign-in refused after the service accepted the password ends the session it opened.
void SignOut() {
    std::wstring ignored;
    RequestLoginOut(ignored);
    ClearLoginState();
}

// Sets the cache's account filter and loads its first page; failures show as empty lists.
template <class Cache> void LoadUserFirstPage(Cache& cache, const std::wstring& userId, std::wstring& errorText) {
    cache.SetUserName(userId);
    cache.LoadFirstPage(errorText, L"", 0);
}

}  // namespace

int TaskLogin(WPARAM first, LPARAM) {
    const HWND window = reinterpret_cast<HWND>(first);
    std::string account;
    std::string password;
    if (window == nullptr || !RunOnLoginWindow(window, [&](LoginPage& page) { page.GetAccount(account, password); })) {
        return 0;
    }

    std::wstring errorText;
    if (!RequestLogin(account, password, errorText)) {
        ShowLoginFailure(window, errorText);
        return 0;
    }
    AppGlobalData& global = GetAppGlobalData();
    std::set<std::string> permissions;
    // An answer without ids must not leave a previous sign-in's.
    global.loginRoleId.clear();
    global.loginUserId.clear();
    if (!RequestGetInfo(permissions, global.loginRoleId, global.loginUserId, errorText)) {
        SignOut();
        ShowLoginFailure(window, errorText);
        return 0;
    }
    if (!RequestUserGetInfo(UnicodeToUtf8(global.loginUserId), global.loginUser, errorText)) {
        SignOut();
        ShowLoginFailure(window, GetLanguageText(L"MainWndDesignCannotGetUserMessage"));
        return 0;
    }
    if (global.loginUser.userType == L"0") {
        SignOut();
        ShowLoginFailure(window, GetLanguageText(L"MainWndDesignNoUserMessage"));
        return 0;
    }
    std::vector<RoleMenuNode> menus;  // asked for the role's sake only
    if (!RequestMenuRoleMenuTreeselect(global.loginRoleId, menus, errorText)) {
        SignOut();
        ShowLoginFailure(window, errorText);
        return 0;
    }
    std::vector<CProjectData> carData;
    if (!DownloadCarDataList(carData)) {
        SignOut();
        ShowLoginFailure(window, GetLanguageText(L"MainWndDesignNoUserMessageData"));
        return 0;
    }
    LoadUserFirstPage(global.cutingLogCache, global.loginUserId, errorText);
    LoadUserFirstPage(global.userDrawCache, global.loginUserId, errorText);
    LoadUserFirstPage(global.userLoveDrawCache, global.loginUserId, errorText);
    SetMenuPermissions(global.menuPermissions, permissions);
    global.carDataTree.SetData(carData);
    permissions.clear();

    // Only a complete sign-in is remembered.
    std::vector<std::string> credentials{account, password};
    AccessRememberedLogin(credentials, false);
    PostTaskMessage(window, TaskResult::SignInFinished, TaskPage::Dialog);

    LoadUserFirstPage(global.saveConverCache, global.loginUserId, errorText);
    global.cutMacParamList.Load(errorText);
    return 1;
}

int TaskRegister(WPARAM first, LPARAM) {
    const HWND window = reinterpret_cast<HWND>(first);
    RegistrationInputs inputs;
    if (window == nullptr ||
        !RunOnLoginWindow(window, [&](LoginPage& page) { inputs = page.GetRegistrationInputs(); })) {
        return 0;
    }
    std::wstring errorText;
    const bool registered =
        RequestRegister(inputs.account, inputs.shopName, inputs.country, inputs.city, inputs.email, inputs.picturePath,
                        inputs.verificationCode, inputs.registrationKey, errorText);
    if (!registered && errorText.empty()) {
        errorText = UnknownErrorText();  // no answer to tell the user
    }
    RunOnLoginWindow(window, [&](LoginPage& page) {
        page.SetRegisterMessage(errorText);
        if (registered) {
            page.SetLoginMessage(L"", false);
            page.ShowSignInPanel();
        }
    });
    return 0;
}
