/*
 * Holds the current renderer in a process-wide shared pointer; setting and fetching it take the
 * same mutex, and a fetch may return null.
 */
#include "service/ThumbnailRenderer.h"

#include <mutex>
#include <utility>

namespace {

std::mutex rendererLock;
std::shared_ptr<ThumbnailRenderer> renderer;  // guarded by rendererLock

}  // namespace

void SetThumbnailRenderer(std::shared_ptr<ThumbnailRenderer> next) {
    std::lock_guard<std::mutex> guard(rendererLock);
    renderer = std::move(next);
}

std::shared_ptr<ThumbnailRenderer> CurrentThumbnailRenderer() {
    std::lock_guard<std::mutex> guard(rendererLock);
    return renderer;
}
