/*
 * Runs queued work items on threads started on demand, with one mutex guarding all shared state.
 * TrySubmit queues an item and wakes a worker; WorkerLoop takes items in order and runs them
 * unlocked. Close lets the queue drain and joins the threads, so it must not be called from a work
 * item.
 */
#include "nesting-engine/nfp/WorkerPool.h"

#include <system_error>

WorkerPool::~WorkerPool() {
    Close();
}

void WorkerPool::SetThreadMaximum(unsigned maximum) {
    std::lock_guard<std::mutex> lock(mutex_);
    maximum_ = maximum;
}

bool WorkerPool::SetThreadMinimum(unsigned minimum) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (workers_.size() < minimum && workers_.size() < maximum_) {
        if (!StartWorkerLocked()) {
            return false;
        }
    }
    return true;
}

bool WorkerPool::StartWorkerLocked() {
    if (closing_ || workers_.size() >= maximum_) {
        return false;
    }
    try {
        workers_.emplace_back(&WorkerPool::WorkerLoop, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool WorkerPool::TrySubmit(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_) {
        return false;
    }
    // Queued items already claim idle workers: with 2 idle and 2 queued, a third item needs a new
    // thread.
    if (idle_ <= queue_.size()) {
        StartWorkerLocked();  // when this fails an existing worker takes the item later
    }
    if (workers_.empty()) {
        return false;
    }
    queue_.push_back(std::move(work));
    wake_.notify_one();
    return true;
}

size_t WorkerPool::DropQueued() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queue_);
    }
    return dropped.size();  // freed outside the lock
}

void WorkerPool::Close() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        // Taking the threads out lets the joins run without the mutex, which the workers need to
        // finish; a second Close finds none to join.
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

size_t WorkerPool::ThreadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return workers_.size();
}

void WorkerPool::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) {
            return;  // closing and nothing left to do
        }
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // Runs unlocked, so other workers can proceed and the item itself may submit more work.
        work();
        lock.lock();
    }
}
