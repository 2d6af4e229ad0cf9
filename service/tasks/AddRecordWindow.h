// What the add-record task reads and fills of the add/edit window (ProjDrawingDesignAddWnd).
// The window fills the record from its fields before it queues the task. Its failure-text
// slot (SetTaskText) is SetProgressText; the messages go to the window itself.
#pragma once

#include "files/records/CProjectData.h"
#include "service/tasks/TaskWindow.h"

#include <string>

class AddRecordWindow : public TaskWindow {
public:
    // Set when the window edits an existing library drawing.
    virtual bool IsEditMode() const = 0;
    virtual CProjectData GetRecord() const = 0;
    virtual void SetRecord(const CProjectData& record) = 0;
    // The chosen project file.
    virtual std::wstring GetFilePath() const = 0;

protected:
    ~AddRecordWindow() = default;
};
