/*
 * Keeps a queue per thread with posted messages, sent messages, timers and a quit flag, and hands
 * them out through Next in a fixed order. A sender puts a SentMessage in the receiver's queue with
 * Deliver and waits on its own queue; the receiver runs the window procedure in ServeSentMessages
 * and reports back with Answer. Posting, delivering, answering and quitting raise wakeCount_ under
 * the mutex of the queue to be woken, then notify it. Window procedures run with mutex_ released,
 * since they may call back into the queue.
 */
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <map>

#include "platform/ui/MessageClock.h"
#include "platform/ui/WindowTable.h"

namespace {
std::mutex queuesMutex;  // guards queues
std::map<std::thread::id, std::shared_ptr<CMessageQueue>> queues;

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

bool MatchesWindow(HWND msgWindow, HWND filter) {
    if (filter == nullptr)
        return true;
    if (msgWindow == filter)
        return true;
    // A filter window also takes the messages of its descendants.
    for (HWND w = GetParent(msgWindow); w != nullptr; w = GetParent(w))
        if (w == filter)
            return true;
    return false;
}
}  // namespace

std::shared_ptr<CMessageQueue> CMessageQueue::Current() {
    thread_local std::shared_ptr<CMessageQueue> current;
    if (!current) {
        std::lock_guard<std::mutex> lock(queuesMutex);
        auto& slot = queues[std::this_thread::get_id()];
        if (!slot) {
            slot = std::make_shared<CMessageQueue>();
            slot->thread_ = std::this_thread::get_id();
        }
        current = slot;
    }
    return current;
}

std::shared_ptr<CMessageQueue> CMessageQueue::Of(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(queuesMutex);
    auto found = queues.find(thread);
    return found == queues.end() ? nullptr : found->second;
}

void CMessageQueue::WakeAll() {
    // The queues are copied so that Wake takes each mutex_ after queuesMutex is released; the
    // shared pointers keep them alive meanwhile.
    std::vector<std::shared_ptr<CMessageQueue>> all;
    {
        std::lock_guard<std::mutex> lock(queuesMutex);
        for (auto& entry : queues)
            all.push_back(entry.second);
    }
    for (auto& queue : all)
        queue->Wake();
}

void CMessageQueue::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Waiters compare this count with the one they read under the same mutex, so a wake
        // between their last check and the wait is not lost, and a spurious one puts them back to
        // sleep.
        ++wakeCount_;
    }
    wake_.notify_all();
}

void CMessageQueue::Post(const MSG& msg) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        posted_.push_back(msg);
        ++wakeCount_;
    }
    wake_.notify_all();
}

void CMessageQueue::PostQuit(int exitCode) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A flag and not a posted message, so Next reports it only once no posted message matches.
        // A second call before that replaces the exit code.
        quit_ = true;
        quitCode_ = exitCode;
        ++wakeCount_;
    }
    wake_.notify_all();
}

void CMessageQueue::Deliver(const std::shared_ptr<SentMessage>& sent) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sent_.push_back(sent);
        ++wakeCount_;
    }
    wake_.notify_all();
}

void CMessageQueue::Answer(const std::shared_ptr<SentMessage>& sent, LRESULT result) {
    auto& sender = *sent->sender;
    {
        // The sender's mutex and not this queue's, because WaitForAnswer reads done under the
        // mutex of the queue it waits on, which must therefore be the sender's.
        std::lock_guard<std::mutex> lock(sender.mutex_);
        sent->result = result;
        sent->done = true;
        ++sender.wakeCount_;
    }
    sender.wake_.notify_all();
}

bool CMessageQueue::Retract(const std::shared_ptr<SentMessage>& sent) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = std::find(sent_.begin(), sent_.end(), sent);
    // Gone from the queue means the message is being served or is already answered, so it can no
    // longer be called back.
    if (found == sent_.end())
        return false;
    sent_.erase(found);
    return true;
}

void CMessageQueue::AbortSentTo(HWND hwnd) {
    // Collected first and answered after the lock is released: the sender may be this very queue,
    // and its mutex cannot be locked twice by one thread.
    std::vector<std::shared_ptr<SentMessage>> aborted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = sent_.begin(); it != sent_.end();) {
            if ((*it)->hwnd == hwnd) {
                aborted.push_back(*it);
                it = sent_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& sent : aborted) {
        {
            std::lock_guard<std::mutex> lock(sent->sender->mutex_);
            sent->aborted = true;
        }
        Answer(sent, 0);
    }
}

void CMessageQueue::ServeSentMessages() {
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (sent_.empty())
                return;
            sent = sent_.front();
            // Taken out before the call, so a procedure that itself waits and serves messages does
            // not run this one again.
            sent_.pop_front();
        }
        LRESULT result = 0;
        auto record = CWindowTable::Get(sent->hwnd);
        if (record && record->proc) {
            ++sendDepth;
            result = record->proc(sent->hwnd, sent->message, sent->wParam, sent->lParam);
            --sendDepth;
        } else {
            std::lock_guard<std::mutex> lock(sent->sender->mutex_);
            sent->aborted = true;
        }
        Answer(sent, result);
    }
}

void CMessageQueue::WaitForAnswer(const std::shared_ptr<SentMessage>& sent) {
    for (;;) {
        // Serving while waiting lets two threads send to each other without both standing still.
        ServeSentMessages();
        std::unique_lock<std::mutex> lock(mutex_);
        if (sent->done)
            return;
        if (!sent_.empty())
            continue;
        std::uint64_t seen = wakeCount_;
        wake_.wait(lock, [&] { return wakeCount_ != seen; });
    }
}

bool CMessageQueue::WaitForAnswerUntil(const std::shared_ptr<SentMessage>& sent,
                                       std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        ServeSentMessages();
        std::unique_lock<std::mutex> lock(mutex_);
        // Tested before the deadline, so an answer that is already there counts even when serving
        // ran past it. On false the message may still be in the receiver's queue, where Retract
        // can remove it.
        if (sent->done)
            return true;
        if (!sent_.empty())
            continue;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::uint64_t seen = wakeCount_;
        wake_.wait_until(lock, deadline, [&] { return wakeCount_ != seen; });
    }
}

bool CMessageQueue::TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!InRange(it->message, filterMin, filterMax))
            continue;
        if (!MatchesWindow(it->hwnd, filter))
            continue;
        *msg = *it;
        if (remove)
            posted_.erase(it);
        return true;
    }
    return false;
}

bool CMessageQueue::TakeTimer(MSG* msg, HWND filter, bool remove) {
    // One reading serves the due test, the message time and the next period: a timer of 100 due at
    // 1000 and taken at 1350 is next due at 1450, with the missed periods dropped.
    std::uint64_t now = CMessageClock::Now();
    std::lock_guard<std::mutex> lock(mutex_);
    Timer* earliest = nullptr;
    for (auto& timer : timers_) {
        if (timer.due > now || !MatchesWindow(timer.hwnd, filter))
            continue;
        if (!earliest || timer.due < earliest->due)
            earliest = &timer;
    }
    if (!earliest)
        return false;
    msg->hwnd = earliest->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = earliest->id;
    msg->lParam = reinterpret_cast<LPARAM>(earliest->proc);
    msg->time = static_cast<DWORD>(now);
    // Like Windows, a late timer fires once and counts its next period from now.
    if (remove)
        earliest->due = now + earliest->elapse;
    return true;
}

bool CMessageQueue::Next(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove, bool wait) {
    for (;;) {
        ServeSentMessages();
        if (TakePosted(msg, filter, filterMin, filterMax, remove))
            return true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Comes after posted messages and ahead of paint and timers, and takes no notice of
            // the filters.
            if (quit_) {
                *msg = MSG{};
                msg->message = WM_QUIT;
                msg->wParam = static_cast<WPARAM>(quitCode_);
                if (remove)
                    quit_ = false;
                return true;
            }
        }
        if (InRange(WM_PAINT, filterMin, filterMax)) {
            if (HWND painted = CWindowTable::TakePaint(thread_, filter, remove)) {
                *msg = MSG{};
                msg->hwnd = painted;
                msg->message = WM_PAINT;
                return true;
            }
        }
        if (InRange(WM_TIMER, filterMin, filterMax) && TakeTimer(msg, filter, remove))
            return true;
        if (!wait)
            return false;

        std::unique_lock<std::mutex> lock(mutex_);
        if (!posted_.empty() || !sent_.empty() || quit_)
            continue;
        std::uint64_t seen = wakeCount_;
        std::uint64_t due = 0;
        for (auto& timer : timers_)
            if (due == 0 || timer.due < due)
                due = timer.due;
        // A due of 0 means no timer. A manual clock moves only by Advance, so there is no real
        // time to sleep for and the thread waits for a wake. On the steady clock, a timer due at
        // 5000 lets the wait at 4900 last about 100 ms.
        if (due != 0 && !CMessageClock::IsManual()) {
            std::uint64_t now = CMessageClock::Now();
            if (due <= now)
                continue;
            wake_.wait_for(lock, std::chrono::milliseconds(due - now), [&] { return wakeCount_ != seen; });
        } else if (due != 0 && due <= CMessageClock::Now()) {
            continue;
        } else {
            wake_.wait(lock, [&] { return wakeCount_ != seen; });
        }
    }
}

bool CMessageQueue::HasWork() {
    MSG msg;
    // Peeks without removing or waiting, yet sent messages are still served, so window procedures
    // can run inside this call.
    return Next(&msg, nullptr, 0, 0, false, false);
}

bool CMessageQueue::HasSentMessages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !sent_.empty();
}

void CMessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At least 1 ms ahead, so a new timer is due later than now and 0 stays free to mean no timer.
    std::uint64_t due = CMessageClock::Now() + std::max<UINT>(elapse, 1);
    for (auto& timer : timers_) {
        // Window and id together name a timer; setting it again restarts it in place.
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.elapse = std::max<UINT>(elapse, 1);
            timer.due = due;
            timer.proc = proc;
            return;
        }
    }
    timers_.push_back(Timer{hwnd, id, std::max<UINT>(elapse, 1), due, proc});
}

bool CMessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    // A WM_TIMER already taken from the queue is not retracted; a posted copy does not exist.
    return true;
}

void CMessageQueue::KillTimers(HWND hwnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

std::uint64_t CMessageQueue::NextTimerDue() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The result is a time on the message clock and not a delay; 0 when there are no timers.
    std::uint64_t due = 0;
    for (auto& timer : timers_)
        if (due == 0 || timer.due < due)
            due = timer.due;
    return due;
}

void CMessageQueue::DropMessagesOf(HWND hwnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Posted messages only: AbortSentTo deals with sent ones and KillTimers with timers.
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                  posted_.end());
}
