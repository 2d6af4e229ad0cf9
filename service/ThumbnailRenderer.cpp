#include "service/ThumbnailRenderer.h"

#include "service/DesignThumbnailRenderer.h"

#include <mutex>
#include <utility>

namespace {

std::mutex rendererLock;
std::shared_ptr<ThumbnailRenderer> renderer = std::make_shared<DesignThumbnailRenderer>();  // guarded by rendererLock

}  // namespace

void SetThumbnailRenderer(std::shared_ptr<ThumbnailRenderer> next) {
    std::lock_guard<std::mutex> guard(rendererLock);
    renderer = next ? std::move(next) : std::make_shared<DesignThumbnailRenderer>();
}

std::shared_ptr<ThumbnailRenderer> CurrentThumbnailRenderer() {
    std::lock_guard<std::mutex> guard(rendererLock);
    return renderer;
}
