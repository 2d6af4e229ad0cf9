// What the sign-in and registration tasks use of the login window (LoginWnd). Every call
// reads or changes the window's controls, so the tasks make them on the window's thread, and
// only through the table of open login windows (LoginWindowTable.h).
#pragma once

#include "platform/win32/WinDef.h"

#include <string>

// The registration panel's inputs as UTF-8, with the key of the last verification-code request.
struct RegistrationInputs {
    std::string account;
    std::string shopName;
    std::string email;
    std::string country;
    std::string city;
    std::string picturePath;
    std::string verificationCode;
    std::string registrationKey;
};

class LoginPage {
public:
    // Account and password as UTF-8: the fields' texts or the remembered login.
    virtual void GetAccount(std::string& account, std::string& password) = 0;
    virtual RegistrationInputs GetRegistrationInputs() = 0;
    // With waiting false the busy animation is hidden and the label shows the text.
    virtual void SetLoginMessage(const std::wstring& text, bool waiting) = 0;
    virtual void SetRegisterMessage(const std::wstring& text) = 0;
    // Selects the option "LoginRegist" with its notification and shows item 1 of "LoginSwitch".
    virtual void ShowSignInPanel() = 0;

protected:
    ~LoginPage() = default;
};
