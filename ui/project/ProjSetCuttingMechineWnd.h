// The cutting-machine models page, the first sub-page of the system settings: the whole list
// of models the service keeps (the global list the cutting dialog offers), with add, edit and
// delete through the model dialog. Its actions call the service on the UI thread and reload
// the list from it; the find box keeps a search text and filters nothing. Controls are found
// in the main window's paint manager. UI thread only.
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"
#include "service/CutMacParam.h"

#include <map>
#include <string>
#include <vector>

class CButtonUI;
class CEditUI;
class CFileListUI;
class ProjSystemSettingWnd;

class ProjSetCuttingMechineWnd {
public:
    explicit ProjSetCuttingMechineWnd(ProjSystemSettingWnd* owner);
    ~ProjSetCuttingMechineWnd();

    void InitWindow();
    void Notify(TNotifyUI& msg);
    // Nothing for this page; 0.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // One row per model in the given order; the record map is rebuilt with them.
    void FillList(const std::vector<CutMacParam>& models);
    // The last success message, narrow text in the ANSI code page.
    void SetOperationMsg(const std::string& text);
    const std::string& GetOperationMsg() const { return operationMsg; }
    const std::wstring& GetSearchText() const { return searchText; }
    bool IsSearchAsked() const { return searchAsked; }

private:
    void OnFind(TNotifyUI& msg);
    void OnAdd(TNotifyUI& msg);
    void OnEdit(TNotifyUI& msg);
    void OnDelete(TNotifyUI& msg);
    void OnFindKillFocus();
    // The id of the one selected row; empty, after the prompt, unless exactly one is selected.
    std::wstring SelectedId();
    // Loads the list from the service into the global list and shows it with the message;
    // a failure shows its text and keeps the rows.
    void ReloadList(const std::wstring& successMessage);
    void ShowMessage(const std::wstring& text) const;
    HWND MainWindowHandle() const;

    ProjSystemSettingWnd* owner = nullptr;  // outlives the page
    CButtonUI* addButton = nullptr;
    CButtonUI* editButton = nullptr;
    CButtonUI* deleteButton = nullptr;
    CEditUI* findEdit = nullptr;
    CButtonUI* findButton = nullptr;
    CFileListUI* list = nullptr;
    std::map<std::wstring, CutMacParam> records;  // by id, as the list shows them
    std::wstring searchText;
    bool searchAsked = false;
    std::string operationMsg;
};
