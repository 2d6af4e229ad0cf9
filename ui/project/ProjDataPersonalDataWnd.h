// The opened customer's personal data, sub-page 0 of the customer page: the account's five
// texts and the counts of its saved drawings and cuts. UI thread only.
#pragma once

#include "platform/ui/UIDefine.h"

#include <string>

class CControlUI;
class CMainWnd;

class ProjDataPersonalDataWnd {
public:
    // The main window whose control tree holds the sub-page; it outlives the sub-page.
    explicit ProjDataPersonalDataWnd(CMainWnd* mainWnd);

    // Finds the labels and empties the five account texts; the counts keep the layout's.
    void InitWindow();
    // The buttons have no action.
    void Notify(TNotifyUI& msg);

    void SetPersonalData(const std::wstring& userName, const std::wstring& phonenumber, const std::wstring& email,
                         const std::wstring& storername, const std::wstring& address);
    // "<count> 个" and "<count> 次"; a negative count (its request failed) shows "-".
    void SetSaveFileCount(int count);
    void SetCutCount(int count);

private:
    CMainWnd* mainWnd = nullptr;
    CControlUI* userNameLabel = nullptr;
    CControlUI* phoneLabel = nullptr;
    CControlUI* emailLabel = nullptr;
    CControlUI* shopNameLabel = nullptr;
    CControlUI* shopAddressLabel = nullptr;
    CControlUI* saveFileLabel = nullptr;
    CControlUI* cutCountLabel = nullptr;
};
