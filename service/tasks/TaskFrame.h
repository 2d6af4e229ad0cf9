// The frame every window task runs in, and the way a window queues one. A task is a plain
// function of the two task arguments, run on a pool worker: first the window that queued
// it (as the interface the task uses), second 0 or the task's own value (a page number).
#pragma once

#include "foundation/threads/CThreadPool.h"
#include "service/tasks/TaskMessage.h"
#include "service/tasks/TaskWindow.h"

#include <new>
#include <optional>
#include <string>
#include <type_traits>

using TaskFunction = int (*)(WPARAM window, LPARAM value);

// How a task's body ended.
struct TaskOutcome {
    bool done = false;                 // the task's result: 1 done, 0 failed or refused
    std::optional<TaskResult> result;  // the code to post; none posts nothing
    TaskPage page = TaskPage::Dialog;
    std::optional<std::wstring> text;  // stored in the window's text slot before the post
};

// What a task reports when its body runs out of memory, unless it names its own failure.
inline TaskOutcome OutOfMemoryOutcome() {
    return TaskOutcome{false, TaskResult::JobFailed, TaskPage::Dialog, std::nullopt};
}

// A null window ends the task with 0 and posts nothing. Otherwise the body runs, its text
// (when it has one) goes into the window's slot, then its code is posted to the window's
// message window: exactly one message, after the text. A body that throws std::bad_alloc
// ends as `failure`, the task's own failure, so the window's wait ends as for any other.
template <class Window, class Body>
int RunWindowTask(WPARAM first, LPARAM second, Body body, const TaskOutcome& failure = OutOfMemoryOutcome()) {
    static_assert(std::is_base_of_v<TaskWindow, Window>, "a task reports through TaskWindow");
    Window* window = reinterpret_cast<Window*>(first);
    if (window == nullptr) {
        return 0;
    }
    TaskOutcome outcome;
    try {
        outcome = body(*window, second);
    } catch (const std::bad_alloc&) {
        outcome = failure;
        outcome.done = false;
    }
    TaskWindow& reported = *window;
    if (outcome.text) {
        reported.SetTaskText(*outcome.text);
    }
    if (outcome.result) {
        PostTaskMessage(reported.GetTaskMessageWindow(), *outcome.result, outcome.page);
    }
    return outcome.done ? 1 : 0;
}

// Queues `task` for `window`, passed as the interface the task reads it as; no completion
// callback, not urgent. The window must outlive the task.
template <class Window> bool QueueWindowTask(CThreadPool& pool, TaskFunction task, Window* window, LPARAM value) {
    return pool.PostTask(task, reinterpret_cast<WPARAM>(window), value);
}
