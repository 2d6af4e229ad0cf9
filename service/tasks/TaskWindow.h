// What a task needs of the window that queued it; the windows implement it (a page
// controller through its main window), tests with recording doubles. A task never touches
// a control: a step that changes controls goes to the window's thread (RunOnWindowThread)
// or is left to the window's handler of message 2022.
#pragma once

#include "platform/win32/WinDef.h"

#include <string>

class TaskWindow {
public:
    // The window that receives the task's message 2022: the main window for its pages, the
    // dialog's own window for a dialog.
    virtual HWND GetTaskMessageWindow() const = 0;
    // The window's failure-text slot: keeps a copy of the text for its handler and does
    // nothing else. Called on the task's thread, before the message is posted.
    virtual void SetTaskText(const std::wstring& text) = 0;

protected:
    ~TaskWindow() = default;
};
