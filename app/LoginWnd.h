// The modal login window (class "LoginDlg", layout "XML_LOGIN"): the login panel queues the
// sign-in task on the shared pool and closes with 1 when the task reports a complete sign-in
// (message 2022, wParam 199); the registration panel comes from its own layout. It fills its
// fields from the remembered login, applies the first language pack and sets the language
// flag. UI thread only; the tasks reach it through the table of open login windows, on this
// thread, by its window handle. The object deletes itself when its window is gone.
#pragma once

#include "foundation/CThreadPool.h"
#include "foundation/GlobalRegion.h"
#include "foundation/WndDPIBase.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "service/tasks/LoginPage.h"

#include <list>
#include <string>

class LoginWnd : public WndDPIBase, public LoginPage {
public:
    // pool: the shared pool, not owned; it outlives the window.
    explicit LoginWnd(CThreadPool* pool);
    ~LoginWnd() override;

    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(TNotifyUI& msg) override;

    // The tasks' calls (LoginPage), on the window's thread.
    void GetAccount(std::string& account, std::string& password) override;
    RegistrationInputs GetRegistrationInputs() override;
    void SetLoginMessage(const std::wstring& text, bool waiting) override;
    void SetRegisterMessage(const std::wstring& text) override;
    void ShowSignInPanel() override;

    // Sets the controls' texts of the named pack (already current) and the language flag.
    void ApplyLanguageTexts(const std::wstring& packName);

protected:
    void OnClick(TNotifyUI& msg) override;

private:
    void OnItemSelect(TNotifyUI& msg);
    void OnFocusChange(TNotifyUI& msg, bool gained);
    void QueueLogin();
    template <class T> T* Find(const wchar_t* name);

    COptionUI* loginTabOption = nullptr;         // "LoginRegist": the login panel's tab
    COptionUI* registrationTabOption = nullptr;  // "LoginLogin": the registration panel's tab
    CTabLayoutUI* panelSwitch = nullptr;
    CContainerUI* loginMode = nullptr;
    CControlUI* leftBackground = nullptr;
    CLabelUI* loginMessage = nullptr;
    CLabelUI* registerMessage = nullptr;
    CContainerUI* waitingAnimation = nullptr;
    CButtonUI* closeButton = nullptr;
    CButtonUI* minimizeButton = nullptr;
    CButtonUI* loginButton = nullptr;
    CButtonUI* registerSubmitButton = nullptr;
    CEditUI* accountEdit = nullptr;
    std::wstring accountText;
    CEditUI* passwordEdit = nullptr;
    std::wstring passwordText;
    CControlUI* logo = nullptr;
    CControlUI* versionLabel = nullptr;
    CLabelUI* titleTipsLabel = nullptr;
    CLabelUI* titleLabel = nullptr;
    int countdown = 0;
    GlobalRegionList regions;
    CComboUI* languageCombo = nullptr;
    std::list<std::wstring> languageNames;
    int selectedCountry = 0;
    CThreadPool* threadPool;
    bool loginPending = false;  // a queued sign-in task has not ended yet
};
