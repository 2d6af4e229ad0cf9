// The cutting-log and saved-file pages and the design platform, for the open tasks' tests:
// the test sets the selection, the records and the option buttons; what the tasks fill and
// the drawings they open are recorded.
#pragma once

#include "service/tasks/CutLogPage.h"
#include "service/tasks/DesignPlatform.h"
#include "service/tasks/SavedFilePage.h"
#include "tests/service/tasks/RecordingLibraryPage.h"

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class RecordingCutLogPage : public CutLogPage {
public:
    explicit RecordingCutLogPage(HWND mainWindow) : mainWindow(mainWindow) {}
    HWND GetTaskMessageWindow() const override { return mainWindow; }
    void SetTaskText(const std::wstring& text) override { operationMessage = text; }
    const std::vector<std::wstring>& SelectedIds() const override { return selected; }
    std::optional<CutingLog> FindLog(const std::wstring& id) const override {
        const auto found = logs.find(id);
        return found == logs.end() ? std::nullopt : std::optional<CutingLog>(found->second);
    }
    CloudDrawingTabGroup* GetDesignTabGroup() const override { return const_cast<RecordingDrawingTabGroup*>(&tabs); }

    HWND mainWindow;
    std::vector<std::wstring> selected;
    std::map<std::wstring, CutingLog> logs;
    RecordingDrawingTabGroup tabs;
    std::wstring operationMessage;
};

class RecordingSavedFilePage : public SavedFilePage {
public:
    explicit RecordingSavedFilePage(HWND mainWindow) : mainWindow(mainWindow) {}
    HWND GetTaskMessageWindow() const override { return mainWindow; }
    void SetTaskText(const std::wstring& text) override { operationMessage = text; }
    const std::vector<std::wstring>& SelectedIds() const override { return selected; }
    std::optional<UserDraw> FindDraw(const std::wstring& id) const override {
        const auto found = draws.find(id);
        return found == draws.end() ? std::nullopt : std::optional<UserDraw>(found->second);
    }
    void UpdateDraw(const std::wstring& id, const UserDraw& record) override { draws[id] = record; }
    CloudDrawingTabGroup* GetDesignTabGroup() const override { return const_cast<RecordingDrawingTabGroup*>(&tabs); }
    bool IsOwnDrawingsChosen() const override {
        optionThread = std::this_thread::get_id();
        return own;
    }
    bool IsFavouritesChosen() const override { return !own; }
    void SetProtectedIndex(int index) override { protectedIndex = index; }

    HWND mainWindow;
    bool own = true;
    std::vector<std::wstring> selected;
    std::map<std::wstring, UserDraw> draws;
    RecordingDrawingTabGroup tabs;
    std::wstring operationMessage;
    int protectedIndex = -1;
    mutable std::thread::id optionThread;
};

// Its open stands for the design platform's: a refused use record sets the text and
// downloads nothing; a link that is not "good" fails to download.
class RecordingDesignPlatform : public DesignPlatform {
public:
    explicit RecordingDesignPlatform(HWND mainWindow) : mainWindow(mainWindow) {}
    HWND GetTaskMessageWindow() const override { return mainWindow; }
    void SetTaskText(const std::wstring&) override {}
    UserDraw GetSelectedUserDraw() const override { return history; }
    UserDraw GetSharedUserDraw() const override { return shared; }
    bool OpenCloudDrawing(const UserDraw& record, std::wstring& errorText, bool, bool recordUse) override {
        if (recordUse && !useRefusal.empty()) {
            errorText = useRefusal;
            return false;
        }
        downloaded.push_back(record.fileUrl);
        return record.fileUrl == L"good";
    }
    void CancelSelectionAndFit() override { ++fitted; }

    HWND mainWindow;
    UserDraw history;
    UserDraw shared;
    std::wstring useRefusal;
    std::vector<std::wstring> downloaded;
    int fitted = 0;
};
