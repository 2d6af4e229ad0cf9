// The batch import of library drawings: a drawing folder converted (Convert) or an upload list
// picked (Add), the list's rows to upload shown, rows removed (Delete), and OK uploading them
// in groups of ten behind a progress splash. Closes with 1 after the upload's report, 0 after
// Cancel or Close. The scan and upload tasks (service/tasks/ImportTasks.h) read and fill the
// dialog through ImportWindow and report with message 2022 to the dialog itself.
//
// Thread rule: the controls and `runningTask` belong to the UI thread. The scan task writes the
// folder's list path and records while the UI thread sits in the modal wait splash; the upload
// reads the records while every button that could change them is held back, until its message
// has come. `textLock` guards the texts both threads write.
#pragma once

#include "files/records/CProjectData.h"
#include "platform/ui/UIWindowImplBase.h"
#include "service/tasks/ImportWindow.h"
#include "service/tasks/WaitingSplash.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class CButtonUI;
class CFileListUI;
class CSplashWnd;
class CThreadPool;

class ProjDrawingDesignImportWnd : public WindowImplBase, public ImportWindow {
public:
    // The record is not used.
    ProjDrawingDesignImportWnd(CProjectData* record, CThreadPool* pool);

    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;

    // A non-empty title becomes the title label's text.
    void SetTitleText(const wchar_t* title);
    void SetResultText(const std::wstring& text);

    // ImportWindow, for the tasks.
    HWND GetTaskMessageWindow() const override;
    void SetTaskText(const std::wstring& text) override;
    std::wstring GetImportFolder() const override;
    std::string RunBatchImport(const std::wstring& folder) override;
    std::string GetListPath() const override;
    void SetListPath(const std::string& path) override;
    std::map<std::string, CProjectData>& UploadMap() override;
    void AppendResultText(const std::wstring& text) override;
    void SetSplashText(const std::wstring& text) override;

    // The upload's progress splash while it is up, else null.
    HWND GetProgressWindow() const { return progressWindow; }

    void FillList(const std::map<std::string, CProjectData>& records);
    void AddListRow(int index, const CProjectData& record);

protected:
    ~ProjDrawingDesignImportWnd() override;

private:
    enum class RunningTask { None, Scan, Upload };

    void OnCloseClick(TNotifyUI& msg);
    void OnCancelClick(TNotifyUI& msg);
    void OnOkClick(TNotifyUI& msg);
    void OnAddClick(TNotifyUI& msg);
    void OnDeleteClick(TNotifyUI& msg);
    void OnConvertClick(TNotifyUI& msg);
    void StartScan();
    void OnTaskMessage(WPARAM code);
    // The buttons that change the records or close the dialog, while the upload runs.
    void HoldButtons(bool hold);
    void ShowPrompt(const std::wstring& text);
    std::wstring TakeConversionProblems();

    CThreadPool* pool = nullptr;  // not owned
    RunningTask runningTask = RunningTask::None;
    std::wstring importFolder;                          // written before a scan is queued
    std::string uploadListPath;                         // guarded by textLock
    std::map<std::string, CProjectData> importRecords;  // see the thread rule above
    mutable std::mutex textLock;
    std::wstring resultText;                       // guarded by textLock
    std::vector<std::wstring> conversionProblems;  // guarded by textLock
    WaitingSplashSlot waitingSplash;               // the scan's modal wait splash
    HWND progressWindow = nullptr;                 // the upload's splash; UI thread only
    CSplashWnd* progressSplash = nullptr;          // owned by its window; UI thread only
    CFileListUI* importList = nullptr;
    CControlUI* addButton = nullptr;
    CControlUI* deleteButton = nullptr;
    CControlUI* convertButton = nullptr;
};

// Opens the dialog over the owner, centred, with the title, and runs it modally: 1 after an
// upload, 0 after Cancel or Close.
int ShowDesignImportDialog(HWND owner, const wchar_t* title, CThreadPool* pool, CProjectData* record);

// The upload's progress splash over the owner, shown without a modal loop; its window goes
// into the slot. The splash deletes itself when its window is gone.
CSplashWnd* ShowProgressSplash(HWND owner, HWND* slot, const CDuiString& text);
