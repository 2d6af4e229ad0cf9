// The update publishing page, the second sub-page of the system settings: a list page for
// published versions whose add button is refused ("您无权执行该操作") and whose other buttons
// change nothing; new versions reach the service's update list by other means, so the list
// stays empty. Controls are found in the main window's paint manager. UI thread only.
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"

#include <map>
#include <string>

class CButtonUI;
class CEditUI;
class CFileListUI;
class ProjSystemSettingWnd;

class ProjSetUpdateSoftwareWnd {
public:
    explicit ProjSetUpdateSoftwareWnd(ProjSystemSettingWnd* owner);
    ~ProjSetUpdateSoftwareWnd();

    void InitWindow();
    void Notify(TNotifyUI& msg);
    // Nothing for this page; 0.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void SetOperationMsg(const std::string& text);
    const std::wstring& GetSearchText() const { return searchText; }
    bool IsSearchAsked() const { return searchAsked; }

private:
    void OnFind(TNotifyUI& msg);
    void OnAdd(TNotifyUI& msg);
    void OnEdit(TNotifyUI& msg);
    void OnDelete(TNotifyUI& msg);
    void OnFindKillFocus();

    ProjSystemSettingWnd* owner = nullptr;  // outlives the page
    CButtonUI* addButton = nullptr;
    CButtonUI* editButton = nullptr;
    CButtonUI* deleteButton = nullptr;
    CEditUI* findEdit = nullptr;
    CButtonUI* findButton = nullptr;
    CFileListUI* list = nullptr;
    std::map<std::wstring, std::wstring> records;  // never filled: nothing is published from here
    std::wstring searchText;
    bool searchAsked = false;
    std::string operationMsg;
};
