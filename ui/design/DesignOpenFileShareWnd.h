// The open-shared-drawing dialog: the share number and its code as another shop gave them;
// OK fetches the shared drawing's record from the web service into the process-wide shared
// record and closes with 1 (0 Cancel, 16 the close button). The number and the code are kept
// only in the dialog's members, each taken from its edit when the edit loses the focus. UI
// thread only; the request blocks the dialog.
#pragma once

#include "foundation/controls/WndDPIBase.h"
#include "service/UserDraw.h"

class CEditUI;

class DesignOpenFileShareWnd : public WndDPIBase {
public:
    // Empties both values and resets the shared record.
    DesignOpenFileShareWnd();
    ~DesignOpenFileShareWnd() override;

    // The fetched shared drawing, meaningful after a result of 1. Written on the UI thread
    // only, before the open task that reads it is queued.
    static UserDraw& GetSharedUserDraw();

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFolder() override;
    CDuiString GetSkinFile() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    void OnSetFocus(TNotifyUI& msg);
    void OnKillFocus(TNotifyUI& msg);
    void FetchAndClose();

    CEditUI* m_pShareIdEdit = nullptr;   // "OpenShareFileIdEdits"; owned by the layout
    CDuiString m_dstrShareId;            // the share number last left in its edit
    CEditUI* m_pSharePwdEdit = nullptr;  // "OpenShareFilePasswordEdits"
    CDuiString m_dstrSharePwd;           // the code last left in its edit
};
