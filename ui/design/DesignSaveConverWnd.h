// The overwrite-saved-drawing dialog: one page at a time of the signed-in user's saved drawings
// (file name and creation time) from the dialog's cache, searched and paged by the list tasks
// on the shared pool while a wait splash covers the dialog; OK uploads the open drawing in
// place of the one chosen row's drawing under that drawing's name, reloads both saved-drawing
// lists and closes with 1. Cancel and the close button give 0.
//
// Threads: the dialog lives on the UI thread. The tasks read the find flag and text and write
// the operation message while the modal splash blocks input; the dialog writes the message only
// before it queues a task and reads it after the task's message 2022 has come (the post orders
// the two). FillList changes controls and runs on the UI thread whoever calls it.
#pragma once

#include "files/records/CProjectData.h"
#include "foundation/controls/WndDPIBase.h"
#include "foundation/threads/CThreadPool.h"
#include "service/UserDraw.h"
#include "service/tasks/ListPage.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WaitingSplash.h"

#include <map>
#include <string>
#include <vector>

class CButtonUI;
class CEditUI;
class CFileListUI;
class CLabelUI;

class DesignSaveConverWnd : public WndDPIBase, public ListPage<UserDraw> {
public:
    DesignSaveConverWnd(const CProjectData& project, CThreadPool* pool, bool saveCarType);
    ~DesignSaveConverWnd() override;
    DesignSaveConverWnd(const DesignSaveConverWnd&) = delete;
    DesignSaveConverWnd& operator=(const DesignSaveConverWnd&) = delete;

    // Shows one page: "<page>/<pages>", the record count and one row per record, keyed by its
    // `userUrlid` (a later record of a key replaces the earlier in the map).
    void FillList(int total, int pageCount, int curPage, const std::vector<UserDraw>& rows) override;
    // Keeps the text for the task's message; nothing else.
    void SetOperationMsg(const std::wstring& text);
    // Exactly one selected row: its record appended to `chosen`, true when it is listed;
    // otherwise "MainWndDesignChooseOnceFile" and false.
    bool GetCheckedUserDraw(std::vector<UserDraw>& chosen);

    // What the list tasks read and fill (ListPage).
    std::wstring GetFindText() const override;
    HWND GetTaskMessageWindow() const override;
    void SetTaskText(const std::wstring& text) override;

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFolder() override;
    CDuiString GetSkinFile() override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    void InitWindow() override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    void ShowList(int total, int pageCount, int curPage, const std::vector<UserDraw>& rows);
    void OnClick(const TNotifyUI& msg);
    void StartTask(TaskFunction task, LPARAM value);
    void GoToTypedPage();
    void Overwrite();
    void OnTaskMessage();
    void Tell(const std::wstring& text) const;

    CButtonUI* m_pFindBtn = nullptr;
    CEditUI* m_pFindEdit = nullptr;
    CFileListUI* m_pFileList = nullptr;
    CLabelUI* m_pTotalLabel = nullptr;
    CLabelUI* m_pCurPageLabel = nullptr;
    CButtonUI* m_pFrontPageBtn = nullptr;
    CButtonUI* m_pNextPageBtn = nullptr;
    CEditUI* m_pJumpEdit = nullptr;
    CButtonUI* m_pJumpBtn = nullptr;
    std::map<std::wstring, UserDraw> m_mapUserDraw;  // the page on show by `userUrlid`
    std::wstring m_dstrFindText;                     // the keyword as the find edit was left
    WaitingSplashSlot m_hWaitSplash;
    bool m_bFindRequested = false;
    CProjectData m_projectData;
    std::wstring m_strOperationMsg;  // see the thread note above
    CThreadPool* m_pThreadPool = nullptr;
    bool m_bSaveCarType = false;
    bool m_bTaskRunning = false;  // a list task holds the dialog (UI thread); it neither acts nor closes
};
