// The tab group the car-film open task is handed: it only notes the openings the task asks
// for on its pool worker (answering 1, "will be opened"), and the page carries them out on
// the UI thread through the design platform's real tab group when the task's result comes.
//
// Thread rule: `lock` guards `requests`; Note runs on the pool worker, Take on the UI thread.
#pragma once

#include "service/tasks/CloudDrawingTabGroup.h"

#include <mutex>
#include <string>
#include <vector>

class DeferredCloudDrawingTabs : public CloudDrawingTabGroup {
public:
    struct Request {
        std::string link;
        std::wstring fileName;
        std::string urlid;
        CProjectData record;
    };

    DeferredCloudDrawingTabs() = default;
    DeferredCloudDrawingTabs(const DeferredCloudDrawingTabs&) = delete;
    DeferredCloudDrawingTabs& operator=(const DeferredCloudDrawingTabs&) = delete;
    ~DeferredCloudDrawingTabs() = default;

    int OpenCloudDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                            const CProjectData& record) override;

    // The openings noted since the last call, in order; the list is emptied.
    std::vector<Request> Take();
    // Opens each noted request in `tabs` (on the tabs' thread) and empties the list; true when
    // one of them answered 1.
    bool OpenIn(CloudDrawingTabGroup& tabs);

private:
    std::mutex lock;
    std::vector<Request> requests;  // guarded by lock
};
