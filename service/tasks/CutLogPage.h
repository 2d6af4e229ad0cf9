// What the cutting-log open tasks read and fill of a cutting-log page (the user centre's
// and project management's). The page fills its selection before it queues a task and
// shows the wait splash. Its failure-text slot (SetTaskText) is the page's operation
// message; every message goes to the main window.
#pragma once

#include "service/CutingLog.h"
#include "service/tasks/CloudDrawingTabGroup.h"
#include "service/tasks/TaskWindow.h"

#include <optional>
#include <string>
#include <vector>

class CutLogPage : public TaskWindow {
public:
    // The ids of the ticked rows, in list order.
    virtual const std::vector<std::wstring>& SelectedIds() const = 0;
    // The shown log of that id, from the page's record map.
    virtual std::optional<CutingLog> FindLog(const std::wstring& id) const = 0;
    // The tab group of the main window's design platform; null when there is none.
    virtual CloudDrawingTabGroup* GetDesignTabGroup() const = 0;

protected:
    ~CutLogPage() = default;
};
