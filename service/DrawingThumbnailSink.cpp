/*
 * Holds one callback for the whole process and passes it a drawing's id and picture; a replacement
 * waits until a running call has returned.
 */
#include "service/DrawingThumbnailSink.h"

#include <mutex>
#include <utility>

namespace {

std::mutex sinkLock;
DrawingThumbnailSink sink;  // guarded by sinkLock

}  // namespace

void SetDrawingThumbnailSink(DrawingThumbnailSink next) {
    std::lock_guard<std::mutex> guard(sinkLock);
    sink = std::move(next);
}

void UpdateDrawingThumbnail(const std::string& urlid, const std::string& picture) {
    std::lock_guard<std::mutex> guard(sinkLock);
    if (sink) {
        sink(urlid, picture);
    }
}
