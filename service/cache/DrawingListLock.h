// The process-wide mutex that serialises the drawing-list searches with the drawing-list
// prefetches: each holds it for its whole run, so a prefetch that a search queues does its
// requests only after the search has reported. Taken before any cache lock, never while one
// is held.
#pragma once

#include <mutex>

extern std::mutex drawingListLock;
