#pragma once
// A private pool of worker threads for short independent work items: threads are started as
// work arrives, up to a maximum, and the pool refuses work it cannot run.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // At most this many workers; 0 makes the pool refuse all work.
    void SetThreadMaximum(unsigned maximum);
    // Starts workers until this many run (never more than the maximum); false when a thread
    // could not be started.
    bool SetThreadMinimum(unsigned minimum);

    // Queues work for a worker; false when the pool is closed or has no worker to run it.
    bool TrySubmit(std::function<void()> work);

    // Removes the work not yet taken by a worker, which then never runs; the count removed.
    size_t DropQueued();

    // Lets the workers finish the queued work and joins them; later submissions are refused.
    void Close();

    size_t ThreadCount() const;

private:
    bool StartWorkerLocked();
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;             // with mutex_
    std::deque<std::function<void()>> queue_;  // guarded by mutex_
    std::vector<std::thread> workers_;         // guarded by mutex_
    unsigned maximum_ = 1;                     // guarded by mutex_
    unsigned idle_ = 0;                        // guarded by mutex_: workers waiting for work
    bool closing_ = false;                     // guarded by mutex_
};
