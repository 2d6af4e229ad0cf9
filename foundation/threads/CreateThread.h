// Base class of the program's long-lived worker threads: Run is called in a loop on
// the thread until the owner stops it. (Not the Windows function of that name.)
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CreateThread {
public:
    enum State { kStopped = 0, kRunning = 1, kPaused = 2 };

    CreateThread() = default;
    // Stops the thread. A subclass whose Run uses its own members must call Stop in its
    // own destructor, before those members go.
    virtual ~CreateThread();
    CreateThread(const CreateThread&) = delete;
    CreateThread& operator=(const CreateThread&) = delete;

    // Owner's thread only.
    void Start();
    void Pause();
    // Joins the thread; returns after the current step has returned. Not on the worker.
    void Stop();
    int GetState() const { return state.load(); }
    // Hands queued messages, oldest first, to the message callback on the caller's thread.
    void DispatchMessages();

protected:
    // One step of the subclass's work; a long wait inside it should watch GetState and
    // return as soon as the state is no longer running.
    virtual void Run() = 0;

    // For subclasses that report through the message queue.
    void AddMessage(const std::wstring& message);
    void SetMessageCallback(std::function<void(const std::wstring&)> callback);

private:
    void ThreadLoop();

    std::unique_ptr<std::thread> thread;  // owner's thread only
    std::mutex pauseLock;
    std::condition_variable pauseCondition;  // with pauseLock
    std::atomic<bool> pauseFlag{false};
    std::atomic<bool> stopFlag{false};
    std::atomic<int> state{kStopped};       // written by the owner's calls, read by both threads
    std::deque<std::wstring> messageQueue;  // guarded by queueLock
    std::mutex queueLock;
    std::function<void(const std::wstring&)> messageCallback;  // guarded by queueLock
};
