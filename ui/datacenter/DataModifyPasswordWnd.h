// The password change dialog: the old password, the new one and its confirmation, sent to the
// service when both new ones match exactly. The request runs on the UI thread while the dialog
// waits. Whenever the dialog closes, the passwords it read and its three edits are emptied; no
// password is shown in a message box. Modal over the main window; it deletes itself when its
// window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <string>

class CButtonUI;
class CEditUI;

class DataModifyPasswordWnd : public WndDPIBase {
public:
    DataModifyPasswordWnd();
    ~DataModifyPasswordWnd() override;

    // Creates the dialog over its owner with the main monitor's DPI, centres it and runs it
    // modally: 1 after a change, 0 after cancel, 16 after the close button; 0 also when no
    // window could be made.
    static int ShowModifyPasswordDialog(HWND owner);

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFile() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    void OnClick(TNotifyUI& msg);
    void OnEditSetFocus(TNotifyUI& msg);
    void OnEditKillFocus(TNotifyUI& msg);
    void OnOk();
    // Empties the edits and the stored passwords, then closes with the result.
    void CloseEmptied(UINT result);
    void EmptyPasswords();
    // The stored text of one of the three edits; null for another control.
    std::wstring* StoredTextOf(const CControlUI* edit);
    const wchar_t* PlaceholderKeyOf(const CControlUI* edit) const;

    CButtonUI* okButton = nullptr;
    CButtonUI* cancelButton = nullptr;
    CEditUI* oldPasswordEdit = nullptr;
    CEditUI* newPasswordEdit = nullptr;
    CEditUI* confirmPasswordEdit = nullptr;
    // The passwords as last read from the edits; wiped when the dialog closes.
    std::wstring oldPassword;
    std::wstring newPassword;
    std::wstring confirmPassword;
};
