// What the nesting task uses of the nesting dialog (DesignCarDataNest): the end of a run,
// split into the control changes (the dialog's thread) and the engine's stop and wait.
#pragma once

#include "platform/win32/WinDef.h"

class NestingDialog {
public:
    // The dialog's window: it serves the task's steps and receives its message 2022.
    virtual HWND GetNestingWindow() const = 0;
    // Window thread: the setting fields editable, the settings control and the buttons
    // "Nesting_OkBtn" and "Nesting_CancelBtn" enabled.
    virtual void RestoreControls() = 0;
    // Any thread: tells the engine to stop; whether it reports the run closed.
    virtual void StopEngine() = 0;
    virtual bool IsEngineClosed() = 0;
    // Window thread: progress and result controls swapped, the run marked finished.
    virtual void ShowNestingResult() = 0;

protected:
    ~NestingDialog() = default;
};
