#include "files/InitDxfReader.h"

#include <atomic>

namespace {
// Set on the UI thread, taken by the read; atomic so a read on another thread sees it whole.
std::atomic<CProgress::ProgressCallback> nextReadProgress{nullptr};
}  // namespace

void InitDxfReader(CProgress::ProgressCallback progress) {
    nextReadProgress.store(progress);
}

CProgress::ProgressCallback TakeDxfReaderProgress() {
    return nextReadProgress.exchange(nullptr);
}
