// The design platform's tab group as the car-film page's tests see it: it notes every
// opening with the thread it came on and answers 1 (or 0 when told so).
#pragma once

#include "service/tasks/CloudDrawingTabGroup.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RecordingCloudDrawingTabs : public CloudDrawingTabGroup {
public:
    struct Opening {
        std::string link;
        std::wstring fileName;
        std::string urlid;
        std::thread::id thread;
    };

    int OpenCloudDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                            const CProjectData&) override {
        std::lock_guard<std::mutex> guard(lock);
        openings.push_back(Opening{link, fileName, urlid, std::this_thread::get_id()});
        return answer;
    }
    std::vector<Opening> Openings() const {
        std::lock_guard<std::mutex> guard(lock);
        return openings;
    }
    std::vector<std::string> OpenedIds() const {
        std::vector<std::string> ids;
        for (const Opening& opening : Openings()) {
            ids.push_back(opening.urlid);
        }
        return ids;
    }
    void Answer(int value) {
        std::lock_guard<std::mutex> guard(lock);
        answer = value;
    }

private:
    mutable std::mutex lock;
    std::vector<Opening> openings;  // guarded by lock
    int answer = 1;                 // guarded by lock
};
