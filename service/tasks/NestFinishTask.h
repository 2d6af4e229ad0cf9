// Ending a stopped nesting run off the dialog's thread. The dialog owns a NestFinishGuard;
// its timer queues the task through it, once per stop, and its close detaches it, after
// which a queued or running task no longer reaches the dialog.
#pragma once

#include "foundation/threads/CThreadPool.h"
#include "platform/win32/WinDef.h"
#include "service/tasks/NestingDialog.h"

#include <memory>
#include <mutex>

class NestFinishGuard : public std::enable_shared_from_this<NestFinishGuard> {
public:
    static std::shared_ptr<NestFinishGuard> Create(NestingDialog& dialog);

    // Queues TaskNestFinish unless one is queued or running; true when queued.
    bool QueueFinish(CThreadPool& pool);
    // The dialog's close, on its thread: afterwards no task touches the dialog.
    void DetachDialog();
    bool IsFinishing() const;

private:
    explicit NestFinishGuard(NestingDialog& dialog) : dialog(&dialog) {}
    friend int TaskNestFinish(WPARAM guard, LPARAM value);

    mutable std::mutex lock;
    NestingDialog* dialog;   // guarded by lock; null once the dialog closed
    bool finishing = false;  // guarded by lock
};

// First argument: a heap copy of the guard's std::shared_ptr, which the task takes over;
// second: 0. Restores the dialog's controls, stops the engine, waits in 10 ms sleeps until
// it closed, shows the result, then posts (300, 18) to the dialog. 0 always.
int TaskNestFinish(WPARAM guard, LPARAM value);
