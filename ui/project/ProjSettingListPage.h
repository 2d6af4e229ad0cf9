// What the two sub-pages of the system settings share: the owner, the six controls of a list
// page (add, edit, delete, find edit, find button, list) found by name in the main window's
// paint manager, the find box that keeps a search text and filters nothing, and the operation
// message. A page adds what its add, edit and delete buttons do. UI thread only.
#pragma once

#include "platform/ui/UIDefine.h"
#include "platform/win32/WinDef.h"

#include <string>

class CButtonUI;
class CEditUI;
class CFileListUI;
class ProjSystemSettingWnd;

class ProjSettingListPage {
public:
    // The names of a page's controls.
    struct ControlNames {
        const wchar_t* add;
        const wchar_t* edit;
        const wchar_t* del;
        const wchar_t* findEdit;
        const wchar_t* findButton;
        const wchar_t* list;
    };

    ProjSettingListPage(ProjSystemSettingWnd* owner, const ControlNames& names);
    virtual ~ProjSettingListPage();

    // Finds the controls when the owner, the main window and its paint manager exist, and
    // empties the search text.
    void InitWindow();
    // Clicks go to the find, add, edit and delete handlers in this order, each acting only on
    // its own button; the find edit's loss of focus keeps its text as the search text.
    void Notify(TNotifyUI& msg);
    // Nothing for these pages; 0.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Narrow text in the ANSI code page.
    void SetOperationMsg(const std::string& text);
    const std::string& GetOperationMsg() const { return operationMsg; }
    const std::wstring& GetSearchText() const { return searchText; }
    bool IsSearchAsked() const { return searchAsked; }

protected:
    virtual void OnAdd() = 0;
    virtual void OnEdit() = 0;
    virtual void OnDelete() = 0;
    HWND MainWindowHandle() const;

    CFileListUI* list = nullptr;

private:
    void OnFindKillFocus();

    ProjSystemSettingWnd* owner = nullptr;  // outlives the page
    const ControlNames names;
    CButtonUI* addButton = nullptr;
    CButtonUI* editButton = nullptr;
    CButtonUI* deleteButton = nullptr;
    CEditUI* findEdit = nullptr;
    CButtonUI* findButton = nullptr;
    std::wstring searchText;
    bool searchAsked = false;  // the find button was pressed; nothing filters the list
    std::string operationMsg;
};
