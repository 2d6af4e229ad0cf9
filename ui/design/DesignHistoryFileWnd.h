// The drawing-history dialog: the drawings the program uploaded for the signed-in user, as the
// web service lists them, one row each (file name, time); OK or a double click on a row keeps
// that entry in the process-wide chosen record and closes with 1. The dialog neither downloads
// nor opens anything. UI thread only; the list request blocks while the window is made.
#pragma once

#include "foundation/controls/WndDPIBase.h"
#include "service/UserDraw.h"

#include <map>
#include <string>

class CFileListUI;

class DesignHistoryFileWnd : public WndDPIBase {
public:
    // Resets the chosen record.
    DesignHistoryFileWnd();

    // The chosen entry, meaningful after a result of 1; its `userUrlId` is the entry's
    // position in the service's answer. Written on the UI thread only, before the open task
    // that reads it is queued.
    static UserDraw& GetSelectedUserDraw();

    // Exactly one selected row whose record is listed: true with it in `record`; otherwise
    // the message "MainWndDesignChooseOnceFile" and false.
    bool GetCheckedUserDraw(UserDraw& record);

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFolder() override;
    CDuiString GetSkinFile() override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    // Asks the service for the history and lists it; a refusal is told in a message box.
    void FillHistory();
    void ChooseAndClose();

    CFileListUI* m_pFileList = nullptr;              // "DesignHistoryBody_List"; owned by the layout
    std::map<std::wstring, UserDraw> m_mapUserDraw;  // the listed records by row key (position text)
};
