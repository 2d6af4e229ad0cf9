// The car-film page, its data center and the design platform's tab group, for the tests:
// what the tasks fill is kept, what they read is set by the test, and every tab the tasks
// open is recorded. The tasks write from their worker before they post; the test reads
// after the message has arrived.
#pragma once

#include "service/tasks/CarFilmPage.h"

#include <map>
#include <string>
#include <vector>

class RecordingTabGroup : public CloudDrawingTabGroup {
public:
    struct Opened {
        std::string link;
        std::wstring fileName;
        std::string urlid;
    };

    int OpenCloudDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                            const CProjectData&) override {
        opened.push_back({link, fileName, urlid});
        return answer;
    }

    int answer = 1;
    std::vector<Opened> opened;
};

// CarFilmPage first: the tasks read their first argument as a CarFilmPage*.
class RecordingCarFilmPage : public CarFilmPage, public CarFilmDataCenter {
public:
    explicit RecordingCarFilmPage(HWND mainWindow) : mainWindow(mainWindow) {}

    void SetTaskText(const std::wstring& text) override { operationMessage = text; }
    const CarFilmDataCenter& GetDataCenter() const override { return *this; }
    void SetShownPage(int page, const std::vector<CProjectData>& records) override {
        shownPage = page;
        shownRecords = records;
    }
    std::vector<CProjectData>& ChosenRecords() override { return chosenRecords; }
    bool ConvertItemsToProjectData(std::vector<CProjectData>& items, bool fetchThumbnails,
                                   std::wstring& errorText) override {
        converted.push_back({items.size(), fetchThumbnails});
        if (!convertSucceeds) {
            errorText = L"conversion failed";
        }
        return convertSucceeds;
    }
    std::vector<std::wstring>& ChosenDrawingIds() override { return chosenIds; }
    std::optional<CProjectData> FindShownRecord(const std::wstring& urlid) const override {
        const auto found = recordMap.find(urlid);
        return found == recordMap.end() ? std::nullopt : std::optional<CProjectData>(found->second);
    }
    void SetRefusedIndex(int index) override { refusedIndex = index; }

    HWND GetMainWnd() const override { return mainWindow; }
    CloudDrawingTabGroup* GetDesignTabGroup() const override { return &tabGroup; }

    std::wstring operationMessage = L"untouched";
    int shownPage = -1;
    std::vector<CProjectData> shownRecords;
    std::vector<CProjectData> chosenRecords;
    bool convertSucceeds = true;
    std::vector<std::pair<std::size_t, bool>> converted;  // records and thumbnail flag per call
    std::vector<std::wstring> chosenIds;
    std::map<std::wstring, CProjectData> recordMap;
    int refusedIndex = -1;
    mutable RecordingTabGroup tabGroup;

private:
    HWND mainWindow;
};
