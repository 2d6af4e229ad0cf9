// What the history and shared-file open tasks need of the design platform (DesignPlatformWnd):
// the record its dialog left behind and the opening of it into the main design view. Every
// message goes to the main window, its owner.
#pragma once

#include "service/UserDraw.h"
#include "service/tasks/TaskWindow.h"

#include <string>

class DesignPlatform : public TaskWindow {
public:
    // The record chosen in the history-files dialog, and the one the open-shared-file
    // dialog fetched.
    virtual UserDraw GetSelectedUserDraw() const = 0;
    virtual UserDraw GetSharedUserDraw() const = 0;

    // Window steps, run on the platform's thread only.
    // Records the use (when asked), downloads and loads the drawing into the main design
    // view; false with `errorText` set only when recording the use failed.
    virtual bool OpenCloudDrawing(const UserDraw& record, std::wstring& errorText, bool fit, bool recordUse) = 0;
    // Clears the selection and fits the main design view.
    virtual void CancelSelectionAndFit() = 0;

protected:
    ~DesignPlatform() = default;
};
