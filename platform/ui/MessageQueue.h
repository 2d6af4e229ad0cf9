// The message queue of one thread: posted messages, messages sent from other threads,
// the quit request, timers and the thread's focus, capture and active window.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/WinUser.h"

class CMessageQueue {
public:
    // A message sent from another thread; the sender waits until done is set.
    struct SentMessage {
        HWND hwnd = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        LRESULT result = 0;
        bool done = false;     // guarded by the sender queue's mutex
        bool aborted = false;  // answered without a handler: the window was gone; as done
        std::shared_ptr<CMessageQueue> sender;
    };

    struct Timer {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        UINT elapse = 0;
        std::uint64_t due = 0;
        TIMERPROC proc = nullptr;
    };

    // The queue of the calling thread, made on first use.
    static std::shared_ptr<CMessageQueue> Current();
    // The queue of a thread, or null when that thread never made one.
    static std::shared_ptr<CMessageQueue> Of(std::thread::id thread);
    static void WakeAll();

    std::thread::id Thread() const { return thread_; }

    void Post(const MSG& msg);
    void PostQuit(int exitCode);
    // Queues a message sent by another thread and wakes this queue's thread.
    void Deliver(const std::shared_ptr<SentMessage>& sent);
    // Marks a sent message answered and wakes the sender.
    void Answer(const std::shared_ptr<SentMessage>& sent, LRESULT result);
    // Takes back a sent message this queue has not started to serve; false once it has.
    bool Retract(const std::shared_ptr<SentMessage>& sent);
    // Answers, as aborted, every message sent to a window that is being destroyed.
    void AbortSentTo(HWND hwnd);
    void Wake();

    // Serves every message other threads sent to this thread. Call on the owning thread.
    void ServeSentMessages();
    // Takes the next posted message, the quit request, a paint or a due timer, in that order.
    // With wait, blocks until one exists. Returns false when nothing was found (wait off).
    bool Next(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove, bool wait);
    // Blocks the calling thread (this queue's) until sent answers, serving its own sent messages.
    void WaitForAnswer(const std::shared_ptr<SentMessage>& sent);
    // The same until a deadline of the steady clock; false when it passed unanswered.
    bool WaitForAnswerUntil(const std::shared_ptr<SentMessage>& sent, std::chrono::steady_clock::time_point deadline);
    // Whether a posted message, a quit, a paint or a due timer is waiting.
    bool HasWork();
    // Whether a message sent by another thread waits to be served (it is not served here).
    bool HasSentMessages();

    void SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimers(HWND hwnd);
    // The earliest due time of a timer, or 0 when there is none.
    std::uint64_t NextTimerDue();
    void DropMessagesOf(HWND hwnd);

    // UI thread only.
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    int sendDepth = 0;

private:
    bool TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    bool TakeTimer(MSG* msg, HWND filter, bool remove);

    std::thread::id thread_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::deque<MSG> posted_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    bool quit_ = false;
    int quitCode_ = 0;
    std::vector<Timer> timers_;
    std::uint64_t wakeCount_ = 0;
};
