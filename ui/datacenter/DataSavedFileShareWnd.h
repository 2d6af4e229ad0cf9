// The share dialog: shows the proposed share number, takes the share password and the
// account that may use the share, and registers the share with the service on OK. Its
// result is 1 when the service accepted the share (LastShareNumber and LastSharePassword
// then hold what was registered), 0 after Cancel and 16 after the close button. Each edit's
// text is kept when the edit loses the focus. UI thread only; the request blocks the dialog.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <string>

// The share number and password of the last accepted share; emptied whenever a share
// dialog is constructed. UI thread only.
extern std::wstring LastShareNumber;
extern std::wstring LastSharePassword;

class CEditUI;

class DataSavedFileShareWnd : public WndDPIBase {
public:
    // Mode: the service's source type (1 a user's saved drawing, 0 a library drawing).
    DataSavedFileShareWnd(int mode, const std::wstring& identifier, const std::wstring& shareNumber,
                          const std::wstring& password);
    ~DataSavedFileShareWnd() override;

    // Creates the dialog over the parent, centres it and runs it modally; the object frees
    // itself when its window is gone.
    static int RunModal(HWND parent, int mode, const std::wstring& identifier, const std::wstring& shareNumber,
                        const std::wstring& password);

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFolder() override;
    CDuiString GetSkinFile() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    void OnKillFocus(CControlUI* sender);
    void OnSetFocus(CControlUI* sender);
    void Share();

    int mode = 1;
    std::wstring identifier;
    std::wstring shareNumber;
    std::wstring password;
    std::wstring account;
    CEditUI* numberEdit = nullptr;  // owned by the layout
    CEditUI* passwordEdit = nullptr;
    CEditUI* accountEdit = nullptr;
};
