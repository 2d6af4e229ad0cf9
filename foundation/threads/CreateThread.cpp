/*
 * Runs a subclass's Run repeatedly on one worker thread, and carries its text messages to
 * whichever thread calls DispatchMessages. The owner steers the worker through two atomic flags,
 * which ThreadLoop reads between steps, so neither Pause nor Stop interrupts a step. A paused
 * worker sleeps on pauseCondition until Stop wakes it; Start does nothing while a thread exists.
 */
#include "foundation/threads/CreateThread.h"

#include "foundation/threads/ThreadLog.h"

#include <sstream>
#include <utility>

CreateThread::~CreateThread() {
    Stop();
}

void CreateThread::Start() {
    if (thread) {
        return;
    }
    pauseFlag = false;
    stopFlag = false;
    state = kRunning;
    thread = std::make_unique<std::thread>([this] { ThreadLoop(); });
}

void CreateThread::Pause() {
    if (!thread) {
        return;
    }
    pauseFlag = true;
    state = kPaused;
}

void CreateThread::Stop() {
    if (!thread) {
        return;
    }
    {
        // Changing the flags under pauseLock keeps the worker from testing its wait condition just
        // before the change and then sleeping through the notification.
        std::lock_guard<std::mutex> lock(pauseLock);
        pauseFlag = false;
        stopFlag = true;
    }
    pauseCondition.notify_all();
    thread->join();
    thread.reset();
    state = kStopped;
}

void CreateThread::DispatchMessages() {
    std::unique_lock<std::mutex> lock(queueLock);
    while (!messageQueue.empty()) {
        std::wstring message = std::move(messageQueue.front());
        messageQueue.pop_front();
        // The callback is copied under the lock and called without it, so it may take time or
        // cause new messages without blocking AddMessage; messages added meanwhile are delivered
        // by this same loop.
        std::function<void(const std::wstring&)> callback = messageCallback;
        lock.unlock();
        if (callback) {
            callback(message);
        }
        lock.lock();
    }
}

void CreateThread::AddMessage(const std::wstring& message) {
    std::lock_guard<std::mutex> lock(queueLock);
    messageQueue.push_back(message);
}

void CreateThread::SetMessageCallback(std::function<void(const std::wstring&)> callback) {
    std::lock_guard<std::mutex> lock(queueLock);
    messageCallback = std::move(callback);
}

void CreateThread::ThreadLoop() {
    // Into the thread log, one line per write, so that lines of several threads do not
    // interleave.
    auto writeLine = [](const char* label) {
        std::ostringstream line;
        line << label << std::this_thread::get_id();
        WriteThreadLogLine(line.str());
    };
    writeLine("enter thread:");
    for (;;) {
        if (stopFlag) {
            pauseFlag = false;
            stopFlag = false;
            writeLine("exit thread:");
            return;
        }
        Run();
        if (pauseFlag) {
            std::unique_lock<std::mutex> lock(pauseLock);
            pauseCondition.wait(lock, [this] { return !pauseFlag; });
        }
    }
}
