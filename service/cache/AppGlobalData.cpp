#include "service/cache/AppGlobalData.h"

#include "foundation/net/HttpTransport.h"
#include "service/CuttingRequests.h"
#include "service/DrawingThumbnailSink.h"

#include <utility>

AppGlobalData::AppGlobalData(CutMacParamList::Request machineListRequest)
    : cutMacParamList(std::move(machineListRequest)) {}

void AppGlobalData::SetThreadPool(CThreadPool* pool) {
    customerCache.SetThreadPool(pool);
    drawingCache.SetThreadPool(pool);
    reviewCache.SetThreadPool(pool);
    testCache.SetThreadPool(pool);
    shareCache.SetThreadPool(pool);
    cutingLogCache.SetThreadPool(pool);
    userDrawCache.SetThreadPool(pool);
    userLoveDrawCache.SetThreadPool(pool);
    saveConverCache.SetThreadPool(pool);
    dataCarFilmCache.SetThreadPool(pool);
}

void AppGlobalData::ReleaseThreadPool(std::unique_ptr<CThreadPool> pool) {
    // Off the pool first, so that no slot queues onto it while it ends; a slot already
    // running on a worker finishes before the pool's end returns.
    SetThreadPool(nullptr);
    // A task waiting on a link (a stalled thumbnail) ends now rather than at its time-out;
    // what tasks send to the service still goes. Reads are open again once no task is left.
    SetHttpReadsAborted(true);
    pool.reset();
    SetHttpReadsAborted(false);
}

AppGlobalData& GetAppGlobalData() {
    static AppGlobalData data(RequestCutMacParamList);
    // A library drawing's changed thumbnail reaches the design list's current page.
    static const bool thumbnailSinkSet = [] {
        SetDrawingThumbnailSink([](const std::string& urlid, const std::string& picture) {
            data.drawingCache.UpdateRecordThumbnail(urlid, picture);
        });
        return true;
    }();
    static_cast<void>(thumbnailSinkSet);
    return data;
}
