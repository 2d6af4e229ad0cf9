// The library drawing record dialog: adds one drawing with its project file to the library, or
// changes the texts of an existing one, through the pool task TaskDesignAddRecord, which posts
// message 2022 (208 refused, 209 done) back to the dialog. Modal; it deletes itself when its
// window ends.
//
// Thread rule: the dialog lives on the UI thread. While its task runs on a pool worker, the
// task reads the record, the file path and the mode and writes the record and the task text
// through AddRecordWindow; those members are guarded by `stateLock`. OK, Cancel and Close are
// refused while the task runs, and the window's end waits for the task to let go of it.
#pragma once

#include "files/records/CProjectData.h"
#include "platform/ui/UIWindowImplBase.h"
#include "service/tasks/AddRecordWindow.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class CThreadPool;
class CEditUI;
class CLabelUI;

// Opens the dialog over the owner (add mode with an empty record, edit mode with the chosen
// one) and runs it modally: 1 after a successful save, 0 after Cancel or Close. The caller's
// record is only read.
int ShowDesignAddDialog(HWND owner, const wchar_t* title, CThreadPool* pool, CProjectData* record, bool edit);

class ProjDrawingDesignAddWnd : public WindowImplBase, public AddRecordWindow {
public:
    // In edit mode the record is copied and its texts fill the fields; add mode starts empty.
    ProjDrawingDesignAddWnd(const CProjectData* record, CThreadPool* pool, bool edit);
    ~ProjDrawingDesignAddWnd() override;
    ProjDrawingDesignAddWnd(const ProjDrawingDesignAddWnd&) = delete;
    ProjDrawingDesignAddWnd& operator=(const ProjDrawingDesignAddWnd&) = delete;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;

    // A non-empty title becomes the title label's text.
    void SetTitleText(const wchar_t* title);
    // The task's outcome text, shown by the 208 handler.
    void SetProgressText(const CDuiString& text);
    // True from OK's queuing until the task has posted its message.
    bool IsTaskRunning() const;

    // AddRecordWindow (called by the task on its worker).
    HWND GetTaskMessageWindow() const override;
    void SetTaskText(const std::wstring& text) override;
    bool IsEditMode() const override { return isEdit; }
    CProjectData GetRecord() const override;
    void SetRecord(const CProjectData& value) override;
    std::wstring GetFilePath() const override;

protected:
    CDuiString GetSkinFile() override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    // One edit with the stored text it mirrors.
    struct Field {
        const wchar_t* editName;
        std::wstring* stored;
        CEditUI* edit = nullptr;
    };

    void OnCloseClick(TNotifyUI& msg);
    void OnCancelClick(TNotifyUI& msg);
    void OnOkClick(TNotifyUI& msg);
    void OnOpenFileClick(TNotifyUI& msg);
    void OnEditSetFocus(TNotifyUI& msg);
    void OnPathKillFocus(TNotifyUI& msg);
    // The warning box of a refused OK.
    void Refuse(const std::wstring& text);
    void SetLanguageTexts();
    // Every edit of the dialog with its stored text: the fourteen attribute edits, the use
    // type, the path, the id and the file name.
    std::vector<Field> Fields();

    // Stored texts of the fields.
    std::wstring typeName, brand, year, carSys, carType, carTypeChild;
    std::wstring typeNameEn, brandEn, yearEn, carSysEn, carTypeEn, carTypeChildEn;
    std::wstring startYear, endYear, useType, urlid, fileName;
    std::wstring filePath;             // guarded by stateLock
    CProjectData record;               // guarded by stateLock
    std::wstring taskText;             // guarded by stateLock
    mutable bool taskRunning = false;  // guarded by stateLock; cleared by the const task getter
    HWND taskWindow = nullptr;         // the window the task posts to, set before it is queued
    mutable std::mutex stateLock;
    mutable std::condition_variable taskEnded;

    CThreadPool* pool = nullptr;  // outlives the dialog
    const bool isEdit;
    std::vector<Field> fields;
    CEditUI* idEdit = nullptr;
    CEditUI* fileNameEdit = nullptr;
    CEditUI* pathEdit = nullptr;
    CEditUI* userTypeEdit = nullptr;
    CLabelUI* titleLabel = nullptr;
    CLabelUI* messageLabel = nullptr;
};
