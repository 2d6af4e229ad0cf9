/*
 * Writes one customer's details and two counts into labels of the main window. InitWindow looks
 * the labels up and blanks the details; after that the customer page pushes new values through the
 * setters whenever it refreshes this tab. It requests nothing itself and reacts to no
 * notification.
 */
#include "ui/project/ProjDataPersonalDataWnd.h"

#include "app/CMainWnd.h"

namespace {

void SetText(CControlUI* control, const std::wstring& text) {
    if (control != nullptr) {
        control->SetText(text.c_str());
    }
}

// The unit brings its own leading space: 12 with " 次" gives "12 次", and -1, the mark for an
// unknown count, gives "- 次".
std::wstring CountText(int count, const wchar_t* unit) {
    return (count < 0 ? std::wstring(L"-") : std::to_wstring(count)) + unit;
}

}  // namespace

ProjDataPersonalDataWnd::ProjDataPersonalDataWnd(CMainWnd* window) : mainWnd(window) {}

void ProjDataPersonalDataWnd::InitWindow() {
    CPaintManagerUI* pm = mainWnd != nullptr ? mainWnd->GetPaintManager() : nullptr;
    if (pm == nullptr) {
        return;
    }
    userNameLabel = pm->FindControl(L"ProjPersonalUserNameLabel");
    phoneLabel = pm->FindControl(L"ProjPersonalUserPhoneLabel");
    emailLabel = pm->FindControl(L"ProjPersonalUserEmailLabel");
    shopNameLabel = pm->FindControl(L"ProjPersonalUserShopName");
    shopAddressLabel = pm->FindControl(L"ProjPersonalUserShopAddress");
    saveFileLabel = pm->FindControl(L"ProjPersonalSaveFileLabel");
    // Despite the control's name, this label shows the number of cuts, written by SetCutCount.
    cutCountLabel = pm->FindControl(L"ProjPersonalUsableAreaLabel");
    // Clears the five detail labels; the two count labels keep the layout's text until their
    // setters run.
    SetPersonalData(L"", L"", L"", L"", L"");
}

void ProjDataPersonalDataWnd::Notify(TNotifyUI&) {}

void ProjDataPersonalDataWnd::SetPersonalData(const std::wstring& userName, const std::wstring& phonenumber,
                                              const std::wstring& email, const std::wstring& storername,
                                              const std::wstring& address) {
    SetText(userNameLabel, userName);
    SetText(phoneLabel, phonenumber);
    SetText(emailLabel, email);
    SetText(shopNameLabel, storername);
    SetText(shopAddressLabel, address);
}

void ProjDataPersonalDataWnd::SetSaveFileCount(int count) {
    SetText(saveFileLabel, CountText(count, L" 个"));
}

void ProjDataPersonalDataWnd::SetCutCount(int count) {
    SetText(cutCountLabel, CountText(count, L" 次"));
}
