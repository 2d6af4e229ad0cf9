// The modal login window (class "LoginDlg", layout "XML_LOGIN"): the login panel queues the
// sign-in task on the shared pool and closes with 1 when the task reports a complete sign-in
// (message 2022, wParam 199); the registration panel comes from its own layout. It fills its
// fields from the remembered login, applies the first language pack and sets the language
// flag. UI thread only; the tasks reach it through the table of open login windows, on this
// thread, by its window handle. The object deletes itself when its window is gone.
#pragma once

#include "foundation/controls/WndDPIBase.h"
#include "foundation/language/GlobalRegion.h"
#include "foundation/threads/CThreadPool.h"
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

    // More than three characters (UTF-8 code points).
    static bool IsValidAccount(const std::string& account);
    // 3 to 254 bytes of ASCII letters, digits, '_', '@' and '.'; one '@' with two bytes or more
    // before it and not last; one '.' after it, neither last nor right after the '@'.
    static bool IsValidEmail(const std::string& address);

protected:
    void OnClick(TNotifyUI& msg) override;

private:
    static constexpr UINT kCountdownTimer = 123;  // one tick a second while the send-code button waits
    // Posted by the pool when a queued registration task has ended, whatever its outcome.
    static constexpr UINT kRegistrationTaskEndedMessage = WM_USER + 1003;

    void OnItemSelect(TNotifyUI& msg);
    void OnFocusChange(TNotifyUI& msg, bool gained);
    void QueueLogin();
    // The registration panel (LoginWndRegistration.cpp).
    void FindRegistrationControls();
    std::wstring* TextCopyOf(const CEditUI* edit);
    // The key of the first check that fails, null when all pass; the code is checked only
    // for a submission.
    const wchar_t* FirstFailingRegistrationCheck(bool withCode) const;
    void SubmitRegistration();
    void SendVerificationCode();
    void CountDown();
    void ChoosePhoto();
    void FillRegionSelectors();
    void RefillRegionSelectors();
    void ListCities(int country);
    template <class T> T* Find(const wchar_t* name) { return dynamic_cast<T*>(m_pm.FindControl(name)); }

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
    // The registration panel's controls and the copies of its edits.
    CEditUI* registerAccountEdit = nullptr;
    std::wstring registerAccountText;
    CEditUI* registerShopEdit = nullptr;
    std::wstring registerShopText;
    CEditUI* registerEmailEdit = nullptr;  // "LoginRegUserPhone" holds the e-mail address
    std::wstring registerEmailText;
    CEditUI* registerNameEdit = nullptr;
    std::wstring registerNameText;
    CComboUI* countryCombo = nullptr;
    CComboUI* cityCombo = nullptr;
    CButtonUI* photoButton = nullptr;
    std::wstring photoPath;
    CEditUI* codeEdit = nullptr;
    std::wstring codeText;
    std::string registrationKey;  // from the last successful send-code request
    CButtonUI* sendCodeButton = nullptr;
    int countdown = 0;  // seconds before the send-code button is enabled again
    GlobalRegionList regions;
    CComboUI* languageCombo = nullptr;
    std::list<std::wstring> languageNames;
    int selectedCountry = 0;
    CThreadPool* threadPool;
    bool loginPending = false;         // a queued sign-in task has not ended yet
    bool registrationPending = false;  // a queued registration task has not ended yet
};
