/*
 * Runs the sign-in window from control lookup to close. InitWindow binds the layout's controls,
 * restores the remembered login and applies the first language pack; after that, Notify takes
 * focus changes, selections and clicks, and HandleMessage takes timer and task messages. Typed
 * text moves from an edit to its string copy when focus leaves, and the sign-in check and
 * GetAccount read the copies. A sign-in goes to the pool with just the window handle, and its end
 * returns as a posted message that clears loginPending, so the flag needs no lock.
 */
#include "app/LoginWnd.h"

#include "app/shared/ProgramFiles.h"
#include "foundation/account/RememberedLogin.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/WinUser.h"
#include "service/tasks/LoginTasks.h"
#include "service/tasks/LoginWindowTable.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/WindowStep.h"

#include <vector>

namespace {

// Compared exactly with the chosen pack's name in ApplyLanguageTexts; a name that differs in one
// character turns the English flag on.
constexpr const wchar_t* kChinesePackName = L"简体中文";
constexpr DWORD kMessageTextColor = 0xFFFF0000;
constexpr int kLanguageItemHeight = 23;
constexpr UINT kLoginIcon = 110;
// Posted by the pool when a queued sign-in task has ended, whatever its outcome.
constexpr UINT kLoginTaskEndedMessage = WM_USER + 1002;

// The edits whose text lives in a copy, with the key of their placeholder.
struct EditPlaceholder {
    const wchar_t* edit;
    const wchar_t* key;
    bool tooltipToo;
};
// OnFocusChange searches this table by control name. ApplyLanguageTexts sets the same pairs
// through its own calls and TextCopyOf maps the edits to their copies, so a new edit has to be
// entered in all three.
constexpr EditPlaceholder kPlaceholders[] = {
    {L"Mode1LoginUser", L"LoginUseTips", false},
    {L"Mode1LoginPassword", L"LoginPwdTips", false},
    {L"LoginRegUserAccount", L"RegAccountTips", false},
    {L"LoginRegUserShop", L"RegShopTips", false},
    {L"LoginRegVerificationCode", L"RegGetVerifiCode", true},
    {L"LoginRegUserPhone", L"RegPhoneTips", false},
    {L"LoginRegUserName", L"RegNameTips", false},
};

std::wstring Text(const wchar_t* key) {
    return GetLanguageText(key);
}

// Label and version are joined without a separator, so a space between them has to come from the
// pack's text.
std::wstring VersionText() {
    return Text(L"MainWndCurrentVersion") + AnsiToUnicode(kOwnVersion);
}

}  // namespace

LoginWnd::LoginWnd(CThreadPool* pool) : threadPool(pool) {}

LoginWnd::~LoginWnd() {
    RemoveLoginWindow(m_hWnd);
}

LPCTSTR LoginWnd::GetWindowClassName() const {
    return L"LoginDlg";
}

CDuiString LoginWnd::GetSkinFile() {
    return L"XML_LOGIN";
}

LRESULT LoginWnd::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    // Without the thick frame the user cannot resize the window by dragging its borders.
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_THICKFRAME));
    const LRESULT result = WndDPIBase::OnCreate(uMsg, wParam, lParam, bHandled);
    // Zero means that creation succeeded. A failed window stays out of the table, so no task can
    // find it there.
    if (result == 0) {
        AddLoginWindow(m_hWnd, this);
    }
    return result;
}

// The object must come from new. The table entry goes first, so no task can look up a dying
// window, and the delete comes last because no member may be touched after it.
void LoginWnd::OnFinalMessage(HWND hWnd) {
    RemoveLoginWindow(hWnd);
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

// Find gives null for a control that is missing or of another type, so a layout may lack some of
// these and each use checks its pointer. The lookups come first because the steps below write to
// the controls.
void LoginWnd::InitWindow() {
    loginTabOption = Find<COptionUI>(L"LoginRegist");
    registrationTabOption = Find<COptionUI>(L"LoginLogin");
    panelSwitch = Find<CTabLayoutUI>(L"LoginSwitch");
    loginMode = Find<CContainerUI>(L"LoginMode11");
    leftBackground = m_pm.FindControl(L"Mode1LoginLeftBgnd");
    loginMessage = Find<CLabelUI>(L"Mode1LoginMess");
    registerMessage = Find<CLabelUI>(L"Mode1LoginRegMess");
    waitingAnimation = Find<CContainerUI>(L"Mode1LoginMessGif");
    closeButton = Find<CButtonUI>(L"Mode1LoginClosebtn");
    minimizeButton = Find<CButtonUI>(L"Mode1LoginMinbtn");
    loginButton = Find<CButtonUI>(L"Mode1LoginOkBtn");
    registerSubmitButton = Find<CButtonUI>(L"LoginRegUserSubmitBtn");
    accountEdit = Find<CEditUI>(L"Mode1LoginUser");
    passwordEdit = Find<CEditUI>(L"Mode1LoginPassword");
    logo = m_pm.FindControl(L"Mode1LoginLogo");
    versionLabel = m_pm.FindControl(L"Mode1LoginVersion");
    titleTipsLabel = Find<CLabelUI>(L"Mode1TitleNameLabTips");
    titleLabel = Find<CLabelUI>(L"Mode1TitleNameLab");
    if (loginMessage != nullptr) {
        loginMessage->SetTextColor(kMessageTextColor);
    }
    if (registerMessage != nullptr) {
        registerMessage->SetTextColor(kMessageTextColor);
        registerMessage->SetText(L"");
    }
    if (logo != nullptr) {
        SetIcon(kLoginIcon);
    }
    if (titleTipsLabel != nullptr && titleLabel != nullptr) {
        titleTipsLabel->SetText(L"");
        titleLabel->SetText(L"");
    }

    SetLoginMessage(L"", false);

    std::vector<std::string> remembered;
    // Entry 0 is the account and entry 1 the password, both UTF-8; a shorter list is ignored.
    if (AccessRememberedLogin(remembered, true) && remembered.size() >= 2) {
        // The copies are filled along with the edits. With the edits alone, a sign-in click would
        // find empty copies, and the first focus would overwrite the shown text with an empty one.
        accountText = Utf8ToUnicode(remembered[0]);
        passwordText = Utf8ToUnicode(remembered[1]);
        if (accountEdit != nullptr) {
            accountEdit->SetText(accountText.c_str());
        }
        if (passwordEdit != nullptr) {
            passwordEdit->SetText(passwordText.c_str());
        }
    }

    if (versionLabel != nullptr) {
        versionLabel->SetText(VersionText().c_str());
    }

    languageCombo = Find<CComboUI>(L"LoginLanguage");
    if (languageCombo != nullptr) {
        GetLanguageNames(languageNames);
        if (!languageNames.empty()) {
            languageCombo->SetText(languageNames.front().c_str());
            // Rows are added in list order, so a row's index is also the position of its name in
            // languageNames; OnItemSelect relies on this.
            for (const std::wstring& name : languageNames) {
                auto* item = new CListLabelElementUI;
                item->SetText(name.c_str());
                item->SetFixedHeight(kLanguageItemHeight);
                languageCombo->Add(item);
            }
        }
    }

    FindRegistrationControls();
    if (!languageNames.empty()) {
        // The pack must be current before the texts are applied, because Text looks its keys up in
        // the current pack. The regions are loaded after that, so the refill inside
        // ApplyLanguageTexts has no rows yet and FillRegionSelectors below adds the first ones.
        SetCurrentLanguage(languageNames.front());
        ApplyLanguageTexts(languageNames.front());
        regions = GetGlobalRegionList();
    }
    selectedCountry = 0;
    FillRegionSelectors();
}

// The texts come from the current pack; packName decides just the language flag. Controls that the
// layout lacks are skipped.
void LoginWnd::ApplyLanguageTexts(const std::wstring& packName) {
    const auto placeholder = [this](const wchar_t* edit, const wchar_t* key, bool tooltipToo) {
        if (auto* control = Find<CEditUI>(edit)) {
            control->SetTipValue(Text(key).c_str());
            if (tooltipToo) {
                control->SetToolTip(Text(key).c_str());
            }
        }
    };
    const auto text = [this](const wchar_t* name, const std::wstring& value) {
        if (CControlUI* control = m_pm.FindControl(name)) {
            control->SetText(value.c_str());
        }
    };
    const auto tooltip = [this](const wchar_t* name, const wchar_t* key) {
        if (CControlUI* control = m_pm.FindControl(name)) {
            control->SetToolTip(Text(key).c_str());
        }
    };
    placeholder(L"Mode1LoginUser", L"LoginUseTips", false);
    placeholder(L"Mode1LoginPassword", L"LoginPwdTips", false);
    text(L"Mode1LoginVersion", VersionText());
    placeholder(L"LoginRegUserAccount", L"RegAccountTips", false);
    placeholder(L"LoginRegUserShop", L"RegShopTips", false);
    placeholder(L"LoginRegUserPhone", L"RegPhoneTips", false);
    placeholder(L"LoginRegUserName", L"RegNameTips", false);
    placeholder(L"LoginRegVerificationCode", L"RegGetVerifiCode", true);
    text(L"LoginRegist", Text(L"LoginOk"));  // crossed: the login panel's tab
    text(L"LoginLogin", Text(L"LoginRegist"));
    text(L"LoginLogoName", Text(L"MainWndLogoName"));
    text(L"LoginRegUserAddPictureBtn", Text(L"RegPicture"));
    text(L"Mode1LoginOkBtn", Text(L"LoginOk"));
    text(L"LoginRegUserSubmitBtn", Text(L"LoginRegist"));
    tooltip(L"Mode1LoginClosebtn", L"MainWndCloseTips");
    tooltip(L"Mode1LoginMinbtn", L"MainWndMinTips");
    text(L"LoginRegVerificationCodeSendBtn", Text(L"RegVerifiCodeBtn"));

    SetEnglishLanguage(packName != kChinesePackName);
    // Puts the country and city back to the first entries, so a language change drops the user's
    // region choice.
    RefillRegionSelectors();
}

void LoginWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        OnFocusChange(msg, true);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnFocusChange(msg, false);
    } else if (msg.sType == DUI_MSGTYPE_ITEMSELECT) {
        OnItemSelect(msg);
    }
    WndDPIBase::Notify(msg);  // clicks reach OnClick here
}

// Gaining focus writes the copy into the edit, losing it writes the edit into the copy. Leaving
// "Mode1LoginUser" with "anna" typed sets accountText to "anna", which GetAccount later returns.
// Code that changes an edit's text must change the copy too, or the next focus undoes it.
void LoginWnd::OnFocusChange(TNotifyUI& msg, bool gained) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString name = msg.pSender->GetName();
    for (const EditPlaceholder& entry : kPlaceholders) {
        if (name != entry.edit) {
            continue;
        }
        auto* edit = dynamic_cast<CEditUI*>(msg.pSender);
        if (edit == nullptr) {
            return;
        }
        std::wstring* copy = TextCopyOf(edit);
        if (gained) {
            if (copy != nullptr) {
                edit->SetText(copy->c_str());
            }
            return;
        }
        std::wstring typed = edit->GetText().str();
        if (copy != nullptr) {
            *copy = typed;
        }
        edit->SetText(typed.c_str());
        if (typed.empty()) {
            // The key is looked up again here, so the placeholder follows the pack that is current
            // now.
            edit->SetTipValue(Text(entry.key).c_str());
            if (entry.tooltipToo) {
                edit->SetToolTip(Text(entry.key).c_str());
            }
        }
        return;
    }
}

void LoginWnd::OnClick(TNotifyUI& msg) {
    // Buttons are matched by pointer, and one missing from the layout is null; without this check
    // a null sender would match it, and could close the window.
    if (msg.pSender == nullptr) {
        return;
    }
    if (msg.pSender == closeButton) {
        Close(0);
    } else if (msg.pSender == minimizeButton) {
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (msg.pSender == loginButton) {
        if (accountText.empty() || passwordText.empty()) {
            SetLoginMessage(Text(L"MainWndDesignNoUserMessage"), false);
            return;
        }
        QueueLogin();
    } else if (msg.pSender == registerSubmitButton) {
        SubmitRegistration();
    } else if (sendCodeButton != nullptr && msg.pSender == sendCodeButton) {
        SendVerificationCode();
    } else if (photoButton != nullptr && msg.pSender == photoButton) {
        ChoosePhoto();
    }
}

void LoginWnd::QueueLogin() {
    // One sign-in at a time: two would fill the tokens and the role-menu map at once.
    if (loginPending || threadPool == nullptr) {
        return;
    }
    // The task and the callback get the handle, not this: the object may be deleted while the task
    // still runs.
    const HWND window = m_hWnd;
    const bool queued = threadPool->PostTask(TaskLogin, reinterpret_cast<WPARAM>(window), 0, [window](int) {
        ::PostMessageW(window, kLoginTaskEndedMessage, 0, 0);  // nothing happens once the window is gone
    });
    if (!queued) {
        return;
    }
    // Setting the flag after PostTask is in time even if the task ends at once, because the end
    // message waits in this thread's queue until this method has returned. A refused task leaves
    // the flag clear, so the next click can try again.
    loginPending = true;
    SetLoginMessage(Text(L"LoginMess"), true);
}

void LoginWnd::OnItemSelect(TNotifyUI& msg) {
    if (countryCombo != nullptr && msg.pSender == countryCombo) {
        const int index = countryCombo->GetCurSel();
        if (index >= 0) {
            ListCities(index);
        }
        return;
    }
    if (languageCombo == nullptr || msg.pSender != languageCombo) {
        return;
    }
    const int index = static_cast<int>(msg.wParam);
    // Advancing a list iterator past the end is undefined, so the row is checked first: with three
    // names, 0 to 2 pass and 3 is dropped.
    if (index < 0 || index >= static_cast<int>(languageNames.size())) {
        return;
    }
    auto name = languageNames.begin();
    std::advance(name, index);
    SetCurrentLanguage(*name);
    ApplyLanguageTexts(*name);
}

LRESULT LoginWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT served = 0;
    // Comes before all other handling: a message accepted here is answered with the value left in
    // served and goes no further.
    if (ServeWindowStep(uMsg, wParam, lParam, served)) {
        return served;
    }
    if (uMsg == kLoginTaskEndedMessage) {
        loginPending = false;
        return 0;
    }
    if (uMsg == kRegistrationTaskEndedMessage) {
        registrationPending = false;
        return 0;
    }
    // CountDown uses the button without a check, so the null test has to stay here. Other timers
    // go on to the base class.
    if (uMsg == WM_TIMER && wParam == kCountdownTimer && sendCodeButton != nullptr) {
        CountDown();
        return 0;
    }
    if (uMsg == kTaskMessage && wParam == static_cast<WPARAM>(TaskResult::SignInFinished)) {
        // Close(1) tells the modal caller of a complete sign-in, where the close button gives 0.
        // The message then still goes to the base class.
        Close(1);
    }
    return WndDPIBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT LoginWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg == WM_DPICHANGED) {
        return WndDPIBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);  // leaves it unhandled
    }
    // Keeps other messages from the base class's custom handling and reports them as unhandled.
    bHandled = FALSE;
    return 0;
}

void LoginWnd::GetAccount(std::string& account, std::string& password) {
    account = UnicodeToUtf8(accountText);
    password = UnicodeToUtf8(passwordText);
}

// Edits are read from their copies, the two selectors from the text they show now. A missing
// selector gives an empty string, and so does the picture path while no photo has been accepted.
RegistrationInputs LoginWnd::GetRegistrationInputs() {
    const auto selected = [](CComboUI* combo) {
        return combo == nullptr ? std::string() : UnicodeToUtf8(combo->GetText().str());
    };
    RegistrationInputs inputs;
    inputs.account = UnicodeToUtf8(registerAccountText);
    inputs.shopName = UnicodeToUtf8(registerShopText);
    inputs.country = selected(countryCombo);
    inputs.city = selected(cityCombo);
    inputs.email = UnicodeToUtf8(registerEmailText);
    inputs.picturePath = UnicodeToUtf8(photoPath);
    inputs.verificationCode = UnicodeToUtf8(codeText);
    inputs.registrationKey = registrationKey;
    return inputs;
}

void LoginWnd::SetLoginMessage(const std::wstring& text, bool waiting) {
    if (waitingAnimation != nullptr) {
        waitingAnimation->SetVisible(waiting);
    }
    if (loginMessage != nullptr) {
        loginMessage->SetText(text.c_str());
    }
}

void LoginWnd::SetRegisterMessage(const std::wstring& text) {
    if (registerMessage != nullptr) {
        registerMessage->SetText(text.c_str());
    }
}

// The tab option and the page are separate controls, so both are set to stay in step; the sign-in
// panel is page 1.
void LoginWnd::ShowSignInPanel() {
    if (loginTabOption != nullptr) {
        loginTabOption->Selected(true, true);
    }
    if (panelSwitch != nullptr) {
        panelSwitch->SelectItem(1);
    }
}
