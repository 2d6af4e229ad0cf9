/*
 * Collects tab openings under a mutex and later replays them, in the order they came, on another
 * tab group.
 */
#include "ui/datacenter/DeferredCloudDrawingTabs.h"

int DeferredCloudDrawingTabs::OpenCloudDrawingTab(const std::string& link, const std::wstring& fileName,
                                                  const std::string& urlid, const CProjectData& record) {
    std::lock_guard<std::mutex> guard(lock);
    requests.push_back(Request{link, fileName, urlid, record});
    return 1;
}

std::vector<DeferredCloudDrawingTabs::Request> DeferredCloudDrawingTabs::Take() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<Request> taken;
    // The swap empties the shared list in one step, so a request pushed at the same time lands in
    // this batch or the next, not in both.
    taken.swap(requests);
    return taken;
}

bool DeferredCloudDrawingTabs::OpenIn(CloudDrawingTabGroup& tabs) {
    bool opened = false;
    // Take has released the lock before the first tab opens, so new requests can be noted
    // meanwhile.
    for (const Request& request : Take()) {
        if (tabs.OpenCloudDrawingTab(request.link, request.fileName, request.urlid, request.record) == 1) {
            opened = true;
        }
    }
    return opened;
}
