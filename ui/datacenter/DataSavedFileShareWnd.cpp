/*
 * Runs the modal dialog that registers a share with the service. The constructor keeps the
 * caller's values, InitWindow puts them into the edits, and focus changes then carry text between
 * the edits and the kept strings. Share sends the kept strings and never reads the edits, so an
 * edit's text counts only once its loss of focus has been handled. RunModal creates the object
 * with new, and OnFinalMessage deletes it.
 */
#include "ui/datacenter/DataSavedFileShareWnd.h"

#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/MessageBox.h"
#include "service/UserDrawRequests.h"

std::wstring LastShareNumber;
std::wstring LastSharePassword;

namespace {

constexpr DWORD kSharePlaceholderColour = 0xFFAAAAAA;

// Pairs a control's name in the layout with the language key of its text. InitWindow skips a pair
// whose control the layout lacks.
struct KeyedText {
    const wchar_t* control;
    const wchar_t* key;
};
constexpr KeyedText kTexts[] = {
    {L"ShareFileTitle", L"MainWndDesignFileTitle"},
    {L"ShareFileIdLabel", L"MainWndDesignFileId"},
    {L"ShareFilePasswordLabel", L"MainWndDesignFileGuid"},
    {L"ShareFilePeopleLabel", L"MainWndDesignFileUser"},
    {L"ShareFile_OkBtn", L"MainWndDesignOk"},
    {L"ShareFile_CancelBtn", L"MainWndDesignCancel"},
};

// A null edit is ignored, so a failed lookup in InitWindow can be passed straight in.
void SetPlaceholder(CEditUI* edit, const wchar_t* key) {
    if (edit != nullptr) {
        edit->SetTipValueColor(kSharePlaceholderColour);
        edit->SetTipValue(GetLanguageText(key).c_str());
    }
}

}  // namespace

// The members are copied before the body clears the two globals, so a caller may pass the globals
// themselves as arguments. After a cancelled dialog they are empty and can't be mistaken for a new
// share.
DataSavedFileShareWnd::DataSavedFileShareWnd(int shareMode, const std::wstring& id, const std::wstring& number,
                                             const std::wstring& sharePassword)
    : mode(shareMode), identifier(id), shareNumber(number), password(sharePassword) {
    LastShareNumber.clear();
    LastSharePassword.clear();
}

DataSavedFileShareWnd::~DataSavedFileShareWnd() = default;

int DataSavedFileShareWnd::RunModal(HWND parent, int mode, const std::wstring& identifier,
                                    const std::wstring& shareNumber, const std::wstring& password) {
    // Must be on the heap, because the object deletes itself when its window ends.
    auto* dialog = new DataSavedFileShareWnd(mode, identifier, shareNumber, password);
    // Only a non-null handle that is no longer a window is refused; a null parent goes on to
    // Create.
    if (parent != nullptr && !IsWindow(parent)) {
        delete dialog;  // no window, so no final message
        return 0;
    }
    // A window that fails in its creation has ended, and the dialog with it.
    if (dialog->Create(parent, L"DataSavedFileShareWndWnd", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW) == nullptr) {
        return 0;
    }
    dialog->CenterWindow();
    dialog->SetDPI(CPaintManagerUI::GetMainMonitorDPI());
    // The result is the code given to Close. The dialog must not be used after this call, as it is
    // deleted with its window.
    return static_cast<int>(dialog->ShowModal());
}

LPCTSTR DataSavedFileShareWnd::GetWindowClassName() const {
    return L"DataSavedFileShareWndWnd";
}

CDuiString DataSavedFileShareWnd::GetSkinFolder() {
    return L"";
}

CDuiString DataSavedFileShareWnd::GetSkinFile() {
    return L"DataSavedFileShareWnd.xml";
}

void DataSavedFileShareWnd::InitWindow() {
    for (const KeyedText& text : kTexts) {
        if (CControlUI* control = m_pm.FindControl(text.control)) {
            control->SetText(GetLanguageText(text.key).c_str());
        }
    }
    if (CControlUI* close = m_pm.FindControl(L"ShareFileCloseBtn")) {
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    }
    // Each pointer is null when the control is missing or is not an edit, so every later use tests
    // it first.
    numberEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"ShareFileIdEdits"));
    passwordEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"ShareFilePasswordEdits"));
    accountEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"ShareFilePeopleEdits"));
    // No constructor argument fills the account, so it is empty here and the edit starts with its
    // placeholder.
    if (account.empty()) {
        SetPlaceholder(accountEdit, L"MainWndDesignEnterFileUser");
    }
    if (numberEdit != nullptr && !shareNumber.empty()) {
        numberEdit->SetText(shareNumber.c_str());
    }
    if (!password.empty()) {
        if (passwordEdit != nullptr) {
            passwordEdit->SetText(password.c_str());
        }
    } else {
        password.clear();
        SetPlaceholder(passwordEdit, L"MainWndDesignEnterFileGuid");
    }
}

void DataSavedFileShareWnd::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnKillFocus(msg.pSender);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        OnSetFocus(msg.pSender);
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        const CDuiString name = msg.pSender->GetName();
        if (name == L"ShareFileCloseBtn") {
            Close(16);
        } else if (name == L"ShareFile_CancelBtn") {
            Close(0);
        } else if (name == L"ShareFile_OkBtn") {
            Share();
        }
    }
}

// Copies the text of the edit that lost the focus into its member; this is the only way typed text
// reaches Share.
void DataSavedFileShareWnd::OnKillFocus(CControlUI* sender) {
    struct Kept {
        CEditUI* edit;
        std::wstring& value;
        const wchar_t* placeholderKey;
    };
    // Each entry holds a reference to the member, so writing to k.value below changes the member
    // itself. The table is local because it needs this object's edits.
    const Kept kept[] = {{numberEdit, shareNumber, L"MainWndDesignEnterFileId"},
                         {passwordEdit, password, L"MainWndDesignEnterFileGuid"},
                         {accountEdit, account, L"MainWndDesignEnterFileUser"}};
    for (const Kept& k : kept) {
        if (k.edit != nullptr && sender == k.edit) {
            k.value = k.edit->GetText().str();
            if (k.value.empty()) {
                SetPlaceholder(k.edit, k.placeholderKey);
            }
        }
    }
}

// Puts the kept value back into the edit that gains the focus. Before the first loss of focus that
// is the constructor's value, or nothing for the account.
void DataSavedFileShareWnd::OnSetFocus(CControlUI* sender) {
    if (numberEdit != nullptr && sender == numberEdit) {
        numberEdit->SetText(shareNumber.c_str());
    } else if (passwordEdit != nullptr && sender == passwordEdit) {
        passwordEdit->SetText(password.c_str());
    } else if (accountEdit != nullptr && sender == accountEdit) {
        accountEdit->SetText(account.c_str());
    }
}

void DataSavedFileShareWnd::Share() {
    // Without a number, identifier or password nothing is sent and the dialog stays open. The
    // account may be empty and is sent as it is.
    if (shareNumber.empty() || identifier.empty() || password.empty()) {
        return;
    }
    std::wstring errorText;
    if (RequestShareShare(mode, identifier, shareNumber, password, account, errorText)) {
        // The globals are written before Close, so they are ready when RunModal returns 1. A
        // refused request leaves them empty and the dialog open for another try.
        LastShareNumber = shareNumber;
        LastSharePassword = password;
        Close(1);
        return;
    }
    MessageBoxW(GetHWND(), errorText.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
}

void DataSavedFileShareWnd::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    // Has to be the last statement, since no member may be touched once the object is gone.
    delete this;
}
