// What the list-page tasks read and fill of a list page. The page sets its search text,
// flag and filters before it queues a task and shows the wait splash; the task reads them
// on its worker. Its failure-text slot (SetTaskText) is the page's operation message or
// error text.
#pragma once

#include "files/records/CProjectData.h"
#include "service/CustomerManage.h"
#include "service/CutingLog.h"
#include "service/UserDraw.h"
#include "service/cache/ProjCutingLogCaChe.h"
#include "service/cache/ProjUserDrawCaChe.h"
#include "service/tasks/TaskWindow.h"

#include <optional>
#include <string>
#include <vector>

template <class Record> class ListPage : public TaskWindow {
public:
    // The stored search text when the page's search flag is set, else empty.
    virtual std::wstring GetFindText() const = 0;
    // Shows one page with its total and page labels; changes controls, so the tasks call it
    // on the thread of GetTaskMessageWindow().
    virtual void FillList(int total, int pageCount, int curPage, const std::vector<Record>& rows) = 0;

protected:
    ~ListPage() = default;
};

// A page of the drawing library (design, review, share, test).
class DrawingListPage : public ListPage<CProjectData> {
public:
    // The "usestatus" filter of the list request, -1 for none.
    virtual int GetUseStatus() const = 0;

protected:
    ~DrawingListPage() = default;
};

// A customer's cutting logs or saved files: the caches are the customer page's.
class ProjCuttingLogsPage : public ListPage<CutingLog> {
public:
    virtual ProjCutingLogCaChe& GetCustomerCache() = 0;

protected:
    ~ProjCuttingLogsPage() = default;
};

class ProjSavedFilesPage : public ListPage<UserDraw> {
public:
    virtual ProjUserDrawCaChe& GetCustomerCache() = 0;

protected:
    ~ProjSavedFilesPage() = default;
};

// The user's saved files and favourites: one page over two caches, which fills its list
// itself from the active cache when the task's message arrives.
class SavedFilesPage : public TaskWindow {
public:
    virtual std::wstring GetFindText() const = 0;
    // Whether "DataSavedMyLove" (favourites) is selected; none when the page lacks it.
    virtual std::optional<bool> IsFavouritesSelected() const = 0;

protected:
    ~SavedFilesPage() = default;
};
