// The autosave thread: every 300 seconds, when the design view's drawing has changed since its
// last upload, uploads it to the web service as a drawing history record.
//
// The project text is written on the main window's thread (the design view has no lock of
// its own): the thread sends the window kAutosaveSnapshotMessage, a send that gives up once
// the thread is paused or stopped, so the owner's Pause and Stop never wait on that thread.
// Only the upload runs on the worker.
#pragma once

#include "app/TimedThreadClock.h"
#include "foundation/threads/CreateThread.h"
#include "platform/ui/WinUser.h"

#include <string>

// Sent to the main window; lParam points at an AutosaveSnapshot that MyThread::TakeSnapshot
// fills on the window's thread.
constexpr UINT kAutosaveSnapshotMessage = WM_USER + 1203;

struct AutosaveSnapshot {
    bool empty = true;  // no drawing, or writing the project text failed
    std::string projectText;
};

class MyThread : public CreateThread {
public:
    static constexpr long kPeriodSteps = 3000;  // 300 seconds

    explicit MyThread(HWND window, TimedThreadClock& clock = SystemTimedThreadClock());
    ~MyThread() override;

    // The design view's drawing as a project text; on the window's thread.
    static void TakeSnapshot(AutosaveSnapshot& snapshot);

protected:
    void Run() override;

private:
    bool Running() const { return GetState() == kRunning; }
    // The snapshot from the window's thread; false when the window is gone or the thread was
    // told to stop before the window served it.
    bool RequestSnapshot(AutosaveSnapshot& snapshot);

    const HWND mainWindow;
    TimedThreadClock& clock;
    std::string lastUpload;  // the project text of the last accepted upload; worker only
};
