/*
 * Runs a modal form that collects an old password, a new one and its confirmation, and sends the
 * change request. While an edit lacks the focus, its text is held in a matching stored string:
 * losing focus copies the edit into the string, gaining focus copies it back. OK rereads all three
 * edits, checks them and sends the request; a refusal leaves the form open for another try.
 * Cancel, the close button and a successful change share one way out, which empties the edits and
 * strings before the window closes. The edits are told apart by pointer, so the lookups made when
 * the window is set up must come before any use of them.
 */
#include "ui/datacenter/DataModifyPasswordWnd.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/MessageBox.h"
#include "service/AccountRequests.h"

#include <openssl/crypto.h>

namespace {

constexpr DWORD kPopupClipChildren = 0x82000000;
constexpr DWORD kToolWindowExStyle = 0x80;
constexpr UINT kChangedResult = 1;
constexpr UINT kCancelResult = 0;
constexpr UINT kCloseButtonResult = 16;

// These must match the control names in the skin file. A name that is not found leaves its edit
// pointer null, and the handlers then skip that edit.
constexpr const wchar_t* kOldPasswordEdit = L"DataModifyInitPwdEdits";
constexpr const wchar_t* kNewPasswordEdit = L"DataModifyNewPwdEdits";
constexpr const wchar_t* kConfirmPasswordEdit = L"DataModifyReNewPwdEdits";

void SetTextOf(CControlUI* control, const wchar_t* key) {
    if (control != nullptr)
        control->SetText(GetLanguageText(key).c_str());
}

void SetToolTipOf(CControlUI* control, const wchar_t* key) {
    if (control != nullptr)
        control->SetToolTip(GetLanguageText(key).c_str());
}

// Overwrites the characters before letting the text go, so no copy of a password stays in
// memory the string gives back.
template <class Text> void Wipe(Text& text) {
    // The length is in bytes: 8 characters of a two-byte wchar_t overwrite 16 bytes. It must run
    // before clear(), which sets the size to 0, and OPENSSL_cleanse is used because an ordinary
    // memset before a release may be optimised away.
    if (!text.empty())
        OPENSSL_cleanse(text.data(), text.size() * sizeof(typename Text::value_type));
    text.clear();
}

void EmptyEdit(CEditUI* edit) {
    if (edit != nullptr)
        edit->SetText(L"");
}

// A refusal that quotes what the user typed is not shown: the general failure text stands in.
bool QuotesAny(const std::wstring& text, const std::wstring& first, const std::wstring& second) {
    // The empty checks matter because find() locates an empty string at position 0 of any text, so
    // every message would count as a quote. A very short password such as "a" also matches inside
    // ordinary words, which only costs the user the detailed message.
    return (!first.empty() && text.find(first) != std::wstring::npos) ||
           (!second.empty() && text.find(second) != std::wstring::npos);
}

}  // namespace

DataModifyPasswordWnd::DataModifyPasswordWnd() = default;

// The edits are gone with the window by now; the stored texts are wiped here whatever ended it.
DataModifyPasswordWnd::~DataModifyPasswordWnd() {
    Wipe(oldPassword);
    Wipe(newPassword);
    Wipe(confirmPassword);
}

int DataModifyPasswordWnd::ShowModifyPasswordDialog(HWND owner) {
    // Allocated with new because OnFinalMessage deletes the object. The pointer must not be used
    // after a failed Create or once ShowModal has returned.
    auto* window = new DataModifyPasswordWnd;
    // A window that fails in its creation has ended, and the object with it.
    if (window->Create(owner, L"DataModifyPasswordWnd", kPopupClipChildren, kToolWindowExStyle) == nullptr)
        return static_cast<int>(kCancelResult);
    window->SetDPI(CPaintManagerUI::GetMainMonitorDPI());
    window->CenterWindow();
    return static_cast<int>(window->ShowModal());
}

LPCTSTR DataModifyPasswordWnd::GetWindowClassName() const {
    return L"DataModifyPasswordWnd";
}

CDuiString DataModifyPasswordWnd::GetSkinFile() {
    return L"DataModifyPasswordWnd.xml";
}

void DataModifyPasswordWnd::OnFinalMessage(HWND hWnd) {
    // The base works on this object, so its call comes first; no member may be touched after the
    // delete.
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

void DataModifyPasswordWnd::InitWindow() {
    SetToolTipOf(m_pm.FindControl(L"DataModifyPwdTitle"), L"MainWndDesignChangePassword");
    SetToolTipOf(m_pm.FindControl(L"DataModifyPwdCloseBtn"), L"MainWndCloseTips");
    SetTextOf(m_pm.FindControl(L"DataModifyInitPwdLabel"), L"MainWndDesignOriginalPassword");
    SetTextOf(m_pm.FindControl(L"DataModifyNewPwdLabel"), L"MainWndDesignNewPassword");
    SetTextOf(m_pm.FindControl(L"DataModifyReNewPwdLabel"), L"MainWndDesignConfirmationPassword");

    // The casts give null for a control that is absent or of another type; the code that uses
    // these pointers allows for that.
    okButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataModifyPwd_OkBtn"));
    cancelButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataModifyPwd_CancelBtn"));
    oldPasswordEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(kOldPasswordEdit));
    newPasswordEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(kNewPasswordEdit));
    confirmPasswordEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(kConfirmPasswordEdit));
    SetTextOf(okButton, L"MainWndDesignOk");
    SetTextOf(cancelButton, L"MainWndDesignCancel");
    // Has to follow the lookups above, since PlaceholderKeyOf recognises an edit by comparing it
    // with the pointers just stored.
    for (CEditUI* edit : {oldPasswordEdit, newPasswordEdit, confirmPasswordEdit}) {
        if (edit != nullptr)
            edit->SetTipValue(GetLanguageText(PlaceholderKeyOf(edit)).c_str());
    }
}

void DataModifyPasswordWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK)
        OnClick(msg);
    else if (msg.sType == DUI_MSGTYPE_SETFOCUS)
        OnEditSetFocus(msg);
    else if (msg.sType == DUI_MSGTYPE_KILLFOCUS)
        OnEditKillFocus(msg);
}

void DataModifyPasswordWnd::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.pSender == okButton && okButton != nullptr)
        OnOk();
    else if (msg.pSender == cancelButton && cancelButton != nullptr)
        CloseEmptied(kCancelResult);
    else if (msg.pSender->GetName() == L"DataModifyPwdCloseBtn")
        CloseEmptied(kCloseButtonResult);
}

// Puts back what the edit held when it last lost the focus: type "abc", leave and return, and
// "abc" is set again. Before the first loss the stored text is empty.
void DataModifyPasswordWnd::OnEditSetFocus(TNotifyUI& msg) {
    if (std::wstring* stored = StoredTextOf(msg.pSender))
        msg.pSender->SetText(stored->c_str());
}

void DataModifyPasswordWnd::OnEditKillFocus(TNotifyUI& msg) {
    std::wstring* stored = StoredTextOf(msg.pSender);
    if (stored == nullptr)
        return;
    // The cast holds because StoredTextOf returns non-null only for one of the three CEditUI
    // pointers.
    auto* edit = static_cast<CEditUI*>(msg.pSender);
    // Wiped before the assignment, because a shorter new text could leave the tail of a longer old
    // one in the buffer.
    Wipe(*stored);
    *stored = edit->GetText().GetData();
    if (stored->empty()) {
        edit->SetTipValue(GetLanguageText(PlaceholderKeyOf(edit)).c_str());
        edit->Invalidate();
    }
}

void DataModifyPasswordWnd::OnOk() {
    // The edit being typed in may not have lost the focus yet, so its stored text can be out of
    // date. An edit missing from the skin is skipped, its text stays empty, and the check below
    // refuses the request.
    for (CEditUI* edit : {oldPasswordEdit, newPasswordEdit, confirmPasswordEdit}) {
        if (std::wstring* stored = StoredTextOf(edit)) {
            Wipe(*stored);
            *stored = edit->GetText().GetData();
        }
    }
    const std::wstring caption = GetLanguageText(L"MainWndDesignWaringTips");
    if (oldPassword.empty() || newPassword.empty() || confirmPassword.empty()) {
        ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndDesignChangePasswordFail").c_str(), caption.c_str(), MB_OK);
        return;
    }
    if (newPassword != confirmPassword) {
        ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndDesignPasswordInconsistent").c_str(), caption.c_str(), MB_OK);
        return;
    }
    std::string oldUtf8 = UnicodeToUtf8(oldPassword);
    std::string newUtf8 = UnicodeToUtf8(newPassword);
    std::wstring errorText;
    const bool changed = RequestUserUpdatePwd(oldUtf8, newUtf8, errorText);
    // The UTF-8 copies are wiped straight after the request, before the outcome is looked at, so
    // both paths are covered.
    Wipe(oldUtf8);
    Wipe(newUtf8);
    if (changed) {
        CloseEmptied(kChangedResult);
        return;
    }
    // The confirmation needs no check of its own: at this point it equals the new password.
    if (QuotesAny(errorText, oldPassword, newPassword))
        errorText = GetLanguageText(L"MainWndDesignChangePasswordFail");
    ::MessageBoxW(m_hWnd, errorText.c_str(), caption.c_str(), MB_OK);
}

void DataModifyPasswordWnd::CloseEmptied(UINT result) {
    EmptyPasswords();
    Close(result);
}

// The edits are emptied before the strings, so a focus loss during closing reads an empty edit and
// does not refill a stored password.
void DataModifyPasswordWnd::EmptyPasswords() {
    EmptyEdit(oldPasswordEdit);
    EmptyEdit(newPasswordEdit);
    EmptyEdit(confirmPasswordEdit);
    Wipe(oldPassword);
    Wipe(newPassword);
    Wipe(confirmPassword);
}

std::wstring* DataModifyPasswordWnd::StoredTextOf(const CControlUI* edit) {
    // Needed because a missing edit is itself a null pointer: a null argument would otherwise
    // match it and return a stored text.
    if (edit == nullptr)
        return nullptr;
    if (edit == oldPasswordEdit)
        return &oldPassword;
    if (edit == newPasswordEdit)
        return &newPassword;
    if (edit == confirmPasswordEdit)
        return &confirmPassword;
    return nullptr;
}

const wchar_t* DataModifyPasswordWnd::PlaceholderKeyOf(const CControlUI* edit) const {
    if (edit == oldPasswordEdit)
        return L"MainWndDesignEnterOriginalPassword";
    if (edit == newPasswordEdit)
        return L"MainWndDesignEnterNewPassword";
    // Any other control, null included, gets the confirmation's key; the callers pass only the
    // three edits.
    return L"MainWndDesignEnterConfirmationPassword";
}
