// The program's shared thread pool: a dispatcher thread hands queued tasks to
// worker threads, growing the pool on demand and trimming idle workers.
#pragma once

#include "platform/win32/WinDef.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class CThreadPool;

// A task function takes two pointer-sized arguments and returns an int.
using ThreadPoolFunction = std::function<int(WPARAM first, LPARAM second)>;
using ThreadPoolCallback = std::function<void(int result)>;

// One queued task, owned by the pool until a worker has taken its contents.
struct ThreadPoolTask {
    ThreadPoolFunction function;
    WPARAM first = 0;
    LPARAM second = 0;
    ThreadPoolCallback callback;
    int urgent = 0;
};

// One worker thread. It starts parked and runs only after AssignTask.
class ThreadPoolWorker {
public:
    explicit ThreadPoolWorker(CThreadPool* pool);
    ~ThreadPoolWorker();
    ThreadPoolWorker(const ThreadPoolWorker&) = delete;
    ThreadPoolWorker& operator=(const ThreadPoolWorker&) = delete;

    void AssignTask(ThreadPoolFunction function, WPARAM first, LPARAM second, ThreadPoolCallback callback);
    // Ends the thread and joins it; must not run on the worker's own thread.
    void Stop();

    bool IsBusy() const { return busy.load() != 0; }
    bool IsStopped() const { return exit.load() != 0; }

private:
    void Loop();
    // Runs the assigned function and callback; a std::bad_alloc from either ends it with 0.
    void RunTask();
    void Park();
    void Wake();

    CThreadPool* pool;         // the owner; outlives the worker
    std::atomic<int> busy{0};  // 1 while a task is assigned
    std::atomic<int> exit{0};  // 1 tells the loop to end
    std::thread thread;
    std::mutex stopLock;  // Stop may be called by a trim and by the pool's end at once

    // The task being run. Written by the dispatcher before Wake() while the worker
    // is parked, and by the worker itself otherwise; the wake-up lock orders the two.
    ThreadPoolFunction function;
    WPARAM first = 0;
    LPARAM second = 0;
    ThreadPoolCallback callback;

    // Parking: a wake-up that arrives before the worker waits is kept in `woken`.
    std::mutex wakeLock;  // guards woken
    std::condition_variable wakeCondition;
    bool woken = false;  // guarded by wakeLock
};

class CThreadPool {
public:
    // Workers beyond the maximum are made only while 21 or more tasks wait (or for an
    // urgent task); this many workers in all is the hard limit, whatever the maximum.
    static constexpr unsigned kWorkerHardCap = 64;
    // Tasks that must still wait, besides the one being dispatched, before the pool
    // grows beyond its maximum.
    static constexpr std::size_t kGrowQueueLength = 21;

    CThreadPool(unsigned minimum, unsigned maximum);
    // Orderly shutdown: stops the dispatcher, drops tasks not yet started, lets running
    // tasks finish and ends every worker.
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    bool PostTask(ThreadPoolFunction function, WPARAM first, LPARAM second, ThreadPoolCallback callback = nullptr,
                  int urgent = 0);

    unsigned GetMinimum() const { return minimum; }
    unsigned GetMaximum() const { return maximum.load(); }
    // Advisory sizes: exact only while the pool is quiet.
    std::size_t GetIdleCount() const { return idleCount.load(); }
    std::size_t GetBusyCount() const { return busyCount.load(); }
    std::size_t GetWorkerCount() const { return workerCount.load(); }
    std::size_t GetQueueLength() const { return queueLength.load(); }
    // Wake-up packets the dispatcher has handled so far.
    std::uint64_t GetDispatchCount() const { return dispatchCount.load(); }

private:
    friend class ThreadPoolWorker;
    static constexpr ULONG_PTR kDispatchKey = 0;
    static constexpr ULONG_PTR kQuitKey = 1;

    void CreateWorkers(unsigned count);
    std::unique_ptr<ThreadPoolTask> PopTask();
    void PushFrontTask(std::unique_ptr<ThreadPoolTask> task);
    ThreadPoolWorker* GetIdleWorker();
    ThreadPoolWorker* NewWorker();
    void DeleteWorker(ThreadPoolWorker* worker);
    void MoveToBusy(ThreadPoolWorker* worker);
    void MoveToIdle(ThreadPoolWorker* worker);
    void TrimIdleWorkers(std::size_t count, const ThreadPoolWorker* caller);
    void PostPacket(ULONG_PTR key);
    void DispatcherLoop();
    void DispatchOne();

    std::mutex idleLock;
    std::list<ThreadPoolWorker*> idleList;  // guarded by idleLock; parked workers, longest parked first
    std::mutex busyLock;
    std::list<ThreadPoolWorker*> busyList;  // guarded by busyLock
    std::mutex queueLock;
    std::deque<std::unique_ptr<ThreadPoolTask>> taskQueue;  // guarded by queueLock; oldest first

    // Owner of every worker; the two lists above only point into it.
    std::mutex workersLock;
    std::list<std::unique_ptr<ThreadPoolWorker>> workers;  // guarded by workersLock
    std::atomic<std::size_t> workerCount{0};

    // Mirrors of the list and queue sizes, written under their locks, read without them.
    std::atomic<std::size_t> idleCount{0};
    std::atomic<std::size_t> busyCount{0};
    std::atomic<std::size_t> queueLength{0};
    std::atomic<std::uint64_t> dispatchCount{0};

    // Only one trim at a time, so two parking workers never end each other.
    std::mutex trimLock;

    // The dispatcher's wake-up channel: a queue of completion keys.
    std::mutex portLock;
    std::condition_variable portCondition;
    std::deque<ULONG_PTR> portPackets;   // guarded by portLock
    std::atomic<bool> stopEvent{false};  // set once, by the destructor

    std::atomic<unsigned> maximum;  // only grows
    const unsigned minimum;
    std::thread dispatcher;
};
