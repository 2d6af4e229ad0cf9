// What the library tasks read and fill of a drawing-library page (the design list, review,
// share and test pages of project management). The page fills its selection before it
// queues a task and shows the wait splash, so it changes none of these until the task's
// message arrives. Its failure-text slot (SetTaskText) is the page's SetErrorText; every
// message goes to the main window.
#pragma once

#include "files/records/CProjectData.h"
#include "service/tasks/DrawingTabGroup.h"
#include "service/tasks/TaskWindow.h"

#include <optional>
#include <string>
#include <vector>

class DrawingLibraryPage : public TaskWindow {
public:
    // The "urlid" texts of the ticked rows, in list order.
    virtual const std::vector<std::wstring>& SelectedIds() const = 0;
    // The shown row of that id, from the page's row map.
    virtual std::optional<CProjectData> FindRow(const std::wstring& id) const = 0;
    // The tab group of the main window's design platform; null when there is none.
    virtual DrawingTabGroup* GetDesignTabGroup() const = 0;

    // Window steps, run on the page's thread only.
    // Refills the list and rebuilds the row map.
    virtual void FillList(int total, int pageCount, int currentPage, const std::vector<CProjectData>& rows) = 0;
    // Makes the review page's body "DrawingReviewBody1" visible (the other pages have none).
    virtual void ShowReviewBody() = 0;

protected:
    ~DrawingLibraryPage() = default;
};
