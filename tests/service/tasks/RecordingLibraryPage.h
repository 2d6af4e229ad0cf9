// A drawing-library page with the design platform's tab group, for the tests: the test sets
// the selection and the row map; the tabs opened and closed, the list refills and the body
// shown are recorded with the thread each step ran on.
#pragma once

#include "service/tasks/DrawingLibraryPage.h"

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class RecordingDrawingTabGroup : public DrawingTabGroup {
public:
    struct Opened {
        int kind = 0;  // 0 to 3 the library kinds, 4 a cloud drawing
        std::string urlid;
    };

    int OpenCloudDrawingTab(const std::string&, const std::wstring&, const std::string& urlid,
                            const CProjectData&) override {
        return Open(4, urlid);
    }
    int OpenDesignDrawingTab(const std::string&, const std::wstring&, const std::string& urlid,
                             const CProjectData&) override {
        return Open(0, urlid);
    }
    int OpenReviewDrawingTab(const std::string&, const std::wstring&, const std::string& urlid,
                             const CProjectData&) override {
        return Open(1, urlid);
    }
    int OpenShareDrawingTab(const std::string&, const std::wstring&, const std::string& urlid,
                            const CProjectData&) override {
        return Open(2, urlid);
    }
    int OpenTestDrawingTab(const std::string&, const std::wstring&, const std::string& urlid,
                           const CProjectData&) override {
        return Open(3, urlid);
    }
    void CloseDrawingTab(DrawingTabKind kind, const std::string& urlid) override {
        closed.emplace_back(static_cast<int>(kind), urlid);
        closeThread = std::this_thread::get_id();
    }

    bool hasContainer = true;
    std::vector<std::pair<int, std::string>> open;  // the tabs there are
    std::vector<Opened> opened;
    std::vector<std::pair<int, std::string>> closed;
    std::thread::id closeThread;

private:
    int Open(int kind, const std::string& urlid) {
        if (!hasContainer) {
            return 0;
        }
        opened.push_back({kind, urlid});
        for (const auto& tab : open) {
            if (tab.first == kind && tab.second == urlid) {
                return -1;
            }
        }
        open.emplace_back(kind, urlid);
        return 1;
    }
};

class RecordingLibraryPage : public DrawingLibraryPage {
public:
    explicit RecordingLibraryPage(HWND mainWindow) : mainWindow(mainWindow) {}

    HWND GetTaskMessageWindow() const override { return mainWindow; }
    void SetTaskText(const std::wstring& text) override { errorText = text; }
    const std::vector<std::wstring>& SelectedIds() const override { return selected; }
    std::optional<CProjectData> FindRow(const std::wstring& id) const override {
        const auto found = rows.find(id);
        if (found == rows.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    DrawingTabGroup* GetDesignTabGroup() const override { return const_cast<RecordingDrawingTabGroup*>(&tabs); }
    void FillList(int total, int pageCount, int currentPage, const std::vector<CProjectData>& list) override {
        filled.clear();
        for (const CProjectData& row : list) {
            filled.push_back(row.urlid);
        }
        filledTotal = total;
        filledPageCount = pageCount;
        filledPage = currentPage;
        fillThread = std::this_thread::get_id();
        ++fillCount;
    }
    void ShowReviewBody() override { bodyShown = true; }

    HWND mainWindow;
    std::vector<std::wstring> selected;
    std::map<std::wstring, CProjectData> rows;
    RecordingDrawingTabGroup tabs;
    std::wstring errorText = L"earlier";
    std::vector<std::string> filled;
    int filledTotal = -1;
    int filledPageCount = -1;
    int filledPage = -1;
    int fillCount = 0;
    std::thread::id fillThread;
    bool bodyShown = false;
};
