/*
 * Runs posted tasks on a changing set of worker threads. PostTask queues a task and then posts a
 * packet; the dispatcher takes one packet at a time, pops a task, finds or makes a worker and
 * wakes it. A worker that finishes takes the next queued task itself, and parks in the idle list
 * only when there is none. Idle and busy lists hold bare pointers, while the workers list owns the
 * objects. No worker may be joined while a list lock is held, since a finishing worker needs those
 * locks.
 */
#include "foundation/threads/CThreadPool.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace {

unsigned EffectiveMinimum(unsigned minimum) {
    return std::max(minimum, 2u);
}

unsigned EffectiveMaximum(unsigned minimum, unsigned maximum) {
    // The maximum is at least twice the effective minimum: 1 and 3 become 2 and 4, while 4 and 20
    // stay as they are.
    const unsigned doubled = 2 * EffectiveMinimum(minimum);
    return maximum < doubled ? doubled : maximum;
}

}  // namespace

// ---- ThreadPoolWorker ----

ThreadPoolWorker::ThreadPoolWorker(CThreadPool* owner) : pool(owner) {
    // Started in the body, when all members are built. The wake-up members are declared after the
    // thread, so starting it in the initializer list would let Loop use them too early.
    thread = std::thread([this] { Loop(); });
}

ThreadPoolWorker::~ThreadPoolWorker() {
    Stop();
}

void ThreadPoolWorker::AssignTask(ThreadPoolFunction taskFunction, WPARAM taskFirst, LPARAM taskSecond,
                                  ThreadPoolCallback taskCallback) {
    // The caller must have taken this worker off the idle list first. All fields are set before
    // Wake, because the worker may read them as soon as it is woken.
    busy = 1;
    function = std::move(taskFunction);
    first = taskFirst;
    second = taskSecond;
    callback = std::move(taskCallback);
    Wake();
}

void ThreadPoolWorker::Stop() {
    std::lock_guard<std::mutex> lock(stopLock);
    // A second caller waits on stopLock until the first has joined, then finds nothing to join and
    // returns.
    if (!thread.joinable()) {
        return;
    }
    // Set before Wake, so a parked worker sees it on waking. A running worker finishes its task
    // first and then leaves the loop.
    exit = 1;
    Wake();
    thread.join();
    // Only after the join, when the worker can no longer be using them; this frees whatever they
    // captured.
    function = nullptr;
    callback = nullptr;
}

void ThreadPoolWorker::Wake() {
    // Notified under the lock: once it is released the worker may run on, park again
    // and be ended and freed by a trim, so nothing of it may be touched after that.
    std::lock_guard<std::mutex> lock(wakeLock);
    woken = true;
    wakeCondition.notify_one();
}

void ThreadPoolWorker::Park() {
    std::unique_lock<std::mutex> lock(wakeLock);
    wakeCondition.wait(lock, [this] { return woken; });
    woken = false;
}

void ThreadPoolWorker::Loop() {
    Park();  // a new worker waits for its first task (or its end)
    while (exit == 0) {
        // A task with neither function nor callback has nothing to run, so the worker goes
        // straight back to idle.
        if (!function && !callback) {
            busy = 0;
            pool->MoveToIdle(this);
            Park();
            continue;
        }
        RunTask();
        if (exit != 0) {
            break;
        }
        // The worker stays in the busy list while it takes tasks this way. The packet posted for
        // such a task later finds one task fewer, or an empty queue.
        if (std::unique_ptr<ThreadPoolTask> next = pool->PopTask()) {
            function = std::move(next->function);
            first = next->first;
            second = next->second;
            callback = std::move(next->callback);
            continue;
        }
        // Cleared before MoveToIdle: from that call on the dispatcher may already assign a new
        // task, which a later clearing would wipe out.
        function = nullptr;
        first = 0;
        second = 0;
        callback = nullptr;
        busy = 0;
        pool->MoveToIdle(this);
        Park();
    }
}

void ThreadPoolWorker::RunTask() {
    // Running out of memory fails the task, never the process: the task answers 0 and
    // its callback still runs, so whoever waits on it hears of the end.
    int result = 0;
    try {
        // A task without a function hands 0 to its callback.
        result = function ? function(first, second) : 0;
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (callback) {
        try {
            callback(result);
        } catch (const std::bad_alloc&) {
        }
    }
}

// ---- CThreadPool ----

CThreadPool::CThreadPool(unsigned minimumCount, unsigned maximumCount)
    : maximum(EffectiveMaximum(minimumCount, maximumCount)), minimum(EffectiveMinimum(minimumCount)) {
    CreateWorkers(minimum);
    dispatcher = std::thread([this] { DispatcherLoop(); });
}

CThreadPool::~CThreadPool() {
    // The flag ends the dispatcher before it works through packets still ahead of the quit packet;
    // the packet wakes it if it is waiting. It is joined before the workers are collected, since
    // it can create new ones.
    stopEvent = true;
    PostPacket(kQuitKey);
    dispatcher.join();
    {
        std::lock_guard<std::mutex> lock(queueLock);
        taskQueue.clear();
        queueLength = 0;
    }
    // Running tasks finish first; with the stop flag set no worker takes another task.
    std::list<std::unique_ptr<ThreadPoolWorker>> all;
    {
        std::lock_guard<std::mutex> lock(workersLock);
        // Taken out under the lock but joined outside it: a worker still trimming needs
        // workersLock in DeleteWorker and could otherwise never finish.
        all.swap(workers);
    }
    for (auto& worker : all) {
        worker->Stop();
    }
}

bool CThreadPool::PostTask(ThreadPoolFunction function, WPARAM first, LPARAM second, ThreadPoolCallback callback,
                           int urgent) {
    auto task = std::make_unique<ThreadPoolTask>();
    task->function = std::move(function);
    task->first = first;
    task->second = second;
    task->callback = std::move(callback);
    task->urgent = urgent;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        taskQueue.push_back(std::move(task));
        queueLength = taskQueue.size();
    }
    // Posted after the task is queued, so the dispatcher cannot handle the packet before the task
    // is there to find.
    PostPacket(kDispatchKey);
    return true;
}

void CThreadPool::CreateWorkers(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        ThreadPoolWorker* worker = NewWorker();
        if (!worker) {
            break;  // fewer workers; the pool grows again on demand
        }
        // A new worker parks without calling MoveToIdle, so it has to be entered in the idle list
        // here.
        std::lock_guard<std::mutex> lock(idleLock);
        idleList.push_back(worker);
        idleCount = idleList.size();
    }
}

std::unique_ptr<ThreadPoolTask> CThreadPool::PopTask() {
    // Once shutdown has begun, neither the dispatcher nor a finishing worker gets another task.
    if (stopEvent) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(queueLock);
    if (taskQueue.empty()) {
        return nullptr;
    }
    std::unique_ptr<ThreadPoolTask> task = std::move(taskQueue.front());
    taskQueue.pop_front();
    queueLength = taskQueue.size();
    return task;
}

// Puts a task back at the head, so it keeps its place before later ones. No packet is posted,
// which would only make the dispatcher spin; a worker going idle posts the next one.
void CThreadPool::PushFrontTask(std::unique_ptr<ThreadPoolTask> task) {
    std::lock_guard<std::mutex> lock(queueLock);
    taskQueue.push_front(std::move(task));
    queueLength = taskQueue.size();
}

ThreadPoolWorker* CThreadPool::NewWorker() {
    std::lock_guard<std::mutex> lock(workersLock);
    if (workers.size() >= kWorkerHardCap) {
        return nullptr;
    }
    try {
        // Both a failed allocation and a failed thread start throw types derived from
        // std::exception.
        workers.push_back(std::make_unique<ThreadPoolWorker>(this));
    } catch (const std::exception&) {
        return nullptr;  // no thread could be made: the task waits for the next packet
    }
    workerCount = workers.size();
    return workers.back().get();
}

void CThreadPool::DeleteWorker(ThreadPoolWorker* worker) {
    // Declared outside the locked block, so the worker is destroyed after workersLock is released.
    std::unique_ptr<ThreadPoolWorker> owned;
    {
        std::lock_guard<std::mutex> lock(workersLock);
        auto found =
            std::find_if(workers.begin(), workers.end(), [worker](const auto& entry) { return entry.get() == worker; });
        if (found == workers.end()) {
            return;  // the pool's end has taken it over
        }
        owned = std::move(*found);
        workers.erase(found);
        workerCount = workers.size();
    }
}

// Tries an idle worker first, then growth up to the maximum, then growth beyond it. A newly made
// worker is returned directly and never enters the idle list on this path. Null means the task has
// to wait.
ThreadPoolWorker* CThreadPool::GetIdleWorker() {
    ThreadPoolWorker* worker = nullptr;
    {
        std::lock_guard<std::mutex> lock(idleLock);
        if (!idleList.empty()) {
            worker = idleList.front();
            idleList.pop_front();
            idleCount = idleList.size();
        }
    }
    if (!worker && workerCount.load() < maximum.load()) {
        worker = NewWorker();
    }
    // With a maximum of 4, four busy workers and 21 tasks still queued, a fifth worker is made and
    // the maximum becomes 5.
    if (!worker && queueLength.load() >= kGrowQueueLength) {
        worker = NewWorker();
        if (worker) {
            ++maximum;
        }
    }
    return worker;
}

void CThreadPool::MoveToBusy(ThreadPoolWorker* worker) {
    std::lock_guard<std::mutex> lock(busyLock);
    busyList.push_back(worker);
    busyCount = busyList.size();
}

void CThreadPool::MoveToIdle(ThreadPoolWorker* worker) {
    std::size_t idle = 0;
    {
        std::lock_guard<std::mutex> lock(idleLock);
        idleList.push_back(worker);
        idle = idleList.size();
        idleCount = idle;
    }
    // The dispatcher may have handed this worker a new task and entered it in the busy
    // list again already; removing the first entry keeps that second one.
    {
        std::lock_guard<std::mutex> lock(busyLock);
        auto found = std::find(busyList.begin(), busyList.end(), worker);
        if (found != busyList.end()) {
            busyList.erase(found);
        }
        busyCount = busyList.size();
    }
    const unsigned limit = maximum.load();
    // With a maximum of 10, 8 idle workers are kept, but a ninth starts a trim of 9 / 2 = 4. The
    // calling worker is passed along to be spared, as it cannot join itself.
    if (limit != 0 && !stopEvent && static_cast<double>(idle) > 0.8 * limit) {
        TrimIdleWorkers(idle / 2, worker);
    }
    // Needed even when the queue looked empty: the dispatcher may have held a task while this
    // worker checked, and then put it back for lack of a free worker.
    PostPacket(kDispatchKey);
}

void CThreadPool::TrimIdleWorkers(std::size_t count, const ThreadPoolWorker* caller) {
    // Must not wait here: the worker that holds the lock may be joining this very one, and both
    // would hang.
    std::unique_lock<std::mutex> trim(trimLock, std::try_to_lock);
    if (!trim.owns_lock()) {
        return;  // another worker is trimming
    }
    std::vector<ThreadPoolWorker*> ended;
    {
        std::lock_guard<std::mutex> lock(idleLock);
        auto it = idleList.end();
        // Goes from the back, so the most recently parked workers end first. Erasing returns the
        // following entry, and the next step back then reaches the one before the removed worker.
        while (ended.size() < count && it != idleList.begin()) {
            --it;
            if (*it == caller) {
                continue;
            }
            ended.push_back(*it);
            it = idleList.erase(it);
        }
        idleCount = idleList.size();
    }
    // Joined outside the lock: an ending worker may still be finishing its own park.
    for (ThreadPoolWorker* worker : ended) {
        // Already off the idle list, so the dispatcher can no longer hand it a task.
        worker->Stop();
        DeleteWorker(worker);
    }
}

void CThreadPool::PostPacket(ULONG_PTR key) {
    {
        std::lock_guard<std::mutex> lock(portLock);
        portPackets.push_back(key);
    }
    portCondition.notify_one();
}

void CThreadPool::DispatcherLoop() {
    while (!stopEvent) {
        ULONG_PTR key = 0;
        {
            std::unique_lock<std::mutex> lock(portLock);
            portCondition.wait(lock, [this] { return !portPackets.empty(); });
            key = portPackets.front();
            portPackets.pop_front();
        }
        if (key == kQuitKey) {
            break;
        }
        if (key == kDispatchKey) {
            // One packet starts at most one task, matching the one packet that each PostTask
            // sends.
            DispatchOne();
            ++dispatchCount;
        }
    }
}

void CThreadPool::DispatchOne() {
    std::unique_ptr<ThreadPoolTask> task = PopTask();
    // Usual when a finishing worker has already taken the task this packet was posted for.
    if (!task) {
        return;
    }
    ThreadPoolWorker* worker = nullptr;
    // An urgent task gets a new worker even when some are idle, as long as no more than the
    // minimum are. The maximum rises with it; if none can be made, the normal search follows.
    if (task->urgent != 0 && idleCount.load() <= minimum) {
        worker = NewWorker();
        if (worker) {
            ++maximum;
        }
    }
    if (!worker) {
        worker = GetIdleWorker();
    }
    if (!worker) {
        PushFrontTask(std::move(task));
        return;
    }
    // Entered before the task is assigned: a quick worker could otherwise finish and look for its
    // busy entry before it exists, leaving a stale one behind.
    MoveToBusy(worker);
    worker->AssignTask(std::move(task->function), task->first, task->second, std::move(task->callback));
}
