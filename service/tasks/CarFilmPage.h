// What the car-film tasks read and fill of the car-film page (DataCarFilmWnd). The page
// fills its choices before it queues a task and shows the wait splash, so it touches none
// of these until the task's message arrives: the task calls them on its pool worker, and
// the post orders its writes before the page's reads. Its failure-text slot
// (SetTaskText) is the page's operation message.
#pragma once

#include "files/records/CProjectData.h"
#include "service/tasks/CarFilmDataCenter.h"
#include "service/tasks/TaskWindow.h"

#include <optional>
#include <string>
#include <vector>

class CarFilmPage : public TaskWindow {
public:
    // Every message goes to the main window that the data center holds.
    HWND GetTaskMessageWindow() const final { return GetDataCenter().GetMainWnd(); }

    virtual const CarFilmDataCenter& GetDataCenter() const = 0;
    // The records shown and their page number become these.
    virtual void SetShownPage(int page, const std::vector<CProjectData>& records) = 0;
    // The records the user ticked for loading.
    virtual std::vector<CProjectData>& ChosenRecords() = 0;
    // Completes each record in place through the drawing-info request, stopping at the
    // first failure (with its text). No picture is fetched here: when asked, the records keep
    // their thumbnails' links, which the page fetches once it shows them.
    virtual bool ConvertItemsToProjectData(std::vector<CProjectData>& items, bool fetchThumbnails,
                                           std::wstring& errorText) = 0;
    // The "urlid" texts of the ticked tiles.
    virtual std::vector<std::wstring>& ChosenDrawingIds() = 0;
    // The shown record of that "urlid", from the page's record map.
    virtual std::optional<CProjectData> FindShownRecord(const std::wstring& urlid) const = 0;
    // The position in the chosen ids of the drawing that may not be opened.
    virtual void SetRefusedIndex(int index) = 0;

protected:
    ~CarFilmPage() = default;
};
