// What the import tasks read and fill of the batch-import window (ProjDrawingDesignImportWnd).
// The window sets its folder or list before it queues a task and shows its wait splash; it
// reads the upload map and the result text only after the task's message. Its failure-text
// slot (SetTaskText) replaces the result text; the messages go to the window itself.
#pragma once

#include "files/records/CProjectData.h"
#include "service/tasks/TaskWindow.h"

#include <map>
#include <string>

class ImportWindow : public TaskWindow {
public:
    // The folder to convert; empty when the user chose an import list directly.
    virtual std::wstring GetImportFolder() const = 0;
    // Converts the folder's drawings into project files and writes its import list anew;
    // the list's path (narrow, ANSI).
    virtual std::string RunBatchImport(const std::wstring& folder) = 0;
    virtual std::string GetListPath() const = 0;
    virtual void SetListPath(const std::string& path) = 0;
    // The drawings marked for upload, by id.
    virtual std::map<std::string, CProjectData>& UploadMap() = 0;
    // Appends the text followed by a full-width semicolon and two blanks.
    virtual void AppendResultText(const std::wstring& text) = 0;

    // Window step, run on the window's thread only: the wait splash's text, when it shows one.
    virtual void SetSplashText(const std::wstring& text) = 0;

protected:
    ~ImportWindow() = default;
};
