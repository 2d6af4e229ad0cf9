// The batch-import and add-record windows, for the import tasks' tests: the test sets the
// folder, list and record; the upload map, the texts and the splash texts are kept. The
// folder conversion stands for the window's: it only names the folder's "Upload.csv".
#pragma once

#include "service/tasks/AddRecordWindow.h"
#include "service/tasks/ImportWindow.h"

#include <map>
#include <string>
#include <thread>
#include <vector>

class RecordingImportWindow : public ImportWindow {
public:
    explicit RecordingImportWindow(HWND window) : window(window) {}
    HWND GetTaskMessageWindow() const override { return window; }
    void SetTaskText(const std::wstring& text) override { resultText = text; }
    std::wstring GetImportFolder() const override { return folder; }
    std::string RunBatchImport(const std::wstring& from) override {
        converted.push_back(from);
        return std::string(from.begin(), from.end()) + "/Upload.csv";
    }
    std::string GetListPath() const override { return listPath; }
    void SetListPath(const std::string& path) override { listPath = path; }
    std::map<std::string, CProjectData>& UploadMap() override { return uploads; }
    void AppendResultText(const std::wstring& text) override { resultText += text + L"；  "; }
    void SetSplashText(const std::wstring& text) override {
        splashTexts.push_back(text);
        splashThread = std::this_thread::get_id();
    }

    HWND window;
    std::wstring folder;
    std::string listPath;
    std::map<std::string, CProjectData> uploads;
    std::wstring resultText;
    std::vector<std::wstring> converted;
    std::vector<std::wstring> splashTexts;
    std::thread::id splashThread;
};

class RecordingAddRecordWindow : public AddRecordWindow {
public:
    explicit RecordingAddRecordWindow(HWND window) : window(window) {}
    HWND GetTaskMessageWindow() const override { return window; }
    void SetTaskText(const std::wstring& text) override { progressText = text; }
    bool IsEditMode() const override { return editMode; }
    CProjectData GetRecord() const override { return record; }
    void SetRecord(const CProjectData& stored) override { record = stored; }
    std::wstring GetFilePath() const override { return filePath; }

    HWND window;
    bool editMode = false;
    CProjectData record;
    std::wstring filePath;
    std::wstring progressText;
};
