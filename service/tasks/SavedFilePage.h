// What the saved-file open tasks read and fill of a saved-file page (the user centre's own
// drawings and favourites, project management's saved files). The page fills its
// selection before it queues a task and shows the wait splash. Its failure-text slot
// (SetTaskText) is the page's operation message; every message goes to the main window.
#pragma once

#include "service/UserDraw.h"
#include "service/tasks/CloudDrawingTabGroup.h"
#include "service/tasks/TaskWindow.h"

#include <optional>
#include <string>
#include <vector>

class SavedFilePage : public TaskWindow {
public:
    // The ids of the ticked rows, in list order.
    virtual const std::vector<std::wstring>& SelectedIds() const = 0;
    // The shown record of that id, from the page's record map.
    virtual std::optional<UserDraw> FindDraw(const std::wstring& id) const = 0;
    // Replaces the map's record of that id.
    virtual void UpdateDraw(const std::wstring& id, const UserDraw& record) = 0;
    virtual CloudDrawingTabGroup* GetDesignTabGroup() const = 0;

    // Window steps, run on the page's thread only: whether the option buttons of the own
    // drawings ("DataSavedMyBuild") and the favourites ("DataSavedMyLove") are selected.
    virtual bool IsOwnDrawingsChosen() const = 0;
    virtual bool IsFavouritesChosen() const = 0;

    // The position in the selection of the protected drawing the user may apply for.
    virtual void SetProtectedIndex(int index) = 0;

protected:
    ~SavedFilePage() = default;
};
